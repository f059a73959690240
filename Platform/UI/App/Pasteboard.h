#pragma once
// The general pasteboard (the desktop clipboard's text).

#include <optional>
#include <string>

#include "Platform/UI/App/Export.h"

namespace ui {

class PLATFORM_UI_API Pasteboard final {
public:
    static std::optional<std::string> string();
    static void setString(const std::string& text);
    // Leaves the pasteboard without text (string() then answers nothing).
    static void clear();
};

}  // namespace ui
