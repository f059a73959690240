/*
 * Carries a screen through its life: loading its view on first use, its place in a tree of parents
 * and children, its appearance calls and its modal presentation in the window. Containers and
 * presentations drive appearance through a begin and an end call, which drop repeats and pass the
 * rest on to appearanceChildren. present and dismiss first set links and flags, then start the
 * visible change, and leave the closing steps to a finish function that runs at once, after a
 * delay or from a custom transition.
 */
#include "Platform/UI/Navigation/ViewController.h"

#include <array>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Platform/UI/App/Window.h"

namespace ui {

namespace {
// One slot for each appearance step, found by the enum's value and shared by the controllers of
// the whole process.
std::array<ViewController::AppearanceHook, 4>& hooks() {
    static std::array<ViewController::AppearanceHook, 4> h;
    return h;
}

struct ResponderHooks {
    ViewController::FirstResponderHook canBecomeFirstResponder;
    ViewController::AccessoryViewHook inputAccessoryView;
};

ResponderHooks& responderHooks() {
    static ResponderHooks h;
    return h;
}
}  // namespace

std::shared_ptr<ViewController> ViewController::create() { return std::make_shared<ViewController>(); }

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
    // While loadView runs, loading_ makes a nested call to view() return what has been set so far,
    // possibly null, instead of loading again.
    if (!view_ && !loading_) {
        // loadView and viewDidLoad are overridable and could release the last outside reference,
        // so one is held here.
        auto keep = platform::strongSelf(this);
        loading_ = true;
        loadView();
        // A loadView that sets nothing still leaves viewDidLoad with an empty view to work on.
        if (!view_) setView(View::create());
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    // A replaced view loses its link back to this controller. Setting the same view again keeps
    // it, and the link is weak because the controller already owns the view.
    if (view_ && view_ != view) view_->owningController_.reset();
    view_ = std::move(view);
    if (view_) view_->owningController_ = platform::weakSelf<Responder>(this);
}

void ViewController::loadView() {
    Size screen = Application::shared().deviceProfile().screenSize;
    setView(View::create({0, 0, screen.width, screen.height}));
}

void ViewController::runHook(AppearanceStep step, bool animated) {
    auto& hook = hooks()[static_cast<std::size_t>(step)];
    if (hook) hook(*this, animated);
}

// The hooks run in these base versions, so an override that does not call its base also skips the
// hook.
void ViewController::viewWillAppear(bool animated) { runHook(AppearanceStep::willAppear, animated); }
void ViewController::viewDidAppear(bool animated) { runHook(AppearanceStep::didAppear, animated); }
void ViewController::viewWillDisappear(bool animated) { runHook(AppearanceStep::willDisappear, animated); }
void ViewController::viewDidDisappear(bool animated) { runHook(AppearanceStep::didDisappear, animated); }

void ViewController::setAppearanceHook(AppearanceStep step, AppearanceHook hook) {
    hooks()[static_cast<std::size_t>(step)] = std::move(hook);
}

void ViewController::setResponderHooks(FirstResponderHook canBecomeFirstResponder,
                                       AccessoryViewHook inputAccessoryView) {
    // Both hooks are replaced together; an empty one brings back the default answer, false or no
    // view.
    responderHooks() = {std::move(canBecomeFirstResponder), std::move(inputAccessoryView)};
}

bool ViewController::canBecomeFirstResponder() const {
    const auto& hook = responderHooks().canBecomeFirstResponder;
    return hook ? hook(*this) : false;
}

std::shared_ptr<View> ViewController::inputAccessoryView() const {
    const auto& hook = responderHooks().inputAccessoryView;
    return hook ? hook(*this) : nullptr;
}

void ViewController::clearAppearanceHooks() {
    responderHooks() = {};
    for (auto& h : hooks()) h = nullptr;
}

void ViewController::setTitle(const std::optional<std::string>& title) {
    // Stored before the items are touched, because tabBarItem may be created right here and starts
    // from title_. Both items end up with the new title, replacing one set on them directly.
    title_ = title;
    navigationItem().setTitle(title);
    tabBarItem().setTitle(title);
}

NavigationItem& ViewController::navigationItem() { return *navigationItemPointer(); }

const std::shared_ptr<NavigationItem>& ViewController::navigationItemPointer() {
    if (!navigationItem_) navigationItem_ = NavigationItem::create();
    return navigationItem_;
}

void ViewController::setContentScrollView(const std::shared_ptr<ScrollView>& scrollView) {
    contentScrollView_ = scrollView;
    // The stack follows its top screen's scroll view from its next layout on.
    if (auto stack = navigationController(); stack && stack->isViewLoaded()) stack->view()->setNeedsLayout();
}

TabBarItem& ViewController::tabBarItem() {
    if (!tabBarItem_) tabBarItem_ = TabBarItem::create(title_);
    return *tabBarItem_;
}

// Tells the child it will move but leaves didMoveToParent to the caller, as
// TabBarController::setViewControllers does. Null, the controller itself and a child already here
// are ignored, so repeating the call does nothing.
void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    if (child->parent().get() == this) return;
    child->willMoveToParent(this);
    // The child leaves its old parent's list first, so it is never listed under two parents.
    if (auto old = child->parent()) std::erase(old->children_, child);
    child->parent_ = platform::weakSelf(this);
    children_.push_back(child);
}

void ViewController::removeFromParent() {
    // The parent's list may hold the last strong reference, and erasing it there would destroy
    // this object before the lines below are done. The view is left alone; a container takes it
    // out itself.
    auto keep = platform::strongSelf(this);
    auto parent = parent_.lock();
    if (!parent) return;
    std::erase_if(parent->children_, [&](auto& c) { return c.get() == this; });
    parent_.reset();
    didMoveToParent(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller asked about itself finds an
    // enclosing one or null, and the nearest one wins.
    for (auto p = parent(); p; p = p->parent())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent(); p; p = p->parent())
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p)) return tabs;
    return nullptr;
}

// Moves to appearing or disappearing, unless the controller is already there or has finished going
// that way. A turn midway is accepted: a screen that is appearing and is told to disappear goes to
// disappearing, and the next end call sends viewDidDisappear without a viewDidAppear in between.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto keep = platform::strongSelf(this);
    if (appearing) {
        if (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing) return;
        // The state changes before the callback runs, so a repeated call made from inside it is
        // dropped.
        appearance_ = Appearance::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::disappeared || appearance_ == Appearance::disappearing) return;
        appearance_ = Appearance::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // The parent hears first, then its children. The list is a copy, so a callback may change the
    // children while the loop runs.
    for (auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

// Completes whatever the last begin started, with the animated flag kept from it. Without an open
// transition it returns, and the children are not told either.
void ViewController::endAppearanceTransition() {
    auto keep = platform::strongSelf(this);
    if (appearance_ == Appearance::appearing) {
        appearance_ = Appearance::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::disappearing) {
        appearance_ = Appearance::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto& child : appearanceChildren()) child->endAppearanceTransition();
}

namespace {
std::string describe(const ViewController& c) {
    std::string out("<");
    out.append(c.className());
    out.push_back('>');
    return out;
}
}  // namespace

void ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion) {
    if (!controller) return;
    auto presenter = platform::strongSelf(this);
    auto self = std::static_pointer_cast<ViewController>(presenter);
    std::shared_ptr<ViewController> from = self;
    const bool inContext = controller->modalPresentationStyle == ModalPresentationStyle::overCurrentContext ||
                           controller->modalPresentationStyle == ModalPresentationStyle::custom;
    while (from->parent() && !(inContext && from->definesPresentationContext)) from = from->parent();
    // This and the next two refusals print a line and return before a link or flag is changed, and
    // the completion is not called.
    if (from->presented_) {
        platform::consoleLine("Warning: Attempt to present " + describe(*controller) + " on " + describe(*from) +
                              " which is already presenting " + describe(*from->presented_));
        return;
    }
    // Reads view_ directly so that the check does not itself load the presenter's view.
    auto window = from->view_ ? from->view_->window() : nullptr;
    if (!window) {
        platform::consoleLine("Warning: Attempt to present " + describe(*controller) + " on " + describe(*from) +
                              " whose view is not in the window hierarchy!");
        return;
    }
    if (controller->presentingViewController() || controller->parent()) {
        platform::consoleLine("Warning: Attempt to present " + describe(*controller) + " which is already shown");
        return;
    }
    // The links are set before view() below loads the screen, so viewDidLoad can already find its
    // presenter. The presenter owns the new screen, while the link back is weak.
    from->presented_ = controller;
    controller->presenting_ = from;
    controller->shownAsPresentation_ = true;
    controller->beingPresented_ = true;
    // Just the fullScreen style makes the presenter disappear. Under the other styles it stays
    // visible and gets no appearance calls.
    bool covers = controller->modalPresentationStyle == ModalPresentationStyle::fullScreen;
    auto view = controller->view();
    Rect frame =
        controller->modalPresentationStyle == ModalPresentationStyle::custom && controller->customPresentationFrame
            ? controller->customPresentationFrame(window->bounds())
            : window->bounds();
    view->setFrame(frame);
    // The presenter starts to leave before the new screen starts to arrive, and finish ends the
    // two in the same order.
    if (covers) from->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->addSubview(view);
    // The captured pointers keep both controllers alive until the transition is over, even if
    // nobody else holds them.
    auto finish = [from, controller, covers, completion = std::move(completion)] {
        // A dismissal asked for while the new screen was still rising keeps the presenter's view: taking it out
        // now would leave the window empty once the dismissal ends.
        bool stillShown = from->presented_ == controller && !controller->beingDismissed_;
        if (covers && stillShown)
            if (auto covered = from->view_; covered && covered->superview()) covered->removeFromSuperview();
        if (covers) from->endAppearanceTransition();
        controller->endAppearanceTransition();
        controller->beingPresented_ = false;
        if (completion) completion();
    };
    // Without animation the completion runs before present returns.
    if (!animated) return finish();
    // The transition gets the final frame and true for showing. It must call its callback, as that
    // call is what runs finish.
    if (controller->modalPresentationStyle == ModalPresentationStyle::custom && controller->customTransition) {
        controller->customTransition(*view, frame, true, [finish = std::move(finish)](bool) { finish(); });
        return;
    }
    // The new screen rises from the bottom edge (alerts fade in).
    if (covers || controller->modalPresentationStyle == ModalPresentationStyle::custom) {
        // The view already has its final frame, and the shift moves it to just below the window.
        // In a window 844 high, a frame starting at 600 is moved down by 244 and then slides back.
        view->setTransform(AffineTransform::translation(0, window->bounds().height() - frame.y()));
        View::animate(presentationDuration, [view] { view->setTransform({}); });
    } else {
        view->setAlpha(0);
        View::animate(presentationDuration, [view] { view->setAlpha(1); });
    }
    // finish is timed by the same duration as the animation rather than by the animation's own
    // end.
    platform::DispatchQueue::main().asyncAfter(presentationDuration, std::move(finish));
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    auto self = std::static_pointer_cast<ViewController>(platform::strongSelf(this));
    // A controller that presents nothing passes the call to its presenter, or else to its parent.
    // A page in a stack inside a sheet thus reaches the stack, then the sheet's presenter, which
    // does the work below.
    if (!presented_) {
        if (auto presenter = presenting_.lock()) return presenter->dismiss(animated, std::move(completion));
        if (auto p = parent()) return p->dismiss(animated, std::move(completion));
        // A screen that presented in its own context can be released while its presentation still shows (a banner
        // whose screen left the stack): the presented view must not stay behind in the window.
        if (!shownAsPresentation_ || !view_) return;
        // Cleared first, so that a dismiss made from the appearance callbacks does not come
        // through here again.
        shownAsPresentation_ = false;
        beginAppearanceTransition(false, false);
        view_->removeFromSuperview();
        endAppearanceTransition();
        if (completion) completion();
        return;
    }
    auto target = presented_;
    // A dismissal already under way is left to finish; the second call is dropped along with its
    // completion.
    if (target->beingDismissed_) return;
    std::vector<std::shared_ptr<ViewController>> chain;
    // Everything presented on top goes too. If A shows B and B shows C, dismissing from A gives
    // the chain B, C, and C is the one that is animated.
    for (auto c = target; c; c = c->presented_) chain.push_back(c);
    auto top = chain.back();
    bool covers = target->modalPresentationStyle == ModalPresentationStyle::fullScreen;
    auto targetView = target->view_;
    auto window = targetView ? targetView->window() : nullptr;
    // present's finish reads this flag to leave the presenter's view in place if the screen is
    // dismissed while still rising.
    for (auto& c : chain) c->beingDismissed_ = true;
    top->beginAppearanceTransition(false, animated);
    if (covers) {
        // A full-screen presentation took this view out of the window, so it goes back beneath the
        // leaving one before the animation uncovers it. If it was not taken out yet, it stays
        // where it is.
        if (window && view_ && !view_->superview() && targetView) window->insertSubviewBelow(view_, *targetView);
        beginAppearanceTransition(true, animated);
    }
    auto finish = [self, chain, top, covers, completion = std::move(completion)] {
        // Views come out from the top down. A middle screen that was still visible, under an alert
        // for instance, gets its whole disappearance here, while one already covered by a
        // full-screen controller has had its calls.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto& c = *it;
            if (c->appearance_ == Appearance::appeared && c != top) {
                c->beginAppearanceTransition(false, false);
                c->endAppearanceTransition();
            }
            if (c->view_) c->view_->removeFromSuperview();
            // Undoes the slide, so that the view is not left shifted when it is used again.
            c->view_ && (c->view_->setTransform({}), true);
        }
        top->endAppearanceTransition();
        if (covers) self->endAppearanceTransition();
        // The links are cleared after the appearance calls, so viewDidDisappear can still ask for
        // its presenter. The chain keeps the controllers alive while their presented_ links are
        // dropped.
        for (auto& c : chain) {
            c->beingDismissed_ = false;
            c->presenting_.reset();
            c->shownAsPresentation_ = false;
            c->presented_.reset();
        }
        self->presented_.reset();
        // Runs last, when presented_ is empty again, so the completion can present another screen
        // straight away.
        if (completion) completion();
    };
    if (!animated || !top->view_) return finish();
    auto topView = top->view_;
    if (top->modalPresentationStyle == ModalPresentationStyle::custom && top->customTransition) {
        // The same hook as for showing, now with false; again its callback is what runs finish.
        top->customTransition(*topView, topView->frame(), false, [finish = std::move(finish)](bool) { finish(); });
        return;
    }
    if (top->modalPresentationStyle == ModalPresentationStyle::fullScreen ||
        top->modalPresentationStyle == ModalPresentationStyle::custom) {
        // The distance takes the view from its place to the window's bottom edge: 844 for one at
        // the top of a window 844 high. Without a window its own height is used.
        double distance = window ? window->bounds().height() - topView->frame().y() : topView->bounds().height();
        View::animate(presentationDuration,
                      [topView, distance] { topView->setTransform(AffineTransform::translation(0, distance)); });
    } else {
        View::animate(presentationDuration, [topView] { topView->setAlpha(0); });
    }
    platform::DispatchQueue::main().asyncAfter(presentationDuration, std::move(finish));
}

EdgeInsets ViewController::safeAreaInsets() const {
    const auto& profile = Application::shared().deviceProfile();
    auto window = view_ ? view_->window() : nullptr;
    EdgeInsets device = profile.safeAreaInsets;
    // The top inset is at least the status bar's height: a device inset of 0 with a bar of 20
    // gives 20.
    device.top = std::max(device.top, profile.statusBarHeight);
    // Outside a window the view's position is unknown, so the full device insets are returned with
    // the additional ones.
    if (!window) {
        return {device.top + additionalSafeAreaInsets.top, device.left + additionalSafeAreaInsets.left,
                device.bottom + additionalSafeAreaInsets.bottom, device.right + additionalSafeAreaInsets.right};
    }
    Rect safe = window->bounds().inset(device);
    // Each ancestor that covers part of the window narrows the area further, so nested containers
    // add up.
    for (auto p = parent(); p; p = p->parent())
        if (auto uncovered = p->uncoveredRectInWindow()) safe = safe.intersection(*uncovered);
    Rect mine = view_->convertRectTo(view_->bounds(), nullptr);
    // An inset is the part of this view that lies outside the safe area. With a tab bar from 761
    // to 844, a view reaching 844 gets 83 at the bottom, while one ending at 700 gets 0. The
    // additional insets are added after that limit.
    return {std::max(0.0, safe.minY() - mine.minY()) + additionalSafeAreaInsets.top,
            std::max(0.0, safe.minX() - mine.minX()) + additionalSafeAreaInsets.left,
            std::max(0.0, mine.maxY() - safe.maxY()) + additionalSafeAreaInsets.bottom,
            std::max(0.0, mine.maxX() - safe.maxX()) + additionalSafeAreaInsets.right};
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // Goes past its own view to the view's superview; with the view unloaded or not in a
    // hierarchy, the parent controller is next.
    if (view_)
        if (auto s = view_->superview()) return s;
    return parent();
}

std::shared_ptr<Window> ViewController::responderWindow() const { return view_ ? view_->window() : nullptr; }

}  // namespace ui
