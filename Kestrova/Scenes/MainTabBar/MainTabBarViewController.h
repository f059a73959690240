#pragma once
// The signed-in user's main screen: four tabs (home, activity, learn, premium) behind a dark tab bar. Other scenes
// reach it to select a tab by index, to refresh the activity tab's badge and to show a group on the home tab's
// sphere. It holds no interactor: its logic is the tab images, the unseen-breach badge, the home-tab hand-over and
// the replay of a notification link held for the user who has just logged in. A tab whose scene is not part of the
// build shows an empty screen with the tab's title. Main thread.

#include <memory>
#include <optional>

#include "Kestrova/UI/MainTabScreen.h"
#include "Kestrova/Core/Models/FootprintDetailAppearance.h"
#include "Kestrova/UI/Viz/FilterType.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/TabBarController.h"

class MainTabBarViewController : public ui::TabBarController, public MainTabScreen {
public:
    enum class tabNames { home = 0, activity = 1, learn = 2, premium = 3 };
    static std::optional<tabNames> tabNamesFromRawValue(int rawValue);

    // A new main tab screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<MainTabBarViewController> getInstance();
    // Made by the storyboard's factory; runs setup(), which builds the four tabs.
    static std::shared_ptr<MainTabBarViewController> create();

    virtual bool showBreachesImage();
    void setActivityTabBarItemImage() override;
    virtual void triggerPageInvoker();
    // Shows the home tab and, a tenth of a second later, the given group on its sphere screen, under whatever
    // is pushed over it. Changes nothing, not even the tab, when the home tab's root is not the sphere screen.
    void showHomeViewWith(const FilterSelection& filter = FilterSelection::any(FilterType::new_(),
                                                                               SortType::brandCreation),
                          FootprintDetailAppearance appearance = FootprintDetailAppearance::header) override;

    // Seconds between selecting the home tab and handing the filter to its sphere screen.
    static constexpr double homeFilterDelay = 0.1;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::string className() const override { return "MainTabBarViewController"; }

protected:
    MainTabBarViewController();
    friend class platform::Factory;

private:
    void setup();
};
