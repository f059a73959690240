#pragma once
// The faces a tab of the main tab screen draws its first frame in, for a screen shown before it (the home tab's
// sphere) to have them drawn beforehand (ui::prepareFacesToDraw): that frame is the answer to the tab's tap. Each
// list is kept beside the screen it describes.

#include <vector>

#include "Platform/UI/Text/Font.h"

// The learning center's home, with the sheet it shows over itself on the first visit.
std::vector<ui::Font> learningCenterHomeFaces();
