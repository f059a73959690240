#include "Platform/UI/Navigation/NavigationController.h"

#include <algorithm>

#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Lists/ScrollView.h"

namespace ui {

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root) {
    auto nav = std::make_shared<NavigationController>();
    if (root) nav->setViewControllers({root}, false);
    return nav;
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
    if (!bar_) bar_ = NavigationBar::create();
    return bar_;
}

void NavigationController::loadView() {
    Size screen = Application::shared().deviceProfile().screenSize;
    setView(View::create({0, 0, screen.width, screen.height}));
    scrolledUnderBackground_ = ImageView::create();
    scrolledUnderBackground_->setContentMode(ContentMode::scaleToFill);
    scrolledUnderBackground_->setUserInteractionEnabled(false);
    scrolledUnderBackground_->setHidden(true);
    view()->addSubview(scrolledUnderBackground_);
    view()->addSubview(navigationBar());
    navigationBar()->setHidden(barHidden_);
    installTopView();
    refreshBar();
}

bool NavigationController::onScreen() const {
    return isViewLoaded() && (appearance() == Appearance::appeared || appearance() == Appearance::appearing);
}

Rect NavigationController::contentFrame() const {
    auto v = viewIfLoaded();
    if (!v) return {};
    Rect b = v->bounds();
    if (barHidden_ || !bar_ || bar_->isTranslucent()) return b;
    double top = bar_->frame().maxY();
    return {b.x(), top, b.width(), b.height() - top};
}

void NavigationController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    auto v = viewIfLoaded();
    if (!v) return;
    const auto& profile = Application::shared().deviceProfile();
    double statusBar = std::max(profile.statusBarHeight, profile.safeAreaInsets.top);
    // Only a container at the top of the window sits below the status bar.
    Rect inWindow = v->window() ? v->convertRectTo(v->bounds(), nullptr) : v->bounds();
    double top = inWindow.y() < statusBar ? statusBar - inWindow.y() : 0;
    bar_->setFrame({0, top, v->bounds().width(), bar_->barHeight()});
    if (auto topController = topViewController(); topController && topController->isViewLoaded()) {
        auto content = topController->view();
        if (content->superview() == v && !content->hasAnimations()) content->setFrame(contentFrame());
    }
    v->bringSubviewToFront(*bar_);
    if (scrolledUnderBackground_) {
        // Every layout pass comes here: only a change may touch the views, or each pass would ask for the next.
        const auto& order = v->subviews();
        if (order.size() < 2 || order[order.size() - 2] != scrolledUnderBackground_)
            v->insertSubviewBelow(scrolledUnderBackground_, *bar_);
        const Rect frame{0, 0, v->bounds().width(), bar_->frame().maxY()};
        if (scrolledUnderBackground_->frame() != frame) scrolledUnderBackground_->setFrame(frame);
    }
    updateScrolledUnderBackground();
}

void NavigationController::followContentScrollView(const std::shared_ptr<ScrollView>& scrollView) {
    auto followed = followed_.lock();
    if (followed == scrollView) return;
    if (followed) followed->removeOffsetObserver(followToken_);
    followed_ = scrollView;
    followToken_ = 0;
    if (!scrollView) return;
    followToken_ =
        scrollView->addOffsetObserver(platform::bindWeak(this, &NavigationController::updateScrolledUnderBackground));
}

namespace {
// Whether nothing of the image would show. Large images are sampled on a grid: a bar's background is a clear
// pixel stretched or a picture, never a picture of a few visible dots.
bool isFullyTransparent(const Image& image) {
    const int width = image.pixelWidth(), height = image.pixelHeight();
    const int stepX = std::max(1, width / 16), stepY = std::max(1, height / 16);
    for (int y = 0; y < height; y += stepY)
        for (int x = 0; x < width; x += stepX)
            if (image.pixelColor(x, y).alpha > 0) return false;
    return width <= 0 || height <= 0 || image.pixelColor(width - 1, height - 1).alpha <= 0;
}

// A clear bar: a transparent background image and no background colour of its own, so the screen shows through.
bool isClear(const NavigationBar& bar) {
    auto image = bar.backgroundImage();
    if (!image || (bar.backgroundColor() && bar.backgroundColor()->alpha > 0)) return false;
    // Asked at every scroll step: the answer for the last image is kept.
    static std::weak_ptr<Image> lastImage;
    static bool lastClear = false;
    if (lastImage.lock() != image) {
        lastImage = image;
        lastClear = isFullyTransparent(*image);
    }
    return lastClear;
}

// What a clear bar stands on once content scrolls under it: its bar tint; else the screen's own ground (its
// background, or its scroll view's), so the bar looks as it did at rest and only hides what passes under it. A
// screen that draws its ground some other way (a picture behind its form) gives none: any ground made up here
// would show as a band across it, so its bar stays clear.
std::optional<Color> standardBackground(const NavigationBar& bar, const View& screen, const ScrollView& scroll) {
    if (auto tint = bar.barTintColor(); tint && (tint->isPattern() || tint->alpha > 0)) return tint;
    for (const View* view : {&screen, static_cast<const View*>(&scroll)})
        if (auto ground = view->backgroundColor(); ground && (ground->isPattern() || ground->alpha >= 0.99))
            return ground;
    return std::nullopt;
}

bool passesUnderBar(const ScrollView& scroll, const Rect& bar) {
    if (scroll.isHidden() || scroll.alpha() <= 0 || !scroll.window()) return false;
    const Rect inWindow = scroll.convertRectTo(scroll.bounds(), nullptr);
    const bool vertical = scroll.alwaysBounceVertical || scroll.contentSize().height > scroll.bounds().height() + 0.5;
    return vertical && inWindow.minY() < bar.maxY() - 0.5 && inWindow.maxY() > bar.maxY() &&
           inWindow.width() >= bar.width() / 2;
}

bool isInside(const View& view, const View& ancestor) {
    for (auto v = view.superview(); v; v = v->superview())
        if (v.get() == &ancestor) return true;
    return false;
}

// The screen's first scroll view, breadth first (its main one lies nearer its root than the lists inside cells),
// whose content can pass under the bar.
std::shared_ptr<ScrollView> scrollViewUnderBar(const std::shared_ptr<View>& root, const Rect& bar) {
    std::vector<std::shared_ptr<View>> level{root};
    while (!level.empty()) {
        std::vector<std::shared_ptr<View>> next;
        for (auto& view : level) {
            if (view->isHidden() || view->alpha() <= 0) continue;
            if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view); scroll && passesUnderBar(*scroll, bar))
                return scroll;
            for (auto& sub : view->subviews()) next.push_back(sub);
        }
        level = std::move(next);
    }
    return nullptr;
}
}  // namespace

void NavigationController::updateScrolledUnderBackground() {
    if (!scrolledUnderBackground_) return;
    auto top = topViewController();
    auto scrollView = top ? top->contentScrollView() : nullptr;
    auto appearance = top ? top->navigationItem().standardAppearance() : std::nullopt;
    auto root = top ? top->viewIfLoaded() : nullptr;
    if (root && !appearance && !scrollView && bar_ && !barHidden_) {
        // A clear bar takes its standard ground once the screen's content scrolls under it, as the phone's bars do,
        // so what passes under it never runs into its title and buttons. The scroll view is followed whatever the
        // bar looks like now: a screen may clear its bar after the stack has laid it out.
        const Rect bar = bar_->convertRectTo(bar_->bounds(), nullptr);
        auto followed = followed_.lock();
        scrollView = followed && isInside(*followed, *root) && passesUnderBar(*followed, bar)
                         ? followed
                         : scrollViewUnderBar(root, bar);
        if (scrollView && isClear(*bar_))
            if (auto ground = standardBackground(*bar_, *root, *scrollView))
                appearance = NavigationBarAppearance{ground, nullptr};
    }
    followContentScrollView(scrollView);
    // Scrolled under: the content has left the edge it rests at, below the bar.
    const bool under = appearance && scrollView && !barHidden_ &&
                       scrollView->contentOffset().y > scrollView->minimumContentOffset().y + 0.5;
    if (scrolledUnderBackground_->isHidden() != !under) scrolledUnderBackground_->setHidden(!under);
    if (!under) return;
    if (scrolledUnderBackground_->backgroundColor() != appearance->backgroundColor)
        scrolledUnderBackground_->setBackgroundColor(appearance->backgroundColor);
    if (scrolledUnderBackground_->image() != appearance->backgroundImage)
        scrolledUnderBackground_->setImage(appearance->backgroundImage);
}

std::optional<Rect> NavigationController::uncoveredRectInWindow() const {
    auto v = viewIfLoaded();
    if (!v || !v->window()) return std::nullopt;
    Rect mine = v->convertRectTo(v->bounds(), nullptr);
    if (barHidden_ || !bar_) return mine;
    Rect barRect = bar_->convertRectTo(bar_->bounds(), nullptr);
    return Rect{mine.x(), barRect.maxY(), mine.width(), mine.maxY() - barRect.maxY()};
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    if (auto top = topViewController()) return {top};
    return {};
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (auto presented = presentedViewController()) return presented;
    return top;
}

void NavigationController::installTopView() {
    auto v = viewIfLoaded();
    auto top = topViewController();
    if (!v || !top) return;
    for (auto& c : stack_)
        if (c != top && c->isViewLoaded() && c->view()->superview() == v) c->view()->removeFromSuperview();
    auto content = top->view();
    if (content->superview() != v) v->insertSubviewBelow(content, *scrolledUnderBackground_);
    content->setFrame(contentFrame());
    v->setNeedsLayout();
}

void NavigationController::refreshBar() {
    if (!bar_) return;
    auto top = topViewController();
    std::shared_ptr<NavigationItem> below;
    if (stack_.size() >= 2) below = stack_[stack_.size() - 2]->navigationItemPointer();
    bar_->setItems(top ? top->navigationItemPointer() : nullptr, below,
                   platform::bindWeak(this, &NavigationController::popViewController, true));
    updateScrolledUnderBackground();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    barHidden_ = hidden;
    if (bar_) bar_->setHidden(hidden);
    updateScrolledUnderBackground();
    if (auto v = viewIfLoaded()) v->setNeedsLayout();
}

void NavigationController::finishPendingTransition() {
    if (auto pending = std::move(pending_)) {
        pending_ = nullptr;
        pending();
    }
}

void NavigationController::transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                      bool animated, bool forward,
                                      std::vector<std::shared_ptr<ViewController>> released) {
    ++transitions_;
    auto self = std::static_pointer_cast<NavigationController>(platform::strongSelf(this));
    // The end of an animated transition waits in this controller (pending_), so it holds the controller only
    // weakly: a stack let go of in the middle of a slide is freed then, with its screens, and does not keep
    // itself alive until a timer that may never fire.
    std::weak_ptr<NavigationController> weakSelf = self;
    auto finishRelease = [weakSelf, released = std::move(released)] {
        auto self = weakSelf.lock();
        if (!self) return;
        for (auto& c : released)
            if (std::find(self->stack_.begin(), self->stack_.end(), c) == self->stack_.end()) {
                c->willMoveToParent(nullptr);
                if (c->isViewLoaded() && c->view()->superview() == self->viewIfLoaded())
                    c->view()->removeFromSuperview();
                c->removeFromParent();
            }
    };
    if (!onScreen() || !to) {
        installTopView();
        refreshBar();
        finishRelease();
        return;
    }
    auto container = view();
    auto toView = to->view();
    if (from == to) {
        installTopView();
        refreshBar();
        finishRelease();
        return;
    }
    // The incoming view joins the window before its will-appear, as the phone's transitions put it in their
    // container first: a field it focuses there takes the focus (and shows it) before the slide starts.
    Rect frame = contentFrame();
    if (toView->superview() != container) container->insertSubviewBelow(toView, *navigationBar());
    toView->setTransform({});
    toView->setFrame(frame);
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    refreshBar();
    // The incoming screen's will-appear may change the bar's height (its large title switched off or on): the bar
    // takes its new height now and the screen its place right below it, with no gap left by the old height.
    viewWillLayoutSubviews();
    frame = contentFrame();
    toView->setFrame(frame);
    auto finish = [weakSelf, from, to, finishRelease] {
        auto self = weakSelf.lock();
        if (!self) return;
        if (from && from->isViewLoaded() && from->view()->superview() == self->viewIfLoaded() &&
            from != self->topViewController())
            from->view()->removeFromSuperview();
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
        finishRelease();
    };
    if (!animated) return finish();
    // New screens slide in from the right; popped ones slide out to the right.
    double width = container->bounds().width();
    auto fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    if (forward) {
        toView->setFrame(frame.offsetBy(width, 0));
        View::animate(transitionDuration, [&] {
            toView->setFrame(frame);
            if (fromView) fromView->setFrame(frame.offsetBy(-width / 3, 0));
        });
    } else {
        if (fromView) container->bringSubviewToFront(*fromView);
        container->bringSubviewToFront(*navigationBar());
        toView->setFrame(frame.offsetBy(-width / 3, 0));
        View::animate(transitionDuration, [&] {
            toView->setFrame(frame);
            if (fromView) fromView->setFrame(frame.offsetBy(width, 0));
        });
    }
    pending_ = finish;
    auto generation = transitions_;
    platform::DispatchQueue::main().asyncAfter(transitionDuration, [weakSelf, generation] {
        auto nav = weakSelf.lock();
        if (nav && nav->transitions_ == generation) nav->finishPendingTransition();
    });
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    finishPendingTransition();
    auto oldTop = topViewController();
    addChild(controller);
    if (onScreen()) {
        // The new screen loads first; its viewDidLoad may even rebuild the stack.
        auto before = transitions_;
        controller->view();
        if (transitions_ != before) return;
    }
    stack_.push_back(controller);
    transition(oldTop, controller, animated, true, {});
    controller->didMoveToParent(this);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    finishPendingTransition();
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    transition(popped, topViewController(), animated, false, {popped});
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController& controller,
                                                                                       bool animated) {
    finishPendingTransition();
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == &controller; });
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto oldTop = topViewController();
    stack_.erase(it + 1, stack_.end());
    transition(oldTop, topViewController(), animated, false, popped);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(*stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    finishPendingTransition();
    auto oldTop = topViewController();
    auto old = stack_;
    std::vector<std::shared_ptr<ViewController>> unique;
    for (auto& c : controllers)
        if (c && std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(std::move(c));
    stack_ = std::move(unique);
    for (auto& c : stack_)
        if (c->parent().get() != this) addChild(c);
    std::vector<std::shared_ptr<ViewController>> released;
    for (auto& c : old)
        if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) released.push_back(c);
    auto newTop = topViewController();
    bool forward = newTop && std::find(old.begin(), old.end(), newTop) == old.end();
    transition(oldTop, newTop, animated && oldTop != nullptr, forward, released);
    for (auto& c : stack_) c->didMoveToParent(this);
}

}  // namespace ui
