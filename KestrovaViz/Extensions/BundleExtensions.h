#pragma once
// Where the library finds its own resources (its font files): the bundle
// "KestrovaViz.bundle" next to the library's code, or, when there is none,
// the folder of the code itself.

#include "Platform/Foundation/Bundle.h"

namespace viz {

// The folder holding the library's code. The library is installed beside the
// executable, so that is the executable's folder.
platform::Bundle vizBundle();
// The resource bundle inside `codeBundle`, or `codeBundle` itself when it has
// none that can be opened; never nothing.
platform::Bundle vizResourcesBundle(const platform::Bundle& codeBundle);
platform::Bundle vizResourcesBundle();

}  // namespace viz
