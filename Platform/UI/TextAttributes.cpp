/*
 * Edits UTF-8 strings by UTF-16 offsets: the text is converted to a QString, worked on in 16-bit
 * units and converted back. Positions are clamped to the string first, so one past the end
 * shortens instead of failing.
 */
#include "Platform/UI/TextAttributes.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "Platform/UI/Private/QtSupport.h"

namespace ui::text16 {

int length(const std::string& utf8) { return static_cast<int>(detail::qs(utf8).size()); }

namespace {
TextRange clamped(const QString& s, TextRange r) {
    int size = static_cast<int>(s.size());
    int location = std::clamp(r.location, 0, size);
    // Limited by what follows the clamped location: in five units, {3, 10} becomes {3, 2} and {9,
    // 1} becomes {5, 0}.
    int length = std::clamp(r.length, 0, size - location);
    return {location, length};
}
}  // namespace

std::string replacing(const std::string& utf8, TextRange range, const std::string& replacement) {
    QString s = detail::qs(utf8);
    auto r = clamped(s, range);
    s.replace(r.location, r.length, detail::qs(replacement));
    return detail::ss(s);
}

std::string substring(const std::string& utf8, TextRange range) {
    QString s = detail::qs(utf8);
    auto r = clamped(s, range);
    return detail::ss(s.mid(r.location, r.length));
}

TextRange previousCharacter(const std::string& utf8, int offset) {
    QString s = detail::qs(utf8);
    offset = std::clamp(offset, 0, static_cast<int>(s.size()));
    if (offset == 0) return {0, 0};
    // Grapheme boundaries keep a surrogate pair whole: one ending at offset 4 gives {2, 2}.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    finder.setPosition(offset);
    auto start = finder.toPreviousBoundary();
    if (start < 0) start = offset - 1;
    return {static_cast<int>(start), offset - static_cast<int>(start)};
}

}  // namespace ui::text16
