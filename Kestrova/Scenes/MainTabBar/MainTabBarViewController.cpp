#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"

#include <string>
#include <vector>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/UI/FootprintFilterReceiver.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/Core/UserDefaultsBreachActivityStorage.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/TabBar.h"

namespace {
constexpr const char* mainTabBarStoryboard = "MainTabBar";

struct TabContent {
    const char* titleKey;
    const char* titleComment;
    // Where the tab's own scene is registered once it is part of the build.
    const char* storyboard;
    const char* identifier;
};

const std::vector<TabContent>& tabContents() {
    static const std::vector<TabContent> contents = {
        {"QK_Tab_Home", "Home", "Footprint", "FootprintViewControllerID"},
        {"QK_Tab_Activity", "Activity", ACTIVITY_HOME_STORYBOARD_NAME, ACTIVITY_HOME_STORYBOARD_ID},
        {"QK_Tab_Learn", "Learn", LEARNING_CENTER_HOME_STORYBOARD_ID, LEARNING_CENTER_HOME_VIEWCONTROLLER_ID},
        {"QK_Tab_Premium", "Premium", PREMIUM_STORYBOARD_NAME, PREMIUM_STORYBOARD_ID},
    };
    return contents;
}

// A tab of a scene that is not in this build: its title on the app's blue gradient, under a clear bar, as the
// signed-out screens look.
std::shared_ptr<ui::ViewController> placeholderScreen(const std::string& title) {
    auto screen = ui::ViewController::create();
    auto view = screen->view();
    setBlueGradient(*view);
    auto label = ui::Label::create(title);
    label->setTextColor(ui::Color::whiteColor());
    if (auto font = ui::Font::named("CorvaneObjektivApp-Medium", 22)) label->setFont(*font);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setAccessibilityIdentifier("MainTabPlaceholderTitle");
    view->addSubview(label);
    label->centerXAnchor().constraintEqualTo(view->centerXAnchor())->setActive(true);
    label->centerYAnchor().constraintEqualTo(view->centerYAnchor())->setActive(true);
    return screen;
}

// A tab's navigation stack, whose root screen is made when the stack's view first loads: the tab bar loads only
// the selected tab's view, so a tab the user never opens costs nothing, and the home tab's screen is the only one
// made while the main tab screen first shows.
class TabStack final : public ui::NavigationController {
public:
    explicit TabStack(const TabContent& content)
        : content_(content),
          title_(localizedString(content.titleKey, content.titleComment)),
          built_(ui::Storyboard::contains(content.storyboard, content.identifier)) {}

    static std::shared_ptr<TabStack> create(const TabContent& content) {
        auto stack = std::make_shared<TabStack>(content);
        stack->tabBarItem().setTitle(stack->title_);
        if (!stack->built_) {
            makeNavigationBarClear(*stack);
            stack->navigationBar()->setTintColor(ui::Color::whiteColor());
        }
        return stack;
    }

    void loadView() override {
        makeRoot();
        ui::NavigationController::loadView();
    }

private:
    void makeRoot() {
        if (rootMade_) return;
        rootMade_ = true;
        auto root = built_ ? ui::Storyboard::named(content_.storyboard)->instantiateViewController(content_.identifier)
                           : placeholderScreen(title_);
        root->setTitle(title_);
        // A screen pushed on the tab before it was first shown stays above its root.
        auto stack = viewControllers();
        stack.insert(stack.begin(), std::move(root));
        setViewControllers(std::move(stack), false);
    }

    const TabContent& content_;
    const std::string title_;
    const bool built_;
    bool rootMade_ = false;
};

std::shared_ptr<ui::Image> image(const std::string& name) { return ui::Image::named(name); }
}  // namespace

std::optional<MainTabBarViewController::tabNames> MainTabBarViewController::tabNamesFromRawValue(int rawValue) {
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return static_cast<tabNames>(rawValue);
}

std::shared_ptr<MainTabBarViewController> MainTabBarViewController::getInstance() {
    return ui::Storyboard::named(mainTabBarStoryboard)->instantiate<MainTabBarViewController>(MAINTABBAR_STORYBOARD_ID);
}

std::shared_ptr<MainTabBarViewController> MainTabBarViewController::create() {
    return platform::Factory::make<MainTabBarViewController>();
}

void MainTabBarViewController::setup() {
    // The tab images are shapes drawn in these tints on the dark bar; the badge images keep their colours.
    tabBar()->setTintColor(ui::Color::whiteColor());
    tabBar()->unselectedItemTintColor = ui::Color::white(1.0, 0.5);
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    for (const auto& content : tabContents()) tabs.push_back(TabStack::create(content));
    setViewControllers(std::move(tabs));
}

MainTabBarViewController::MainTabBarViewController() = default;

void MainTabBarViewController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    triggerPageInvoker();
}

void MainTabBarViewController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
    tabBar()->barTintColor = ui::Color::rgba(16 / 255.0, 30 / 255.0, 105 / 255.0);
    if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
    setActivityTabBarItemImage();
}

bool MainTabBarViewController::showBreachesImage() {
    auto breaches = AccountManager::sharedInstance().getAllBreachedAccounts();
    if (!breaches) return false;
    for (const auto& breach : *breaches) {
        if (breach && breach->checkUserHasUnseenBreaches(UserDefaultsBreachActivityStorage::shared())) return true;
    }
    return false;
}

void MainTabBarViewController::setActivityTabBarItemImage() {
    const auto& tabs = viewControllers();
    auto item = [&tabs](std::size_t index) -> ui::TabBarItem* {
        return index < tabs.size() ? &tabs[index]->tabBarItem() : nullptr;
    };
    if (auto activity = item(static_cast<std::size_t>(tabNames::activity))) {
        if (showBreachesImage()) {
            auto original = [](const std::string& name) {
                auto loaded = image(name);
                return loaded ? loaded->withRenderingMode(ui::Image::RenderingMode::alwaysOriginal) : nullptr;
            };
            activity->setImage(original("activityTabInactiveBadge"));
            activity->setSelectedImage(original("activityTabActiveBadge"));
        } else {
            activity->setImage(image("activityTabInactive"));
            activity->setSelectedImage(image("activityTabActive"));
        }
    }
    if (auto home = item(static_cast<std::size_t>(tabNames::home))) {
        home->setImage(image("homeTabInactive"));
        home->setSelectedImage(image("homeTabActive"));
    }
    if (auto learn = item(static_cast<std::size_t>(tabNames::learn))) {
        learn->setImage(image("learnTabInactive"));
        learn->setSelectedImage(image("learnTabActive"));
    }
    if (auto premium = item(static_cast<std::size_t>(tabNames::premium))) {
        premium->setImage(image("premiumTabInactive"));
        premium->setSelectedImage(image("premiumTabActive"));
    }
}

void MainTabBarViewController::triggerPageInvoker() {
    auto manager = NotificationManager::shared();
    auto held = manager->lastPageInvoker;
    if (!held) return;
    auto loggedIn = UserKeychainStorageWorker::getLoggedInUsername();
    if (!held->userName || !loggedIn || *held->userName != *loggedIn) return;
    // The link runs first and is cleared after, so a follow-up link that its receiver holds is cleared too.
    held->invoke();
    manager->lastPageInvoker.reset();
}

void MainTabBarViewController::showHomeViewWith(const FilterSelection& filter, FootprintDetailAppearance appearance) {
    const auto& tabs = viewControllers();
    if (tabs.empty()) return;
    auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabs.front());
    if (!home) return;
    // A home tab not shown yet makes its root screen as its view loads.
    if (home->viewControllers().empty()) home->view();
    if (home->viewControllers().empty()) return;
    // Holding the sphere screen here keeps it alive until the hand-over has run.
    auto sphere = std::dynamic_pointer_cast<FootprintFilterReceiver>(home->viewControllers().front());
    if (!sphere) return;
    setSelectedIndex(static_cast<std::size_t>(tabNames::home));
    platform::DispatchQueue::main().asyncAfter(
        homeFilterDelay, [sphere, filter, appearance] { sphere->updateFilterAndAppearance(filter, appearance); });
}
