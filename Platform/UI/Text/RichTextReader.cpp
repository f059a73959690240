#include "Platform/UI/Text/RichTextReader.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/Text/Text.h"

namespace ui {

namespace {

// Real documents nest a few dozen groups at most; deeper nesting is corrupt or hostile input.
constexpr std::size_t maximumDepth = 256;
// Code page marker for fonts of the symbol character set, whose bytes are glyph numbers rather than characters.
constexpr int symbolCodePage = 42;
constexpr int defaultCodePage = 1252;
constexpr int defaultHalfPoints = 24;

// ASCII classes: RTF syntax is ASCII, and the C library's classes follow the process locale, which the UI sets.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Lowers ASCII letters only: other bytes, UTF-8 ones included, stay as they are.
std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowered(c);
    return out;
}
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    c = lowered(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

enum class Destination { body, fontTable, colorTable, fieldInstruction, skipped };

struct CharacterFormat {
    int font = -1;  // the document's default font
    int halfPoints = defaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    int underline = 0;
    int foreground = -1;  // colour table indexes
    int background = -1;
    int highlight = 0;
    auto operator<=>(const CharacterFormat&) const = default;
};

struct ParagraphFormat {
    TextAlignment alignment = TextAlignment::natural;
    int spaceAfter = 0;   // twips
    int lineSpacing = 0;  // twips, or 240ths of a line with lineMultiple
    bool lineMultiple = false;
    auto operator<=>(const ParagraphFormat&) const = default;
};

struct GroupState {
    Destination destination = Destination::body;
    CharacterFormat character;
    ParagraphFormat paragraph;
    int unicodeSkip = 1;
    int field = -1;        // the open field whose instruction or result this group holds
    int fieldsOpened = 0;  // the fields this group began, which end with it
    int link = -1;         // the address the text links to; survives \plain
    bool ignorable = false;
    // A group of \upr alternatives: its plain group repeats the \ud group's Unicode text.
    bool alternatives = false;
};

struct FontEntry {
    std::string name;
    int charset = -1;
    int codePage = 0;
};

struct Field {
    std::string instruction;
    int link = -1;
    // The instruction is read at the field's first result: a document may repeat \fldrslt many times, and
    // reading the whole instruction again at each would take time quadratic in its length.
    bool instructionRead = false;
};

// A character format and the address it links to: what tells one piece of text from the next.
struct Style {
    CharacterFormat format;
    int link = -1;
    auto operator<=>(const Style&) const = default;
};

// A piece of the text in one style, from its UTF-16 start to the next piece's. Its attribute set, a style in a
// paragraph format, is known when its paragraph ends.
struct Piece {
    int start = 0;
    std::uint32_t style = 0;
    std::uint32_t attributeSet = 0;
};

// Equal values get one number, in the order they first come.
template <typename Value>
class Numbering {
public:
    std::size_t size() const { return values_.size(); }
    const Value& operator[](std::uint32_t number) const { return *values_[number]; }
    // The value's number; nothing when it is new and `room` is false.
    std::optional<std::uint32_t> number(const Value& value, bool room) {
        auto found = numbers_.find(value);
        if (found != numbers_.end()) return found->second;
        if (!room) return std::nullopt;
        auto added = numbers_.emplace(value, static_cast<std::uint32_t>(values_.size())).first;
        values_.push_back(&added->first);
        return added->second;
    }

private:
    std::map<Value, std::uint32_t> numbers_;
    std::vector<const Value*> values_;  // the map's own keys
};

// clang-format off
enum class Command {
    ansi, mac, pc, pca, ansicpg, deff, uc, u,
    fonttbl, colortbl, field, fldinst, fldrslt, upr, ud, skippedDestination,
    f, fcharset, cpg, red, green, blue, cf, cb, highlight,
    plain, b, i, ul, uldb, ulnone, strike, striked, v, fs,
    pard, ql, qc, qr, qj, sa, sl, slmult,
    par, line, tab, page, cell, row,
    emdash, endash, bullet, lquote, rquote, ldblquote, rdblquote, emspace, enspace, qmspace, zwj, zwnj,
    ltrmark, rtlmark,
};
// clang-format on

const std::unordered_map<std::string_view, Command>& commands() {
    static const std::unordered_map<std::string_view, Command> table = [] {
        // clang-format off
        std::unordered_map<std::string_view, Command> t = {
            {"ansi", Command::ansi}, {"mac", Command::mac}, {"pc", Command::pc}, {"pca", Command::pca},
            {"ansicpg", Command::ansicpg}, {"deff", Command::deff}, {"uc", Command::uc}, {"u", Command::u},
            {"fonttbl", Command::fonttbl}, {"colortbl", Command::colortbl},
            {"field", Command::field}, {"fldinst", Command::fldinst}, {"fldrslt", Command::fldrslt},
            {"upr", Command::upr}, {"ud", Command::ud}, {"f", Command::f}, {"fcharset", Command::fcharset},
            {"cpg", Command::cpg}, {"red", Command::red}, {"green", Command::green}, {"blue", Command::blue},
            {"cf", Command::cf}, {"cb", Command::cb}, {"highlight", Command::highlight}, {"plain", Command::plain},
            {"b", Command::b}, {"i", Command::i}, {"ul", Command::ul}, {"uldb", Command::uldb},
            {"ulnone", Command::ulnone}, {"strike", Command::strike}, {"striked", Command::striked},
            {"v", Command::v}, {"fs", Command::fs}, {"pard", Command::pard}, {"ql", Command::ql},
            {"qc", Command::qc}, {"qr", Command::qr}, {"qj", Command::qj}, {"qd", Command::qj},
            {"sa", Command::sa}, {"sl", Command::sl}, {"slmult", Command::slmult}, {"par", Command::par},
            {"line", Command::line}, {"lbr", Command::line}, {"tab", Command::tab}, {"page", Command::page},
            {"cell", Command::cell}, {"nestcell", Command::cell}, {"row", Command::row},
            {"nestrow", Command::row}, {"emdash", Command::emdash}, {"endash", Command::endash},
            {"bullet", Command::bullet}, {"lquote", Command::lquote}, {"rquote", Command::rquote},
            {"ldblquote", Command::ldblquote}, {"rdblquote", Command::rdblquote}, {"emspace", Command::emspace},
            {"enspace", Command::enspace}, {"qmspace", Command::qmspace}, {"zwj", Command::zwj},
            {"zwnj", Command::zwnj}, {"ltrmark", Command::ltrmark}, {"rtlmark", Command::rtlmark},
        };
        // clang-format on
        // Underline kinds the text cannot draw differently are single underlines.
        for (std::string_view kind :
             {"uld", "uldash", "uldashd", "uldashdd", "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd",
              "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.emplace(kind, Command::ul);
        // Destinations whose content is not part of the running text: document properties, styles,
        // pictures, embedded objects, page furniture, footnotes, index entries and list definitions.
        for (std::string_view skipped : {"info",
                                         "stylesheet",
                                         "pict",
                                         "object",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "footnote",
                                         "pn",
                                         "xe",
                                         "tc",
                                         "txe",
                                         "rxe",
                                         "listtable",
                                         "listoverridetable",
                                         "revtbl",
                                         "rsidtbl",
                                         "filetbl",
                                         "shp",
                                         "shppict",
                                         "nonshppict",
                                         "template",
                                         "themedata",
                                         "colorschememapping",
                                         "latentstyles",
                                         "datastore",
                                         "xmlnstbl",
                                         "mmathPr",
                                         "generator",
                                         "annotation",
                                         "atnid",
                                         "atnauthor",
                                         "do",
                                         "docvar",
                                         "userprops",
                                         "private"})
            t.emplace(skipped, Command::skippedDestination);
        return t;
    }();
    return table;
}

int codePageOfCharset(int charset) {
    switch (charset) {
    case 2: return symbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;  // the document's own code page
    }
}

// A font's own code page wins over the one its character set implies; with neither, `fallback`.
int codePageOf(const FontEntry& font, int fallback) {
    if (font.codePage > 0) return font.codePage;
    if (int page = codePageOfCharset(font.charset)) return page;
    return fallback;
}

// Symbol fonts hold list bullets at these glyph numbers; other glyphs have no Unicode counterpart here and keep
// their Latin-1 value.
char32_t symbolCharacter(unsigned glyph) {
    switch (glyph) {
    case 0xB7: return U'\u2022';
    case 0xA7: return U'\u25AA';
    case 0xD8: return U'\u27A2';
    case 0xFC: return U'\u2713';
    default: return glyph;
    }
}

// Byte-to-Unicode conversion through the document's code pages, holding the lead byte of a double-byte
// character until its trail byte arrives.
class ByteDecoder {
public:
    ByteDecoder() = default;
    ByteDecoder(const ByteDecoder&) = delete;
    ByteDecoder& operator=(const ByteDecoder&) = delete;
    ~ByteDecoder() {
        for (auto& [page, converter] : converters_)
            if (converter) ucnv_close(converter);
    }

    // The UTF-16 units the byte completes (none while a lead byte waits).
    std::u16string decode(unsigned char byte, int codePage) {
        if (codePage == symbolCodePage) {
            reset();
            return std::u16string(1, static_cast<char16_t>(symbolCharacter(byte)));
        }
        UConverter* converter = converterFor(codePage);
        if (converter != active_) reset();
        if (byte < 0x80 && !leadPending_) return std::u16string(1, static_cast<char16_t>(byte));
        if (!converter) return std::u16string(1, static_cast<char16_t>(byte));
        active_ = converter;
        char16_t buffer[8];
        UChar* target = reinterpret_cast<UChar*>(buffer);
        const char* source = reinterpret_cast<const char*>(&byte);
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, target + 8, &source, source + 1, nullptr, false, &error);
        std::u16string out(buffer, static_cast<std::size_t>(target - reinterpret_cast<UChar*>(buffer)));
        leadPending_ = U_SUCCESS(error) && out.empty();
        if (U_FAILURE(error)) reset();
        return out;
    }

    // Drops a lead byte that no trail byte followed.
    void reset() {
        if (active_) ucnv_resetToUnicode(active_);
        active_ = nullptr;
        leadPending_ = false;
    }

private:
    // The code page's converter; an unknown code page reads as the default one.
    UConverter* converterFor(int codePage) {
        auto it = converters_.find(codePage);
        if (it == converters_.end()) {
            UConverter* converter = nullptr;
            for (const char* prefix : {"windows-", "ibm-"}) {
                UErrorCode error = U_ZERO_ERROR;
                converter = ucnv_open((prefix + std::to_string(codePage)).c_str(), &error);
                if (U_SUCCESS(error) && converter) break;
                converter = nullptr;
            }
            it = converters_.emplace(codePage, converter).first;
        }
        if (!it->second && codePage != defaultCodePage) return converterFor(defaultCodePage);
        return it->second;
    }

    std::map<int, UConverter*> converters_;  // null for a code page with no converter
    UConverter* active_ = nullptr;
    bool leadPending_ = false;
};

// The weight and slant a font name implies by its style part ("Helvetica-BoldOblique", "Arial Bold Italic").
void traitsOfName(const std::string& name, int& weight, bool& italic) {
    std::string lower = asciiLowered(name);
    std::size_t split = lower.rfind('-');
    if (split == std::string::npos) split = lower.find(' ');
    std::string style = split == std::string::npos ? "" : lower.substr(split + 1);
    italic = style.find("italic") != std::string::npos || style.find("oblique") != std::string::npos;
    static const std::pair<const char*, int> weights[] = {
        {"extralight", 200}, {"ultralight", 200}, {"semibold", 600}, {"demibold", 600}, {"extrabold", 800},
        {"ultrabold", 800},  {"hairline", 100},   {"thin", 100},     {"light", 300},    {"medium", 500},
        {"bold", 700},       {"black", 900},      {"heavy", 900}};
    weight = 400;
    for (auto& [word, value] : weights) {
        if (style.find(word) != std::string::npos) {
            weight = value;
            break;
        }
    }
}

std::string foldedName(const std::string& name) {
    std::string out = asciiLowered(name);
    std::erase(out, ' ');
    return out;
}

// Document fonts mapped onto the registered faces, with bold and italic as traits of a face of the same family.
class FontMatcher {
public:
    Font font(const std::string& name, bool bold, bool italic, double size) {
        auto key = std::make_tuple(name, bold, italic);
        auto it = resolved_.find(key);
        if (it == resolved_.end()) it = resolved_.emplace(key, resolve(name, bold, italic)).first;
        return it->second.withSize(size);
    }

private:
    struct Face {
        std::string name;
        std::string family;
        int weight;
        bool italic;
    };

    const std::vector<Face>& faces() {
        if (!faces_) {
            faces_.emplace();
            for (auto& registered : Font::registeredNames())
                if (auto f = Font::named(registered, 12))
                    faces_->push_back({registered, f->familyName(), f->weightValue(), f->isItalic()});
        }
        return *faces_;
    }

    Font resolve(const std::string& name, bool bold, bool italic) {
        const auto& all = faces();
        std::string family;
        int weight = 400;
        bool slanted = false;
        auto exact = std::find_if(all.begin(), all.end(), [&](const Face& f) { return f.name == name; });
        if (exact != all.end()) {
            family = exact->family;
            weight = exact->weight;
            slanted = exact->italic;
        } else {
            auto sameFamily = std::find_if(all.begin(), all.end(), [&](const Face& f) {
                return !name.empty() && foldedName(f.family) == foldedName(name);
            });
            if (sameFamily != all.end()) {
                family = sameFamily->family;
            } else {
                family = Font::systemFont(12).familyName();
                traitsOfName(name, weight, slanted);
            }
        }
        int targetWeight = bold ? std::max(weight, 700) : weight;
        bool targetItalic = slanted || italic;
        if (exact != all.end() && targetWeight == weight && targetItalic == slanted)
            return Font(exact->name, exact->family, exact->weight, exact->italic, 12);

        // The nearest face of the family; its own names, in "Family-Style" form, read best in the result.
        std::string prefix = foldedName(family) + "-";
        const Face* best = nullptr;
        auto score = [&](const Face& f) {
            return (f.italic != targetItalic ? 10000 : 0) + std::abs(f.weight - targetWeight);
        };
        auto preferred = [&](const Face& a, const Face& b) {
            bool aOwn = foldedName(a.name).rfind(prefix, 0) == 0, bOwn = foldedName(b.name).rfind(prefix, 0) == 0;
            if (aOwn != bOwn) return aOwn;
            if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
            return a.name < b.name;
        };
        for (auto& f : all) {
            if (f.family != family) continue;
            if (!best || score(f) < score(*best) || (score(f) == score(*best) && preferred(f, *best))) best = &f;
        }
        // With no face of these traits, the text engine thickens or slants the nearest one.
        if (best) return Font(best->name, family, targetWeight, targetItalic, 12);
        Font system = Font::systemFont(12, targetWeight >= 700 ? Font::Weight::bold : Font::Weight::regular);
        return Font(system.fontName(), system.familyName(), targetWeight, targetItalic, 12);
    }

    std::optional<std::vector<Face>> faces_;
    std::map<std::tuple<std::string, bool, bool>, Font> resolved_;
};

std::optional<std::string> hyperlinkOf(const std::string& instruction) {
    std::size_t pos = 0;
    auto skipSpaces = [&] {
        while (pos < instruction.size() && isSpace(instruction[pos])) ++pos;
    };
    auto argument = [&]() -> std::string {
        skipSpaces();
        std::string out;
        if (pos < instruction.size() && instruction[pos] == '"') {
            std::size_t end = instruction.find('"', pos + 1);
            if (end == std::string::npos) end = instruction.size();
            out = instruction.substr(pos + 1, end - pos - 1);
            pos = std::min(end + 1, instruction.size());
        } else {
            while (pos < instruction.size() && !isSpace(instruction[pos])) out += instruction[pos++];
        }
        return out;
    };
    if (asciiLowered(argument()) != "hyperlink") return std::nullopt;
    std::string url, anchor;
    while (true) {
        skipSpaces();
        if (pos >= instruction.size()) break;
        if (instruction[pos] == '\\' && pos + 1 < instruction.size()) {
            char option = instruction[pos + 1];
            pos += 2;
            // \l names a bookmark, \o a tooltip, \t a target frame; \m and \n take nothing.
            if (option == 'l') anchor = argument();
            else if (option == 'o' || option == 't') argument();
            continue;
        }
        std::string value = argument();
        if (url.empty()) url = value;
    }
    // A bare bookmark points inside the document, which has no address of its own to open.
    if (url.empty()) return std::nullopt;
    return anchor.empty() ? url : url + "#" + anchor;
}

class Reader {
public:
    explicit Reader(std::string_view input)
        : in_(input),
          maximumEntries_(4096 + input.size() / 16),
          maximumTableEntries_(1024 + input.size() / 256),
          maximumLinkBytes_((64u << 10) + input.size()) {}

    std::optional<AttributedString> read() {
        while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
        if (in_.substr(pos_, 5) != "{\\rtf") return std::nullopt;
        while (pos_ < in_.size()) {
            if (tooManyEntries_) return std::nullopt;
            char c = in_[pos_++];
            switch (c) {
            case '{':
                if (!openGroup()) return std::nullopt;
                break;
            case '}':
                closeGroup();
                if (stack_.empty()) {
                    if (tooManyEntries_) return std::nullopt;
                    auto built = build();
                    if (tooManyEntries_) return std::nullopt;
                    return built;
                }
                break;
            case '\\': readControl(); break;
            case '\t': text('\t'); break;
            default:
                // Line ends only lay out the source; other control characters are noise.
                if (static_cast<unsigned char>(c) >= 0x20) text(static_cast<unsigned char>(c));
                break;
            }
        }
        return std::nullopt;  // the outermost group never closed
    }

private:
    GroupState& state() { return stack_.back(); }
    // The group around the current one; it cannot change while the current one is open.
    const GroupState* parent() const { return stack_.size() > 1 ? &stack_[stack_.size() - 2] : nullptr; }

    bool openGroup() {
        breakSequence();
        if (stack_.size() >= maximumDepth) return false;
        GroupState next = stack_.empty() ? GroupState{} : state();
        next.ignorable = false;
        next.alternatives = false;
        next.fieldsOpened = 0;
        if (!stack_.empty() && state().alternatives) next.destination = Destination::skipped;
        stack_.push_back(next);
        return true;
    }

    void closeGroup() {
        breakSequence();
        if (state().destination == Destination::fontTable) commitFont();
        // Fields nest as groups do: the ones this group began are the last ones open.
        for (int i = 0; i < state().fieldsOpened && !fields_.empty(); ++i) fields_.pop_back();
        stack_.pop_back();
    }

    // Ends what a run of bytes or a \u skip had going.
    void breakSequence() {
        pendingSkip_ = 0;
        decoder_.reset();
    }

    void readControl() {
        if (pos_ >= in_.size()) return;
        char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            symbol(c);
            return;
        }
        std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_])) ++pos_;
        std::string_view word = in_.substr(start, pos_ - start);
        bool hasParameter = false;
        bool negative = false;
        long long value = 0;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            hasParameter = true;
            // Saturates: a corrupt parameter must not overflow.
            value = std::min(value * 10 + (in_[pos_] - '0'), 4'000'000'000LL);
            ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        long long signedValue = negative ? -value : value;
        int parameter = static_cast<int>(std::clamp(signedValue, -2147483647LL, 2147483647LL));
        if (word == "bin") {
            // Raw bytes follow that may hold anything, braces included.
            pos_ += static_cast<std::size_t>(
                std::min<long long>(std::max(0LL, signedValue), static_cast<long long>(in_.size() - pos_)));
            if (pendingSkip_ > 0) --pendingSkip_;
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        decoder_.reset();
        controlWord(word, hasParameter, parameter);
    }

    void symbol(char c) {
        if (c == '\'') {
            int byte = 0, digits = 0;
            while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
                byte = byte * 16 + hexValue(in_[pos_++]);
                ++digits;
            }
            if (digits == 2) text(static_cast<unsigned char>(byte));
            else if (pendingSkip_ > 0) --pendingSkip_;
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        decoder_.reset();
        switch (c) {
        case '{':
        case '}':
        case '\\': text(static_cast<unsigned char>(c)); break;
        case '~': character(U'\u00A0'); break;
        case '-': character(U'\u00AD'); break;
        case '_': character(U'\u2011'); break;
        case '*': state().ignorable = true; break;
        case '\n':
        case '\r': paragraphBreak(); break;
        case '\t': character(U'\t'); break;
        default: break;
        }
    }

    void controlWord(std::string_view word, bool hasParameter, int parameter) {
        auto found = commands().find(word);
        bool known = found != commands().end();
        GroupState& s = state();
        if (s.ignorable) {
            s.ignorable = false;
            bool read = known && (found->second == Command::fldinst || found->second == Command::ud);
            if (!read) s.destination = Destination::skipped;
        }
        if (s.destination == Destination::skipped &&
            !(known && found->second == Command::ud && parent() && parent()->alternatives))
            return;
        if (!known) return;
        // A switch without a parameter, or with one other than 0, turns its property on.
        bool on = !hasParameter || parameter != 0;
        CharacterFormat& ch = s.character;
        ParagraphFormat& para = s.paragraph;
        switch (found->second) {
        case Command::ansi: documentCodePage_ = defaultCodePage; break;
        case Command::mac: documentCodePage_ = 10000; break;
        case Command::pc: documentCodePage_ = 437; break;
        case Command::pca: documentCodePage_ = 850; break;
        case Command::ansicpg:
            if (parameter > 0) documentCodePage_ = parameter;
            break;
        case Command::deff: defaultFont_ = parameter; break;
        case Command::uc: s.unicodeSkip = std::max(0, parameter); break;
        case Command::u: {
            long long code = parameter < 0 ? parameter + 65536LL : parameter;
            if (code >= 0 && code <= 0x10FFFF) unicode(static_cast<char32_t>(code));
            pendingSkip_ = s.unicodeSkip;
            break;
        }
        case Command::fonttbl:
            s.destination = Destination::fontTable;
            fontEntry_ = {};
            fontIndex_ = 0;
            break;
        case Command::colortbl:
            s.destination = Destination::colorTable;
            colorComponents_ = {-1, -1, -1};
            break;
        case Command::field:
            if (!roomForEntry(fieldsSeen_++)) break;
            fields_.emplace_back();
            s.field = static_cast<int>(fields_.size()) - 1;
            ++s.fieldsOpened;
            break;
        case Command::fldinst: s.destination = Destination::fieldInstruction; break;
        case Command::fldrslt:
            s.destination = Destination::body;
            if (s.field >= 0) {
                auto& field = fields_[static_cast<std::size_t>(s.field)];
                if (!field.instructionRead) {
                    if (auto address = hyperlinkOf(field.instruction))
                        field.link = static_cast<int>(links_.number(*address, true).value_or(0));
                    field.instructionRead = true;
                    std::string().swap(field.instruction);
                }
                if (field.link >= 0) s.link = field.link;
            }
            break;
        case Command::upr: s.alternatives = true; break;
        case Command::ud:
            if (parent() && parent()->alternatives) s.destination = parent()->destination;
            break;
        case Command::skippedDestination: s.destination = Destination::skipped; break;
        case Command::f:
            if (s.destination == Destination::fontTable) {
                commitFont();
                fontIndex_ = parameter;
            } else {
                ch.font = parameter;
            }
            break;
        case Command::fcharset:
            if (s.destination == Destination::fontTable) fontEntry_.charset = parameter;
            break;
        case Command::cpg:
            if (s.destination == Destination::fontTable) fontEntry_.codePage = parameter;
            break;
        case Command::red: colorComponents_[0] = std::clamp(parameter, 0, 255); break;
        case Command::green: colorComponents_[1] = std::clamp(parameter, 0, 255); break;
        case Command::blue: colorComponents_[2] = std::clamp(parameter, 0, 255); break;
        case Command::cf: ch.foreground = parameter; break;
        case Command::cb: ch.background = parameter; break;
        case Command::highlight: ch.highlight = parameter; break;
        case Command::plain: ch = CharacterFormat{}; break;
        case Command::b: ch.bold = on; break;
        case Command::i: ch.italic = on; break;
        case Command::ul: ch.underline = on ? 1 : 0; break;
        case Command::uldb: ch.underline = on ? 9 : 0; break;
        case Command::ulnone: ch.underline = 0; break;
        case Command::strike:
        case Command::striked: ch.strike = on; break;
        case Command::v: ch.hidden = on; break;
        case Command::fs:
            // Beyond 1638 pt (32767 twips) a size is corrupt; the text engine could not lay it out anyway.
            ch.halfPoints = hasParameter && parameter > 0 ? std::min(parameter, 3276) : defaultHalfPoints;
            break;
        case Command::pard: para = ParagraphFormat{}; break;
        case Command::ql: para.alignment = TextAlignment::left; break;
        case Command::qc: para.alignment = TextAlignment::center; break;
        case Command::qr: para.alignment = TextAlignment::right; break;
        case Command::qj: para.alignment = TextAlignment::justified; break;
        case Command::sa: para.spaceAfter = std::clamp(parameter, 0, 32767); break;
        case Command::sl: para.lineSpacing = std::clamp(parameter, -32767, 32767); break;
        case Command::slmult: para.lineMultiple = on; break;
        case Command::par:
        case Command::page:
        case Command::row: paragraphBreak(); break;
        case Command::line: character(U'\n'); break;
        case Command::tab:
        case Command::cell: character(U'\t'); break;
        case Command::emdash: character(U'\u2014'); break;
        case Command::endash: character(U'\u2013'); break;
        case Command::bullet: character(U'\u2022'); break;
        case Command::lquote: character(U'\u2018'); break;
        case Command::rquote: character(U'\u2019'); break;
        case Command::ldblquote: character(U'\u201C'); break;
        case Command::rdblquote: character(U'\u201D'); break;
        case Command::emspace: character(U'\u2003'); break;
        case Command::enspace: character(U'\u2002'); break;
        case Command::qmspace: character(U'\u2005'); break;
        case Command::zwj: character(U'\u200D'); break;
        case Command::zwnj: character(U'\u200C'); break;
        case Command::ltrmark: character(U'\u200E'); break;
        case Command::rtlmark: character(U'\u200F'); break;
        }
    }

    int codePageOfFont(int index) const {
        auto it = fonts_.find(index < 0 ? defaultFont_ : index);
        return it == fonts_.end() ? documentCodePage_ : codePageOf(it->second, documentCodePage_);
    }

    // A byte of text, literal or escaped.
    void text(unsigned char byte) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        GroupState& s = state();
        int codePage = documentCodePage_;
        switch (s.destination) {
        case Destination::skipped: return;
        case Destination::colorTable:
            if (byte == ';') commitColor();
            return;
        case Destination::fontTable:
            if (byte == ';') {
                commitFont();
                return;
            }
            codePage = codePageOf(fontEntry_, documentCodePage_);
            break;
        case Destination::body:
        case Destination::fieldInstruction: codePage = codePageOfFont(s.character.font); break;
        }
        for (char16_t unit : decoder_.decode(byte, codePage)) unicode(unit);
    }

    // A UTF-16 unit or a whole code point from \u or the decoder; surrogate halves are paired here.
    void unicode(char32_t code) {
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (highSurrogate_) character(U'\uFFFD');
            highSurrogate_ = static_cast<char16_t>(code);
            return;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            if (!highSurrogate_) {
                character(U'\uFFFD');
                return;
            }
            char32_t high = std::exchange(highSurrogate_, 0);
            character(0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00));
            return;
        }
        if (code >= 0xF020 && code <= 0xF0FF && codePageOfFont(state().character.font) == symbolCodePage)
            code = symbolCharacter(code - 0xF000);
        character(code);
    }

    void character(char32_t code) {
        if (highSurrogate_) {
            highSurrogate_ = 0;
            character(U'\uFFFD');
        }
        GroupState& s = state();
        switch (s.destination) {
        case Destination::body: {
            if (s.character.hidden) return;
            lastParagraph_ = s.paragraph;
            bodyCharacter(code, Style{s.character, s.link});
            break;
        }
        case Destination::fontTable:
            // No face has a name this long; the rest of one is noise that would only be copied around.
            if (fontEntry_.name.size() < maximumFontName) platform::text::appendUTF8(fontEntry_.name, code);
            break;
        case Destination::fieldInstruction:
            if (s.field >= 0) platform::text::appendUTF8(fields_[static_cast<std::size_t>(s.field)].instruction, code);
            break;
        default: break;
        }
    }

    // Paragraph properties belong to the paragraph mark: those in force at \par format the whole paragraph.
    void paragraphBreak() {
        if (state().destination != Destination::body) return;
        character(U'\n');
        endParagraph(state().paragraph);
    }

    void bodyCharacter(char32_t code, const Style& style) {
        // The text engine drops a byte order mark that opens the text, so the pieces must not count it.
        if (code == U'\uFEFF' && text_.empty()) return;
        if (!currentStyle_ || styles_[*currentStyle_] != style) {
            currentStyle_ = styles_.number(style, styles_.size() < maximumTableEntries_);
            if (!currentStyle_) {
                tooManyEntries_ = true;
                return;
            }
        }
        bool extend = pieces_.size() > paragraphStart_ && pieces_.back().style == *currentStyle_;
        if (!extend) {
            if (!roomForEntry(pieces_.size())) return;
            pieces_.push_back({length_, *currentStyle_, 0});
        }
        platform::text::appendUTF8(text_, code);
        length_ += code >= 0x10000 ? 2 : 1;
    }

    void endParagraph(const ParagraphFormat& format) {
        if (paragraphStart_ < pieces_.size()) {
            auto paragraph = paragraphs_.number(format, paragraphs_.size() < maximumTableEntries_);
            if (!paragraph) {
                tooManyEntries_ = true;
                return;
            }
            for (std::size_t i = paragraphStart_; i < pieces_.size(); ++i) {
                auto set = attributeSetOf(pieces_[i].style, *paragraph);
                if (!set) return;
                pieces_[i].attributeSet = *set;
            }
        }
        paragraphStart_ = pieces_.size();
    }

    // Each set becomes one TextAttributes, which copies its address: the copies count against a budget, so a
    // long address in many styles cannot cost more than the document.
    std::optional<std::uint32_t> attributeSetOf(std::uint32_t style, std::uint32_t paragraph) {
        auto known = attributeSets_.size();
        auto set = attributeSets_.number({style, paragraph}, known < maximumTableEntries_);
        if (set && attributeSets_.size() > known) {
            int link = styles_[style].link;
            if (link >= 0) linkBytes_ += links_[static_cast<std::uint32_t>(link)].size();
            if (linkBytes_ > maximumLinkBytes_) set.reset();
        }
        if (!set) tooManyEntries_ = true;
        return set;
    }

    // A run of text or a field can be had for four bytes of input ("\\b a"): past a few thousand, a document
    // that has more than one for each 16 bytes is refused. Real documents change their formatting less often: a
    // bold phrase in every sentence is one change in thirty bytes. Fonts, colours and the distinct attribute sets
    // cost more each and real documents have a few dozen; past a thousand, more than one for each 256 bytes is
    // refused. So what the reader holds stays within a small multiple of its input.
    bool roomForEntry(std::size_t count) {
        if (count < maximumEntries_) return true;
        tooManyEntries_ = true;
        return false;
    }

    bool roomForTableEntry(std::size_t count) {
        if (count < maximumTableEntries_) return true;
        tooManyEntries_ = true;
        return false;
    }

    void commitFont() {
        auto& name = fontEntry_.name;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        if ((!name.empty() || fontEntry_.charset >= 0 || fontEntry_.codePage > 0) &&
            (fonts_.count(fontIndex_) || roomForTableEntry(fonts_.size())))
            fonts_[fontIndex_] = fontEntry_;
        fontEntry_ = {};
    }

    void commitColor() {
        auto& [r, g, b] = colorComponents_;
        if (!roomForTableEntry(colors_.size())) return;
        if (r < 0 && g < 0 && b < 0) colors_.push_back(std::nullopt);  // the automatic colour
        else colors_.push_back(Color::rgb((std::max(r, 0) << 16) | (std::max(g, 0) << 8) | std::max(b, 0)));
        colorComponents_ = {-1, -1, -1};
    }

    std::optional<Color> color(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= colors_.size()) return std::nullopt;
        return colors_[static_cast<std::size_t>(index)];
    }

    static std::optional<ParagraphStyle> paragraphStyle(const ParagraphFormat& format) {
        ParagraphStyle style;
        style.alignment = format.alignment;
        style.paragraphSpacing = format.spaceAfter / 20.0;
        if (format.lineSpacing != 0) {
            if (format.lineMultiple) {
                style.lineHeightMultiple = std::abs(format.lineSpacing) / 240.0;
            } else if (format.lineSpacing > 0) {
                style.minimumLineHeight = format.lineSpacing / 20.0;  // at least
            } else {
                style.minimumLineHeight = style.maximumLineHeight = -format.lineSpacing / 20.0;  // exactly
            }
        }
        if (style == ParagraphStyle{}) return std::nullopt;
        return style;
    }

    TextAttributes attributes(const Style& style, const ParagraphFormat& paragraph) {
        const CharacterFormat& f = style.format;
        TextAttributes a;
        auto font = fonts_.find(f.font < 0 ? defaultFont_ : f.font);
        a.font = fontMatcher_.font(font == fonts_.end() ? std::string() : font->second.name, f.bold, f.italic,
                                   f.halfPoints / 2.0);
        a.foregroundColor = color(f.foreground);
        // \highlight0 means no highlight, while colour 0 of \cb is whatever the table holds there.
        a.backgroundColor = f.highlight > 0 ? color(f.highlight) : color(f.background);
        if (f.underline) a.underlineStyle = f.underline;
        if (f.strike) a.strikethroughStyle = 1;
        if (style.link >= 0) a.link = links_[static_cast<std::uint32_t>(style.link)];
        a.paragraphStyle = paragraphStyle(paragraph);
        return a;
    }

    AttributedString build() {
        if (highSurrogate_) {
            highSurrogate_ = 0;
            bodyCharacter(U'\uFFFD', Style{});
        }
        endParagraph(lastParagraph_);
        if (tooManyEntries_) return {};
        std::vector<std::shared_ptr<const TextAttributes>> sets;
        sets.reserve(attributeSets_.size());
        for (std::uint32_t i = 0; i < attributeSets_.size(); ++i) {
            auto [style, paragraph] = attributeSets_[i];
            sets.push_back(std::make_shared<const TextAttributes>(attributes(styles_[style], paragraphs_[paragraph])));
        }
        std::vector<AttributedString::Run> runs;
        runs.reserve(pieces_.size());
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            int end = i + 1 < pieces_.size() ? pieces_[i + 1].start : length_;
            runs.emplace_back(TextRange{pieces_[i].start, end - pieces_[i].start}, sets[pieces_[i].attributeSet]);
        }
        std::vector<Piece>().swap(pieces_);
        return AttributedString::withRuns(std::move(text_), std::move(runs));
    }

    static constexpr std::size_t maximumFontName = 256;

    std::string_view in_;
    std::size_t maximumEntries_;
    std::size_t maximumTableEntries_;
    std::size_t maximumLinkBytes_;
    bool tooManyEntries_ = false;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    int pendingSkip_ = 0;
    char16_t highSurrogate_ = 0;
    ByteDecoder decoder_;
    int documentCodePage_ = defaultCodePage;
    int defaultFont_ = -1;
    std::map<int, FontEntry> fonts_;
    FontEntry fontEntry_;
    int fontIndex_ = 0;
    std::vector<std::optional<Color>> colors_;
    std::array<int, 3> colorComponents_ = {-1, -1, -1};
    std::vector<Field> fields_;  // the open ones, outermost first
    std::size_t fieldsSeen_ = 0;
    Numbering<std::string> links_;
    Numbering<Style> styles_;
    std::optional<std::uint32_t> currentStyle_;
    Numbering<ParagraphFormat> paragraphs_;
    Numbering<std::pair<std::uint32_t, std::uint32_t>> attributeSets_;  // a style in a paragraph format
    std::size_t linkBytes_ = 0;
    std::string text_;
    int length_ = 0;  // of text_, in UTF-16 units
    std::vector<Piece> pieces_;
    std::size_t paragraphStart_ = 0;
    ParagraphFormat lastParagraph_;
    FontMatcher fontMatcher_;
};

}  // namespace

}  // namespace ui

std::optional<ui::AttributedString> platform::RichTextReader::read(std::string_view rtf) {
    return ui::Reader(rtf).read();
}
