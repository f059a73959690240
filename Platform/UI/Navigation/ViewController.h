#pragma once
// A screen: owns a view that loads lazily (loadView, then viewDidLoad, once),
// gets appearance calls in the platform's order, contains child controllers
// and presents other controllers modally. Containers (navigation, tab bar)
// and presentations drive the appearance calls. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/App/Responder.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {

class NavigationController;
class NavigationItem;
class ScrollView;
class TabBarController;
class TabBarItem;

enum class ModalPresentationStyle { fullScreen, overFullScreen, overCurrentContext, custom };

class PLATFORM_UI_API ViewController : public Responder {
public:
    static std::shared_ptr<ViewController> create();
    ViewController();
    ~ViewController() override;

    // The view, loaded on first access.
    std::shared_ptr<View> view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { view(); }
    // Replaces the view; null unloads it (the next access loads a fresh one).
    void setView(std::shared_ptr<View> view);

    // Life cycle. Overrides call the base (the appearance hooks run there).
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}

    const std::optional<std::string>& title() const { return title_; }
    // Also the navigation item's and tab bar item's title, as on the phone platform.
    void setTitle(const std::optional<std::string>& title);
    NavigationItem& navigationItem();
    TabBarItem& tabBarItem();
    const std::shared_ptr<NavigationItem>& navigationItemPointer();
    // The scroll view whose content passes under the navigation bar: while it
    // is scrolled away from its top edge the bar takes the navigation item's
    // standard appearance. Held weakly.
    std::shared_ptr<ScrollView> contentScrollView() const { return contentScrollView_.lock(); }
    void setContentScrollView(const std::shared_ptr<ScrollView>& scrollView);

    // Containment.
    std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    // Calls the child's willMoveToParent; the caller adds its view and calls didMoveToParent.
    void addChild(const std::shared_ptr<ViewController>& child);
    // Takes this controller out of its parent (the caller calls willMoveToParent(nullptr) first).
    void removeFromParent();
    virtual void willMoveToParent(ViewController* parent) {}
    virtual void didMoveToParent(ViewController* parent) {}
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation. A controller already presenting refuses another; a
    // controller whose view is not in a window presents nothing (both with a
    // console line). Presentations from a child go to its outermost parent,
    // except those over the current context and custom ones (banners), which go
    // to the nearest controller, from this one up, that defines the presentation
    // context: they take only that screen's presentation, so the window's own
    // presentations (alerts, sheets) still show while a banner is up.
    void present(const std::shared_ptr<ViewController>& controller, bool animated,
                 std::function<void()> completion = {});
    // Dismisses what this controller presents (and everything above it), or,
    // when it presents nothing, this controller from its presenter.
    void dismiss(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::fullScreen;
    bool definesPresentationContext = false;
    // For the custom style: the presented view's frame in the window.
    std::function<Rect(const Rect& windowBounds)> customPresentationFrame;
    // For the custom style, animated: moves the presented view into `shownFrame` (presenting) or out of it,
    // and calls `done` once when the movement ends; the presentation or dismissal completes then. Without
    // it the view rises from, and falls back to, the bottom edge.
    using CustomTransition = std::function<void(View& view, const Rect& shownFrame, bool presenting,
                                                std::function<void(bool finished)> done)>;
    CustomTransition customTransition;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    static constexpr double presentationDuration = 0.3;

    enum class Appearance { disappeared, appearing, appeared, disappearing };
    Appearance appearance() const { return appearance_; }
    // Starts or ends an appearance change; containers call these for their children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Hooks run at the base appearance steps of every controller (alerts and containers included).
    enum class AppearanceStep { willAppear, didAppear, willDisappear, didDisappear };
    using AppearanceHook = std::function<void(ViewController&, bool animated)>;
    static void setAppearanceHook(AppearanceStep step, AppearanceHook hook);
    // Also forgets the responder hooks below.
    static void clearAppearanceHooks();

    // Answers for every controller at once (a keyboard accessory the app hosts on its screens); without
    // them a controller takes no focus and offers no accessory. A subclass's own override wins.
    using FirstResponderHook = std::function<bool(const ViewController&)>;
    using AccessoryViewHook = std::function<std::shared_ptr<View>(const ViewController&)>;
    static void setResponderHooks(FirstResponderHook canBecomeFirstResponder, AccessoryViewHook inputAccessoryView);
    bool canBecomeFirstResponder() const override;
    std::shared_ptr<View> inputAccessoryView() const override;

    // The safe area of the view: the device's, plus bars of containers above it.
    EdgeInsets safeAreaInsets() const;
    EdgeInsets additionalSafeAreaInsets;

    std::shared_ptr<Responder> nextResponder() const override;
    virtual std::string className() const { return "ViewController"; }

protected:
    // Children that receive this controller's appearance calls (all by default).
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return children_; }
    std::shared_ptr<Window> responderWindow() const override;
    // The part of the window a container's bars leave uncovered for its children.
    virtual std::optional<Rect> uncoveredRectInWindow() const { return std::nullopt; }

private:
    void runHook(AppearanceStep step, bool animated);
    void finishPresentation(bool animated);
    std::shared_ptr<View> view_;
    bool loading_ = false;
    std::optional<std::string> title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::weak_ptr<ViewController> parent_;
    std::weak_ptr<ScrollView> contentScrollView_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool beingPresented_ = false;
    // Presented and not yet dismissed, even if the presenter has gone since.
    bool shownAsPresentation_ = false;
    bool beingDismissed_ = false;
    Appearance appearance_ = Appearance::disappeared;
    bool appearanceAnimated_ = false;
    // Where the presenter's view sat in the window while covered.
    std::weak_ptr<Window> presentationWindow_;
};

}  // namespace ui
