#pragma once
// A stack of screens under a navigation bar: push, pop, pop to a screen or to
// the root, or replace the whole stack, with the platform's appearance order.
// The bar shows the top screen's navigation item and a back button.

#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

class PLATFORM_UI_API NavigationController : public ViewController {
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
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool animated,
                    bool forward, std::vector<std::shared_ptr<ViewController>> released);
    void installTopView();
    void refreshBar();
    // Shows the top item's standard appearance behind the bar while the top
    // screen's content scroll view is scrolled away from its top edge.
    void updateScrolledUnderBackground();
    void followContentScrollView(const std::shared_ptr<ScrollView>& scrollView);
    Rect contentFrame() const;
    bool onScreen() const;
    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    // Between the screens and the bar, reaching up behind the status bar.
    std::shared_ptr<ImageView> scrolledUnderBackground_;
    std::weak_ptr<ScrollView> followed_;
    std::uint64_t followToken_ = 0;
    bool barHidden_ = false;
    std::function<void()> pending_;
    std::uint64_t transitions_ = 0;
};

}  // namespace ui
