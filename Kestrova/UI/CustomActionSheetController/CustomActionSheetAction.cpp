/*
 * Converts action styles to and from their names and builds the shared action objects that the
 * sheet turns into buttons.
 */
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetAction.h"

std::string toString(CustomActionSheetActionStyle style) {
    return style == CustomActionSheetActionStyle::proceed ? "proceed" : "dismiss";
}

template <>
std::optional<CustomActionSheetActionStyle> fromString<CustomActionSheetActionStyle>(std::string_view text) {
    // The match is exact and case-sensitive, so the names from toString read back to the same
    // style while "Proceed" or an empty text gives none.
    if (text == "proceed") return CustomActionSheetActionStyle::proceed;
    if (text == "dismiss") return CustomActionSheetActionStyle::dismiss;
    return std::nullopt;
}

// Inside the parentheses the names mean the parameters, not the members, so each move empties the
// argument. The initializers follow the order in which the members are declared, which is the
// order they run in.
CustomActionSheetAction::CustomActionSheetAction(ui::AttributedString title, CustomActionSheetActionStyle style,
                                                 std::optional<ui::Color> shadowColor, Handler handler)
    : shadowColor(std::move(shadowColor)), title(std::move(title)), style(style), handler(std::move(handler)) {}

std::shared_ptr<CustomActionSheetAction> CustomActionSheetAction::create(ui::AttributedString title,
                                                                         CustomActionSheetActionStyle style,
                                                                         std::optional<ui::Color> shadowColor,
                                                                         Handler handler) {
    return std::make_shared<CustomActionSheetAction>(std::move(title), style, std::move(shadowColor),
                                                     std::move(handler));
}
