#pragma once
// The main tab screen as the scenes of its tabs reach it to show a chosen group on the home tab's sphere or to
// refresh the activity tab's icon, without knowing the tab screen's class. AppHelper::mainTabBarController()
// finds the screen; a cast to this interface reaches the hand-over. Main thread only.

#include "Kestrova/Core/Models/FootprintDetailAppearance.h"
#include "Kestrova/UI/Viz/FilterType.h"

class MainTabScreen {
public:
    virtual ~MainTabScreen() = default;
    virtual void showHomeViewWith(const FilterSelection& filter, FootprintDetailAppearance appearance) = 0;
    // Redraws the activity tab's icon (with or without its badge) from what the session now holds.
    virtual void setActivityTabBarItemImage() = 0;
};
