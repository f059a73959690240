#pragma once
// The small line icons of the settings area, drawn in code at twice the point size: the row chevron, the
// attention marker of a mailbox that must sign in again, and the profile screen's field icons. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"

// A right-pointing chevron, 8 by 14 points.
std::shared_ptr<ui::Image> chevronIcon(const ui::Color& color);
// A red disc with a white exclamation mark, 18 points across.
std::shared_ptr<ui::Image> attentionBadgeIcon();
// "userIcon", "phoneIcon", "emailIcon", "usernameIcon" or "lockIcon", 22 points square; null for another name.
std::shared_ptr<ui::Image> profileFieldIcon(const std::string& name, const ui::Color& color);
