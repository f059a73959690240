/*
 * Turns a theme into its raw text and back. The parse compares against toString's output, so the
 * spellings live in one place; a theme left out of its list would never be found.
 */
#include "Kestrova/UI/CustomActionSheetController/Theme.h"

std::string toString(Theme theme) {
    switch (theme) {
    case Theme::azure: return "azure";
    case Theme::yellowOrange: return "yellowOrange";
    case Theme::gold: return "gold";
    case Theme::ui1: return "ui1";
    case Theme::ui4: return "ui4";
    case Theme::ui3: return "ui3";
    case Theme::basicBlue: return "basicBlue";
    }
    return "azure";
}

template <>
std::optional<Theme> fromString<Theme>(std::string_view text) {
    for (auto theme :
         {Theme::azure, Theme::yellowOrange, Theme::gold, Theme::ui1, Theme::ui4, Theme::ui3, Theme::basicBlue})
        if (toString(theme) == text) return theme;
    return std::nullopt;
}
