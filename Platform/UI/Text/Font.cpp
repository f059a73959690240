#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Text/FontTesting.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>

#include "Platform/Core/Console.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/QtSupport.h"

namespace ui {

namespace {

struct Face {
    std::string name;  // the name the face was asked for by
    std::string family;
    int weight = 400;
    bool italic = false;
};

std::recursive_mutex& registryMutex() {
    static std::recursive_mutex m;
    return m;
}
std::map<std::string, Face>& registry() {
    static std::map<std::string, Face> faces;
    return faces;
}
int& sizeStep() {
    static int step = 0;
    return step;
}

std::string withoutSpaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

// What a face says of itself in its own tables: the family and style names as FreeType, the font engine Qt
// draws with, gives them (so they are the names a Qt font engine of the face reports), the weight class
// (100–900) from the OS/2 table, which Qt's own reading knows only as regular or bold, and the slant. Read from
// the table directory and the two or three small tables it points to: a font engine for each face, as a raw
// font makes, cost the start a fontconfig match and a parse of every outline table for faces that may never
// draw.
struct FaceTables {
    std::string family;
    std::string style;
    int weight = 400;
    bool italic = false;
    // The font's table directory, each table's place, length and checksum: alike for one face in two files.
    std::string fingerprint;
};

// Reads `length` bytes at `offset` of the font; false when the font is shorter.
using FontBytes = std::function<bool(std::uint32_t offset, std::uint32_t length, std::string& out)>;

std::uint16_t u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}
std::uint32_t u32(const std::string& b, std::size_t at) { return (std::uint32_t{u16(b, at)} << 16) | u16(b, at + 2); }

// One name of the 'name' table, chosen and made ASCII as FreeType does: a Windows Unicode record, English where
// there is one, unless only a Macintosh record is English; then Macintosh English or Roman; then a Unicode
// platform record. Characters outside printable ASCII become '?'.
std::string nameOf(const std::string& table, std::uint16_t nameId) {
    if (table.size() < 6) return {};
    const std::uint16_t count = u16(table, 2), strings = u16(table, 4);
    int win = -1, appleEnglish = -1, appleRoman = -1, unicode = -1;
    bool winEnglish = false;
    for (int n = 0; n < count; ++n) {
        const std::size_t at = 6 + 12 * static_cast<std::size_t>(n);
        if (at + 12 > table.size()) break;
        const std::uint16_t platform = u16(table, at), encoding = u16(table, at + 2), language = u16(table, at + 4);
        if (u16(table, at + 6) != nameId || u16(table, at + 8) == 0) continue;
        switch (platform) {
        case 0:
        case 2: unicode = n; break;
        case 1:
            if (language == 0) appleEnglish = n;
            else if (encoding == 0) appleRoman = n;
            break;
        case 3:
            if ((win == -1 || (language & 0x3FF) == 0x009) && (encoding == 0 || encoding == 1 || encoding == 10)) {
                winEnglish = (language & 0x3FF) == 0x009;
                win = n;
            }
            break;
        default: break;
        }
    }
    const int apple = appleEnglish >= 0 ? appleEnglish : appleRoman;
    int chosen = -1;
    bool wide = true;
    if (win >= 0 && !(apple >= 0 && !winEnglish)) chosen = win;
    else if (apple >= 0) chosen = apple, wide = false;
    else if (unicode >= 0) chosen = unicode;
    if (chosen < 0) return {};
    const std::size_t at = 6 + 12 * static_cast<std::size_t>(chosen);
    const std::size_t begin = std::size_t{strings} + u16(table, at + 10), length = u16(table, at + 8);
    if (begin + length > table.size()) return {};
    std::string name;
    for (std::size_t i = 0; i + (wide ? 1 : 0) < length; i += wide ? 2 : 1) {
        const unsigned code = wide ? u16(table, begin + i) : static_cast<unsigned char>(table[begin + i]);
        if (code == 0) break;
        name += code < 32 || code > 127 ? '?' : static_cast<char>(code);
    }
    return name;
}

std::optional<FaceTables> readFaceTables(const FontBytes& read) {
    std::string header;
    if (!read(0, 12, header)) return std::nullopt;
    std::uint32_t start = 0;
    if (header.compare(0, 4, "ttcf") == 0) {  // a collection: its first face, as a raw font reads
        std::string first;
        if (!read(12, 4, first)) return std::nullopt;
        start = u32(first, 0);
        if (!read(start, 12, header)) return std::nullopt;
    }
    const std::uint32_t version = u32(header, 0);
    if (version != 0x00010000 && header.compare(0, 4, "OTTO") != 0 && header.compare(0, 4, "true") != 0)
        return std::nullopt;
    const std::uint16_t count = u16(header, 4);
    std::string directory;
    if (count == 0 || !read(start + 12, 16u * count, directory)) return std::nullopt;
    // The three tables are a few kilobytes in any real font; a length past this is a broken file.
    constexpr std::uint32_t largestTable = 1 << 20;
    std::string name, os2, head;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::string tag = directory.substr(16u * i, 4);
        std::string* into = tag == "name" ? &name : tag == "OS/2" ? &os2 : tag == "head" ? &head : nullptr;
        if (!into) continue;
        const std::uint32_t length = u32(directory, 16u * i + 12);
        if (length > largestTable || !read(u32(directory, 16u * i + 8), length, *into)) return std::nullopt;
    }
    if (name.empty()) return std::nullopt;
    FaceTables tables;
    tables.fingerprint = header + directory;
    // FreeType reads an OS/2 table only whole to its first version's end (78 bytes).
    const bool hasOs2 = os2.size() >= 78;
    const std::uint16_t selection = hasOs2 ? u16(os2, 62) : 0;
    // Bit 8 of the selection: the family and style names are weight-width-slope ones already.
    auto pick = [&](std::initializer_list<std::uint16_t> ids) {
        for (auto id : ids)
            if (auto found = nameOf(name, id); !found.empty()) return found;
        return std::string();
    };
    if (hasOs2 && (selection & 0x100)) {
        tables.family = pick({16, 1});
        tables.style = pick({17, 2});
    } else {
        tables.family = pick({21, 16, 1});
        tables.style = pick({22, 17, 2});
    }
    bool bold = false;
    if (hasOs2) {
        tables.italic = (selection & 0x200) || (selection & 0x1);
        bold = selection & 0x20;
    } else if (head.size() >= 46) {
        const std::uint16_t macStyle = u16(head, 44);
        bold = macStyle & 1;
        tables.italic = macStyle & 2;
    }
    tables.weight = bold ? 700 : 400;
    if (hasOs2) {
        const std::uint16_t weightClass = u16(os2, 4);
        if (weightClass >= 100 && weightClass <= 900) tables.weight = weightClass;
    }
    return tables;
}

bool notAFont(const std::string& what) {
    platform::consoleLine("Font registration error: " + what + " is not a font Qt can load");
    return false;
}

// The faces given to Qt, by fingerprint, with the family Qt gave each.
std::map<std::string, std::string>& givenToQt() {
    static std::map<std::string, std::string> faces;
    return faces;
}

// Gives the face to Qt (`addToQt` answers Qt's id for it) unless the same face is there already, and adds it
// under its own names and `alias`. The app's faces ship under two names each, in files alike to the byte: a
// second copy changes nothing Qt draws and cost fontconfig a scan of its every glyph.
bool addFace(const FaceTables& tables, const std::string& alias, const std::string& what,
             const std::function<int()>& addToQt) {
    std::string family;
    {
        std::lock_guard lock(registryMutex());
        if (auto given = givenToQt().find(tables.fingerprint); given != givenToQt().end()) family = given->second;
    }
    if (family.empty()) {
        const int id = addToQt();
        if (id < 0) return notAFont(what);
        auto families = QFontDatabase::applicationFontFamilies(id);
        family = families.isEmpty() ? tables.family : detail::ss(families.front());
        std::lock_guard lock(registryMutex());
        givenToQt()[tables.fingerprint] = family;
    }
    Face face{"", family, tables.weight, tables.italic};
    std::lock_guard lock(registryMutex());
    auto add = [&](const std::string& name) {
        if (name.empty()) return;
        Face named = face;
        named.name = name;
        registry()[name] = named;
    };
    // PostScript-style and full names, as the face's own tables give them.
    add(withoutSpaces(tables.family) + "-" + withoutSpaces(tables.style));
    add(tables.family + " " + tables.style);
    add(alias);
    return true;
}

Face lookup(const std::string& name) {
    detail::registerBundledFonts();
    std::lock_guard lock(registryMutex());
    auto it = registry().find(name);
    return it == registry().end() ? Face{} : it->second;
}

}  // namespace

namespace detail {

void registerBundledFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto folder = Image::resourceFolder() / "Fonts";
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) return;
        std::vector<std::filesystem::path> files;
        for (auto& entry : std::filesystem::directory_iterator(folder, error)) {
            auto ext = entry.path().extension().string();
            if (ext == ".otf" || ext == ".ttf") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (auto& file : files) Font::registerFontFile(file);
    });
}

}  // namespace detail

bool Font::registerFontFile(const std::filesystem::path& path) {
    const std::string what = path.filename().string();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        platform::consoleLine("Font registration error: cannot read " + what);
        return false;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    auto tables = readFaceTables([&](std::uint32_t offset, std::uint32_t length, std::string& out) {
        if (error || offset > size || length > size - offset) return false;
        out.assign(length, '\0');
        file.clear();
        file.seekg(offset);
        file.read(out.data(), static_cast<std::streamsize>(length));
        return file.gcount() == static_cast<std::streamsize>(length);
    });
    if (!tables) return notAFont(what);
    // Given to Qt by its path, the file is read by the font engine as it draws, and only what it draws: read
    // into memory here, every face's whole file stayed there for the process's life.
    return addFace(*tables, path.stem().string(), what,
                   [&path] { return QFontDatabase::addApplicationFont(detail::qs(path.string())); });
}

bool Font::registerFontData(const std::vector<std::uint8_t>& bytes, const std::string& alias) {
    if (bytes.empty()) {
        platform::consoleLine("Font registration error: no font data");
        return false;
    }
    const std::string what = alias.empty() ? "the data" : alias;
    auto tables = readFaceTables([&bytes](std::uint32_t offset, std::uint32_t length, std::string& out) {
        if (offset > bytes.size() || length > bytes.size() - offset) return false;
        out.assign(reinterpret_cast<const char*>(bytes.data()) + offset, length);
        return true;
    });
    if (!tables) return notAFont(what);
    return addFace(*tables, alias, what, [&bytes] {
        return QFontDatabase::addApplicationFontFromData(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    });
}

bool Font::isRegistered(const std::string& name) { return !lookup(name).family.empty(); }

std::vector<std::string> Font::registeredNames() {
    detail::registerBundledFonts();
    std::lock_guard lock(registryMutex());
    std::vector<std::string> names;
    for (auto& [name, face] : registry()) names.push_back(name);
    return names;
}

std::optional<Font> Font::named(const std::string& name, double size) {
    Face face = lookup(name);
    if (face.family.empty()) return std::nullopt;
    return Font(name, face.family, face.weight, face.italic, size);
}

Font Font::systemFont(double size, Weight weight) {
    static const std::array<const char*, 9> faces = {"Inter-Light",   "Inter-Light",  "Inter-Light",
                                                     "Inter-Regular", "Inter-Medium", "Inter-SemiBold",
                                                     "Inter-Bold",    "Inter-Bold",   "Inter-Bold"};
    static const std::array<int, 9> weights = {200, 100, 300, 400, 500, 600, 700, 800, 900};
    auto index = static_cast<std::size_t>(weight);
    if (auto font = named(faces[index], size)) return *font;
    // No bundled faces (a binary run outside its build folder): Qt's default
    // family, said once so differing text widths can be explained.
    static std::once_flag once;
    std::call_once(once, [] { platform::consoleLine("The bundled system font is missing; using Qt's default font"); });
    QFont fallback;
    return Font(faces[index], detail::ss(fallback.family()), weights[index], false, size);
}

Font Font::italicSystemFont(double size) {
    if (auto font = named("Inter-Italic", size)) return *font;
    Font f = systemFont(size);
    return Font("Inter-Italic", f.familyName(), f.weightValue(), true, size);
}

int Font::contentSizeStep() {
    std::lock_guard lock(registryMutex());
    return sizeStep();
}

void Font::setContentSizeStep(int step) {
    std::lock_guard lock(registryMutex());
    sizeStep() = std::clamp(step, -3, 8);
}

double Font::preferredPointSize(TextStyle style) {
    // Sizes at the default text size, and the body size at each step; the other
    // styles scale with the body.
    static const std::array<double, 11> base = {34, 28, 22, 20, 17, 15, 17, 16, 13, 12, 11};
    static const std::array<double, 12> body = {14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53};
    const int bodyIndex = contentSizeStep() + 3;  // the step is kept within -3...8
    double bodySize = body[static_cast<std::size_t>(bodyIndex)];
    return std::round(base[static_cast<std::size_t>(style)] * bodySize / 17.0);
}

Font Font::scaledFont(TextStyle style, const Font& font) {
    // At the default step every style's preferred size is its base size, so the ratio is the style's own factor.
    static const std::array<double, 11> base = {34, 28, 22, 20, 17, 15, 17, 16, 13, 12, 11};
    return font.withSize(font.pointSize() * preferredPointSize(style) / base[static_cast<std::size_t>(style)]);
}

Font Font::preferredFont(TextStyle style) {
    double size = preferredPointSize(style);
    return style == TextStyle::headline ? systemFont(size, Weight::semibold) : systemFont(size);
}

namespace {
QFontMetricsF metricsOf(const Font& font) { return QFontMetricsF(detail::qt(font), detail::measuringDevice()); }
}  // namespace

double Font::ascender() const { return metricsOf(*this).ascent(); }
double Font::descender() const { return -metricsOf(*this).descent(); }
double Font::lineHeight() const { return metricsOf(*this).lineSpacing(); }
double Font::leading() const { return metricsOf(*this).leading(); }
double Font::capHeight() const { return metricsOf(*this).capHeight(); }
double Font::xHeight() const { return metricsOf(*this).xHeight(); }
double Font::widthOfText(const std::string& text) const { return metricsOf(*this).horizontalAdvance(detail::qs(text)); }

namespace testing {
void forgetRegisteredFonts(const std::string& prefix) {
    detail::registerBundledFonts();
    std::lock_guard lock(registryMutex());
    std::erase_if(registry(), [&](const auto& entry) { return entry.first.rfind(prefix, 0) == 0; });
}
}  // namespace testing

}  // namespace ui
