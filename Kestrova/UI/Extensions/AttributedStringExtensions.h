#pragma once
// Measurement of attributed text at a fixed width.

#include "Platform/UI/Text/AttributedString.h"

// The height the text needs when wrapped at `constrainedWidth`, rounded up to whole points.
double height(const ui::AttributedString& text, double constrainedWidth);
