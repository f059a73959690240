#pragma once
// The sphere screen as other scenes reach it to show a chosen group: it applies a filter and sort to the sphere
// and the account list and opens the list panel to the given state. The main tab screen looks for it at the
// root of its home tab; a home tab whose root is anything else is not the sphere screen.

#include "Kestrova/Core/Models/FootprintDetailAppearance.h"
#include "Kestrova/UI/Viz/FilterType.h"

class FootprintFilterReceiver {
public:
    virtual ~FootprintFilterReceiver() = default;
    virtual void updateFilterAndAppearance(const FilterSelection& filter, FootprintDetailAppearance appearance) = 0;
};
