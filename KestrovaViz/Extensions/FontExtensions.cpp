/*
 * Maps typeface enums to face names and fetches the faces, registering their files on demand. A
 * request first asks the platform for the name; on a miss the whole family is registered from the
 * resource bundle and the name is asked for again. One string serves as face name, file name and
 * registration name, so the three must agree. The only state kept here is the bundle override,
 * which is read at each loading.
 */
#include "KestrovaViz/Extensions/FontExtensions.h"

#include <array>
#include <utility>

#include "KestrovaViz/Extensions/BundleExtensions.h"
#include "Platform/Core/Console.h"

namespace viz {

namespace {

// Entries must stay in the order of the enum, because `rawValue` uses the enum's number as an
// index: `medium` is 5 and finds "Medium".
constexpr std::array<std::pair<WorkSansType, const char*>, 9> workSansNames{{
    {WorkSansType::black, "Black"},
    {WorkSansType::bold, "Bold"},
    {WorkSansType::extraBold, "ExtraBold"},
    {WorkSansType::extraLight, "ExtraLight"},
    {WorkSansType::light, "Light"},
    {WorkSansType::medium, "Medium"},
    {WorkSansType::regular, "Regular"},
    {WorkSansType::semiBold, "SemiBold"},
    {WorkSansType::thin, "Thin"},
}};

// Same rule as the table above: an entry's position must equal its enum value.
constexpr std::array<std::pair<ObjektivMk2Type, const char*>, 10> objektivNames{{
    {ObjektivMk2Type::bold, "Bold"},
    {ObjektivMk2Type::boldItalic, "BoldItalic"},
    {ObjektivMk2Type::extraBold, "XBold"},
    {ObjektivMk2Type::extraBoldItalic, "XBoldItalic"},
    {ObjektivMk2Type::italic, "Italic"},
    {ObjektivMk2Type::light, "Light"},
    {ObjektivMk2Type::lightItalic, "LightItalic"},
    {ObjektivMk2Type::medium, "Medium"},
    {ObjektivMk2Type::mediumItalic, "MediumItalic"},
    {ObjektivMk2Type::regular, "Regular"},
}};

// Empty until a test sets it; `loadCustomFonts` then reads from this bundle.
std::optional<platform::Bundle>& bundleOverride() {
    static std::optional<platform::Bundle> bundle;
    return bundle;
}

// Registers one file's bytes under its file name, which is the name the
// library asks the platform for.
bool loadFont(const std::vector<std::uint8_t>& data, const std::string& name) {
    return ui::Font::registerFontData(data, name);
}

// A file that is missing, unreadable or refused is logged and skipped, so one bad file does not
// keep the rest of the family from loading.
void loadCustomFonts(const std::vector<std::string>& fontFileNames, const std::string& fontExtension) {
    const auto bundle = bundleOverride() ? *bundleOverride() : vizResourcesBundle();
    for (const auto& name : fontFileNames) {
        if (!bundle.path(name, fontExtension)) {
            platform::consoleLine("error at reading " + name + " not found");
            continue;
        }
        auto data = bundle.data(name, fontExtension);
        if (!data) {
            platform::consoleLine("error at reading " + name + " font file: the file could not be read");
            continue;
        }
        if (!loadFont(*data, name)) platform::consoleLine("error at reading " + name + " not loaded");
    }
}

// Registers the family and not just the one face, so a later request for a sibling can succeed at
// the first lookup. Failure is not remembered: a face that stays missing goes through the loading
// again on each request.
ui::Font face(const std::string& name, double size, const std::vector<std::string>& family,
              const std::string& extension) {
    if (auto font = ui::Font::named(name, size)) return *font;
    loadCustomFonts(family, extension);
    if (auto font = ui::Font::named(name, size)) return *font;
    return ui::Font::systemFont(size);
}

}  // namespace

std::string rawValue(WorkSansType type) { return workSansNames[static_cast<std::size_t>(type)].second; }

std::optional<WorkSansType> workSansTypeFromRawValue(const std::string& rawValue) {
    for (const auto& [type, name] : workSansNames)
        if (rawValue == name) return type;
    return std::nullopt;
}

std::string fontName(WorkSansType type) { return "WorkSans-" + rawValue(type); }

std::vector<WorkSansType> allWorkSansValues() {
    std::vector<WorkSansType> values;
    for (const auto& [type, name] : workSansNames) values.push_back(type);
    return values;
}

std::vector<std::string> allWorkSansFileNames() {
    std::vector<std::string> names;
    for (auto type : allWorkSansValues()) names.push_back(fontName(type));
    return names;
}

std::string rawValue(ObjektivMk2Type type) { return objektivNames[static_cast<std::size_t>(type)].second; }

std::optional<ObjektivMk2Type> objektivMk2TypeFromRawValue(const std::string& rawValue) {
    for (const auto& [type, name] : objektivNames)
        if (rawValue == name) return type;
    return std::nullopt;
}

std::string fontName(ObjektivMk2Type type) { return "ObjektivMk2-" + rawValue(type); }

// Written out because its order differs from the table's. The list of files to register is built
// from it, so a new face must be added here as well as to the enum and the table.
std::vector<ObjektivMk2Type> allObjektivMk2Values() {
    using T = ObjektivMk2Type;
    return {T::bold,        T::extraBold, T::boldItalic,   T::extraBoldItalic, T::light,
            T::lightItalic, T::medium,    T::mediumItalic, T::regular,         T::italic};
}

std::vector<std::string> allObjektivMk2FileNames() {
    std::vector<std::string> names;
    for (auto type : allObjektivMk2Values()) names.push_back(fontName(type));
    return names;
}

ui::Font workSansFont(WorkSansType type, double size) {
    return face(fontName(type), size, allWorkSansFileNames(), "otf");
}

ui::Font objektivMk2Font(ObjektivMk2Type type, double size) {
    return face(fontName(type), size, allObjektivMk2FileNames(), "ttf");
}

namespace testing {
// Affects later loadings only: a face the platform already knows is returned before any bundle is
// consulted. Passing no bundle restores the default.
void setFontResourcesBundle(std::optional<platform::Bundle> bundle) { bundleOverride() = std::move(bundle); }
}  // namespace testing

}  // namespace viz
