#pragma once
// A screen that several flows open and that behaves by the flow that opened it (the phone-number and one-time-code
// steps): the opener's router sets `previousVC` right after making the screen from its storyboard, before it is
// shown. Not for screens that only one flow opens.

#include <optional>

#include "Kestrova/Core/ViewControllerType.h"

class PreviousVCHolder {
public:
    virtual ~PreviousVCHolder() = default;

    std::optional<ViewControllerType> previousVC;
};
