#pragma once
// The library's two display typefaces, Work Sans and Objektiv Mk2, whose font
// files travel in its resource bundle and are registered for the process the
// first time a face is asked for and not found. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Export.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Text/Font.h"

namespace viz {

enum class WorkSansType { black, bold, extraBold, extraLight, light, medium, regular, semiBold, thin };

KESTROVA_VIZ_API std::string rawValue(WorkSansType type);
// Exact, case-sensitive.
KESTROVA_VIZ_API std::optional<WorkSansType> workSansTypeFromRawValue(const std::string& rawValue);
// "WorkSans-" and the raw value; also the face's file name (".otf").
KESTROVA_VIZ_API std::string fontName(WorkSansType type);
KESTROVA_VIZ_API std::vector<WorkSansType> allWorkSansValues();
KESTROVA_VIZ_API std::vector<std::string> allWorkSansFileNames();

// The extra-bold faces are "XBold" and "XBoldItalic".
enum class ObjektivMk2Type {
    bold,
    boldItalic,
    extraBold,
    extraBoldItalic,
    italic,
    light,
    lightItalic,
    medium,
    mediumItalic,
    regular
};

KESTROVA_VIZ_API std::string rawValue(ObjektivMk2Type type);
KESTROVA_VIZ_API std::optional<ObjektivMk2Type> objektivMk2TypeFromRawValue(const std::string& rawValue);
// "ObjektivMk2-" and the raw value; also the face's file name (".ttf").
KESTROVA_VIZ_API std::string fontName(ObjektivMk2Type type);
// Registration order: the italic face comes last.
KESTROVA_VIZ_API std::vector<ObjektivMk2Type> allObjektivMk2Values();
KESTROVA_VIZ_API std::vector<std::string> allObjektivMk2FileNames();

// The face at the size; the system font of that size when it cannot be had.
KESTROVA_VIZ_API ui::Font workSansFont(WorkSansType type, double size);
KESTROVA_VIZ_API ui::Font objektivMk2Font(ObjektivMk2Type type, double size);

namespace testing {
// Where the faces' files are looked for (the library's resource bundle when none).
KESTROVA_VIZ_API void setFontResourcesBundle(std::optional<platform::Bundle> bundle);
}  // namespace testing

}  // namespace viz
