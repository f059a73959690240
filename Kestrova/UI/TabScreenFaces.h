#pragma once
// The faces a tab of the main tab screen draws its first frame in, and the assets it draws there, for a screen
// shown before it (the home tab's sphere) to have the faces drawn (ui::prepareFacesToDraw) and the assets decoded
// (ui::prepareNamedImagesToDraw) beforehand: that frame is the answer to the tab's tap. Each list is kept beside the
// screen it describes.

#include <string>
#include <vector>

#include "Platform/UI/Text/Font.h"

// The learning center's home, with the sheet it shows over itself on the first visit.
std::vector<ui::Font> learningCenterHomeFaces();

// The premium tab's offer: its headline, texts, buttons and the bar's title.
std::vector<ui::Font> premiumTabFaces();

// The premium tab's offer: its header picture, the details arrow and the topics' check mark, and the member's
// phone icon, which the header names as it loads (hidden from a free user).
std::vector<std::string> premiumTabImages();
