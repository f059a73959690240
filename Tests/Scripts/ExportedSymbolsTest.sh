#!/usr/bin/env bash
# The shared libraries given export their public API and their named test seams only: nothing of a detail::
# namespace or of a file's own (anonymous) namespace, and none of the test helpers, which live in the testing
# library. Each library builds with hidden symbols and marks what it exports (cmake/Layers.cmake, its Export.h).
set -uo pipefail
helpers='ConsoleCapture|ScopedDeviceLocale|ScopedDeviceTimeZone|MainThreadBlockProbe|VirtualRunLoop|UITestDriver'
status=0
for library in "$@"; do
  # The qualified name of each exported symbol, without its parameters: a seam may take a detail:: type.
  leaked=$(nm -DC --defined-only "$library" | cut -d' ' -f3- |
    sed -E 's/\(anonymous namespace\)/<anonymous>/g; s/\(.*//' |
    grep -E "(^|[^_[:alnum:]])detail::|<anonymous>|(^|::)($helpers)(::|$)")
  if [ -n "$leaked" ]; then
    echo "$(basename "$library") exports what should stay inside it:"
    echo "$leaked" | sort -u | head -n 40
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "Nothing of detail::, anonymous namespaces or the test helpers is exported."
exit "$status"
