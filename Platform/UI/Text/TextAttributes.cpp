#include "Platform/UI/Text/TextAttributes.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "Platform/UI/Private/QtSupport.h"

namespace ui::text16 {

int length(const std::string& utf8) { return static_cast<int>(detail::qs(utf8).size()); }

namespace {
TextRange clamped(const QString& s, TextRange r) {
    int size = static_cast<int>(s.size());
    int location = std::clamp(r.location, 0, size);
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
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    finder.setPosition(offset);
    auto start = finder.toPreviousBoundary();
    if (start < 0) start = offset - 1;
    return {static_cast<int>(start), offset - static_cast<int>(start)};
}

TextRange nextCharacter(const std::string& utf8, int offset) {
    QString s = detail::qs(utf8);
    offset = std::clamp(offset, 0, static_cast<int>(s.size()));
    if (offset == s.size()) return {offset, 0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    finder.setPosition(offset);
    auto end = finder.toNextBoundary();
    if (end < 0) end = offset + 1;
    return {offset, static_cast<int>(end) - offset};
}

std::string joiningLines(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c == '\r') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += ' ';
        } else if (c == '\n') {
            out += ' ';
        } else if (utf8.compare(i, 3, "\xE2\x80\xA8") == 0 || utf8.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += ' ';
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace ui::text16
