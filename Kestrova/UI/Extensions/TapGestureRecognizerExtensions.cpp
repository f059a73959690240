/*
 * Turns the touch point into a character index and tests it against the range.
 */
#include "Kestrova/UI/Extensions/TapGestureRecognizerExtensions.h"

bool didTapAttributedTextInLabel(const ui::TapGestureRecognizer& recognizer, const ui::Label& label,
                                 ui::TextRange inRange) {
    int index = label.characterIndexAt(recognizer.locationIn(&label));
    if (index < 0 || inRange.location < 0 || inRange.length <= 0) return false;
    // Subtracting avoids overflow in location plus length; location 5 with length 3 accepts 5, 6
    // and 7.
    return index >= inRange.location && index - inRange.location < inRange.length;
}
