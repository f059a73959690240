#pragma once
// One button of the themed action sheet: its styled title, its style (a filled main button or a plain text
// button), an optional shadow and an optional handler that receives the action. Made only with a title.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Drawing/Color.h"

enum class CustomActionSheetActionStyle { proceed, dismiss };

std::string toString(CustomActionSheetActionStyle style);
template <>
std::optional<CustomActionSheetActionStyle> fromString<CustomActionSheetActionStyle>(std::string_view text);

class CustomActionSheetAction final : public platform::Object {
public:
    using Handler = std::function<void(CustomActionSheetAction&)>;

    static constexpr double proceedButtonHeight = 63;
    static constexpr double dismissButtonHeight = 15;

    static std::shared_ptr<CustomActionSheetAction> create(ui::AttributedString title,
                                                           CustomActionSheetActionStyle style,
                                                           std::optional<ui::Color> shadowColor = std::nullopt,
                                                           Handler handler = {});
    CustomActionSheetAction(ui::AttributedString title, CustomActionSheetActionStyle style,
                            std::optional<ui::Color> shadowColor, Handler handler);

    // When set, the button gets a drop shadow in this colour.
    std::optional<ui::Color> shadowColor;
    // Exactly as the caller styled it.
    std::optional<ui::AttributedString> title;
    CustomActionSheetActionStyle style;
    Handler handler;

    // The button's height by its style.
    double height() const {
        return style == CustomActionSheetActionStyle::proceed ? proceedButtonHeight : dismissButtonHeight;
    }
};
