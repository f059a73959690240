#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Text/FontTesting.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <array>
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

std::string withoutSpaces(QString s) { return detail::ss(s.remove(QChar(' '))); }

// The face's weight class (100–900) from its OS/2 table; Qt's own reading
// knows only regular and bold.
int weightClass(const QRawFont& raw) {
    QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() < 6) return static_cast<int>(raw.weight());
    int value = (static_cast<unsigned char>(os2[4]) << 8) | static_cast<unsigned char>(os2[5]);
    return value >= 100 && value <= 900 ? value : static_cast<int>(raw.weight());
}

bool registerBytes(const QByteArray& bytes, const std::string& alias, const std::string& what) {
    QRawFont raw(bytes, 12);
    int id = raw.isValid() ? QFontDatabase::addApplicationFontFromData(bytes) : -1;
    if (id < 0) {
        platform::consoleLine("Font registration error: " + what + " is not a font Qt can load");
        return false;
    }
    auto families = QFontDatabase::applicationFontFamilies(id);
    std::string family = detail::ss(families.isEmpty() ? raw.familyName() : families.front());
    Face face{"", family, weightClass(raw), raw.style() != QFont::StyleNormal};
    std::lock_guard lock(registryMutex());
    auto add = [&](const std::string& name) {
        if (name.empty()) return;
        Face named = face;
        named.name = name;
        registry()[name] = named;
    };
    // PostScript-style and full names, as the face's own tables give them.
    add(withoutSpaces(raw.familyName()) + "-" + withoutSpaces(raw.styleName()));
    add(detail::ss(raw.familyName() + " " + raw.styleName()));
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
    QFile file(detail::qs(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        platform::consoleLine("Font registration error: cannot read " + path.filename().string());
        return false;
    }
    return registerBytes(file.readAll(), path.stem().string(), path.filename().string());
}

bool Font::registerFontData(const std::vector<std::uint8_t>& bytes, const std::string& alias) {
    if (bytes.empty()) {
        platform::consoleLine("Font registration error: no font data");
        return false;
    }
    QByteArray array(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return registerBytes(array, alias, alias.empty() ? "the data" : alias);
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
