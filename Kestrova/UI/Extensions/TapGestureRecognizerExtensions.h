#pragma once
// Whether a tap on a label landed on a given range of its text: the tappable links inside sign-up,
// breach-alert and privacy-policy texts. Main thread.

#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Text/TextAttributes.h"

// True when the recogniser's touch lies on a character inside the range (UTF-16 positions) of the label's
// text, as the label lays it out; a range of length 0 never hits.
bool didTapAttributedTextInLabel(const ui::TapGestureRecognizer& recognizer, const ui::Label& label,
                                 ui::TextRange inRange);
