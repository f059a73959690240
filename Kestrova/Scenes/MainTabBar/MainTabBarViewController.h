#pragma once
// The signed-in user's main screen: four tabs (home, activity, learn, premium) behind a dark tab bar. Other scenes
// reach it to select a tab by index and to refresh the activity tab's badge. It holds no interactor: its logic is
// the tab images, the unseen-breach badge and the replay of a notification link held for the user who has just
// logged in. A tab whose scene is not part of the build shows an empty screen with the tab's title. Main thread.

#include <memory>
#include <optional>

#include "Platform/UI/TabBarController.h"

class MainTabBarViewController : public ui::TabBarController {
public:
    enum class tabNames { home = 0, activity = 1, learn = 2, premium = 3 };
    static std::optional<tabNames> tabNamesFromRawValue(int rawValue);

    static std::shared_ptr<MainTabBarViewController> getInstance();
    // Registers the screen under its storyboard and identifier.
    static void registerInStoryboard();

    MainTabBarViewController();

    virtual bool showBreachesImage();
    virtual void setActivityTabBarItemImage();
    virtual void triggerPageInvoker();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::string className() const override { return "MainTabBarViewController"; }
};
