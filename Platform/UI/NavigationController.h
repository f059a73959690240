#pragma once
// A stack of screens under a navigation bar: push, pop, pop to a screen or to
// the root, or replace the whole stack, with the platform's appearance order.
// The bar shows the top screen's navigation item and a back button.

#include <memory>
#include <vector>

#include "Platform/UI/BarItems.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"

namespace ui {

class NavigationBar final : public View {
public:
    static constexpr double height = 44;
    static constexpr double largeTitleHeight = 52;

    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    std::shared_ptr<Image> backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image);
    std::shared_ptr<Image> shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<Image> image);
    const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    const TextAttributes& largeTitleTextAttributes() const { return largeTitleAttributes_; }
    void setLargeTitleTextAttributes(const TextAttributes& attributes);
    bool prefersLargeTitles() const { return prefersLargeTitles_; }
    void setPrefersLargeTitles(bool prefers);
    // Whether the top item shows a large title now.
    bool showsLargeTitle() const;
    double barHeight() const { return showsLargeTitle() ? height + largeTitleHeight : height; }

    // The items shown: the top screen's, and the one below it for the back button.
    void setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> below,
                  std::function<void()> backAction);
    const std::shared_ptr<NavigationItem>& topItem() const { return top_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The back button, while one shows.
    std::shared_ptr<Button> backButton() const { return backButton_; }
    // The buttons made for the items' left and right bar buttons, in item order.
    const std::vector<std::shared_ptr<View>>& leftItemViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightItemViews() const { return rightViews_; }

    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    std::string className() const override { return "NavigationBar"; }

    static std::shared_ptr<NavigationBar> create();
    NavigationBar();

private:
    void rebuild();
    std::shared_ptr<View> viewFor(const std::shared_ptr<BarButtonItem>& item);
    std::optional<Color> barTintColor_;
    bool translucent_ = true;
    std::shared_ptr<Image> backgroundImage_;
    std::shared_ptr<Image> shadowImage_;
    TextAttributes titleAttributes_;
    TextAttributes largeTitleAttributes_;
    bool prefersLargeTitles_ = false;
    std::shared_ptr<NavigationItem> top_;
    std::shared_ptr<NavigationItem> below_;
    std::function<void()> backAction_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> largeTitleLabel_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
    std::shared_ptr<View> titleView_;
};

class NavigationController : public ViewController {
public:
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr);
    static constexpr double transitionDuration = 0.35;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController& controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top controller, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    const std::shared_ptr<NavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    // Runs a transition still in progress to its end now.
    void finishPendingTransition();

    void loadView() override;
    void viewWillLayoutSubviews() override;
    std::string className() const override { return "NavigationController"; }

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
    std::optional<Rect> uncoveredRectInWindow() const override;

private:
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool animated, bool forward,
                    std::vector<std::shared_ptr<ViewController>> released);
    void installTopView();
    void refreshBar();
    Rect contentFrame() const;
    bool onScreen() const;
    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::function<void()> pending_;
    std::uint64_t transitions_ = 0;
};

}  // namespace ui
