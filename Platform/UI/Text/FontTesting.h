#pragma once
// A test hook of the font registry (Font.cpp): tests only.

#include <string>

#include "Platform/UI/App/Export.h"

namespace ui::testing {

// Forgets every registered name that begins with `prefix`, so a test can see a
// family registered on first use whatever ran before it in the process.
PLATFORM_UI_API void forgetRegisteredFonts(const std::string& prefix);

}  // namespace ui::testing
