#pragma once
// The app's fonts: a face of the app's family at a fixed size, and a face scaled with the user's text size
// for a text style. A face that is not registered falls back to the system font, so text always shows.

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Platform/UI/Text/Font.h"

#include <initializer_list>
#include <vector>

// The face at `size` points, or the system font at that size when the face is missing.
ui::Font appFont(DefaultFont font, double size);

// The definition's face at `size` points, scaled as the definition's named style (corvaneBody when it has
// none) scales with the user's text size. Only the definition's face and style are read.
ui::Font getDynamicTextFont(const Appearance::StyleDefinition& styleDefinition, double size);

// Appends the face each style's text is drawn in, at the style's own size, in the order given: what a screen
// has drawn ahead for the text styles its first frame shows.
void appendStyleFaces(std::vector<ui::Font>& faces, std::initializer_list<Appearance::Style> styles);

// The title font of every bar button: the medium face at 15 points, made once.
const ui::Font& BAR_BUTTON_FONT();
