#pragma once
// The library's two display typefaces, Work Sans and Objektiv Mk2, whose font
// files travel in its resource bundle and are registered for the process the
// first time a face is asked for and not found. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Text/Font.h"

namespace viz {

enum class WorkSansType { black, bold, extraBold, extraLight, light, medium, regular, semiBold, thin };

std::string rawValue(WorkSansType type);
// Exact, case-sensitive.
std::optional<WorkSansType> workSansTypeFromRawValue(const std::string& rawValue);
// "WorkSans-" and the raw value; also the face's file name (".otf").
std::string fontName(WorkSansType type);
std::vector<WorkSansType> allWorkSansValues();
std::vector<std::string> allWorkSansFileNames();

// The extra-bold faces are "XBold" and "XBoldItalic".
enum class ObjektivMk2Type {
    bold, boldItalic, extraBold, extraBoldItalic, italic, light, lightItalic, medium, mediumItalic, regular
};

std::string rawValue(ObjektivMk2Type type);
std::optional<ObjektivMk2Type> objektivMk2TypeFromRawValue(const std::string& rawValue);
// "ObjektivMk2-" and the raw value; also the face's file name (".ttf").
std::string fontName(ObjektivMk2Type type);
// Registration order: the italic face comes last.
std::vector<ObjektivMk2Type> allObjektivMk2Values();
std::vector<std::string> allObjektivMk2FileNames();

// The face at the size; the system font of that size when it cannot be had.
ui::Font workSansFont(WorkSansType type, double size);
ui::Font objektivMk2Font(ObjektivMk2Type type, double size);

namespace testing {
// Where the faces' files are looked for (the library's resource bundle when none).
void setFontResourcesBundle(std::optional<platform::Bundle> bundle);
}  // namespace testing

}  // namespace viz
