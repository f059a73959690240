/*
 * Shows one page at a time and swaps it for another, either by a call or by following a finger.
 * Both routes place the incoming page beside the current one and, when the swap is animated, meet
 * in finishTransition, which slides the two and detaches whichever leaves. pages_ keeps the
 * settled page until that slide ends, pending_ holds the neighbour during a drag, and
 * transitioning_ turns away new calls and drags while the slide runs. Appearance calls go to the
 * pages only if this controller was itself showing when the swap or drag step began.
 */
#include "Platform/UI/Navigation/PageViewController.h"

#include <cmath>

#include "Platform/Core/BindWeak.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/View.h"

namespace ui {

namespace {
// A flick this fast (points per second) turns the page even when it moved less than half a page.
constexpr double flickSpeed = 300;
}  // namespace

std::shared_ptr<PageViewController> PageViewController::create() { return std::make_shared<PageViewController>(); }

void PageViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // A neighbour is placed a full width to the side, so without clipping it would be drawn
    // outside this view.
    view()->setClipsToBounds(true);
    pan_ = PanGestureRecognizer::create(platform::bindWeak(this, &PageViewController::handlePan));
    view()->addGestureRecognizer(pan_);
}

void PageViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    // During a drag or slide the frames belong to handlePan and finishTransition; resetting them
    // here would make both pages jump onto the full bounds.
    if (transitioning_ || pending_) return;
    for (auto& page : pages_) page->view()->setFrame(view()->bounds());
}

bool PageViewController::isShowing() const {
    return appearance() == Appearance::appeared || appearance() == Appearance::appearing;
}

// The shift counts page widths: in bounds 400 wide starting at 0, a shift of 1 puts the page at x
// = 400, -1 at x = -400, and 0 fills the view.
void PageViewController::attach(const std::shared_ptr<ViewController>& page, double shift) {
    addChild(page);
    Rect bounds = view()->bounds();
    page->view()->setFrame({bounds.x() + shift * bounds.width(), bounds.y(), bounds.width(), bounds.height()});
    view()->addSubview(page->view());
    page->didMoveToParent(this);
}

void PageViewController::detach(const std::shared_ptr<ViewController>& page) {
    page->willMoveToParent(nullptr);
    page->view()->removeFromSuperview();
    page->removeFromParent();
}

// Only the first controller is used. An empty list, a null first entry or a slide in progress
// reports false; the page already shown reports true at once.
void PageViewController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                                            NavigationDirection direction, bool animated,
                                            std::function<void(bool finished)> completion) {
    if (controllers.empty() || !controllers.front() || transitioning_) {
        if (completion) completion(false);
        return;
    }
    auto incoming = controllers.front();
    auto outgoing = pages_.empty() ? nullptr : pages_.front();
    if (incoming == outgoing) {
        if (completion) completion(true);
        return;
    }
    loadViewIfNeeded();
    // Read once and handed on to finishTransition, so that begin and end calls stay paired even if
    // this controller's own appearance changes during the slide.
    bool showing = isShowing();
    // With no page to slide away, or no window to slide in, the swap runs straight through and the
    // completion is called before this returns.
    if (!animated || !outgoing || !view()->window()) {
        if (showing) {
            if (outgoing) outgoing->beginAppearanceTransition(false, false);
            incoming->beginAppearanceTransition(true, false);
        }
        if (outgoing) detach(outgoing);
        attach(incoming, 0);
        pages_ = {incoming};
        if (showing) {
            if (outgoing) outgoing->endAppearanceTransition();
            incoming->endAppearanceTransition();
        }
        if (completion) completion(true);
        return;
    }
    double side = direction == NavigationDirection::forward ? 1 : -1;
    attach(incoming, side);
    if (showing) {
        outgoing->beginAppearanceTransition(false, true);
        incoming->beginAppearanceTransition(true, true);
    }
    finishTransition(outgoing, incoming, true, showing, side, std::move(completion));
}

void PageViewController::handlePan() {
    using State = GestureRecognizer::State;
    if (transitioning_ || pages_.empty()) return;
    auto current = pages_.front();
    double width = view()->bounds().width();
    double tx = pan_->translationIn(view().get()).x;
    bool showing = isShowing();
    switch (pan_->state()) {
    case State::began:
    case State::changed: {
        // Dragging left (tx < 0) uncovers the page after, on the right. At exactly 0 the side is
        // -1, so a page waiting on the right is dropped, and the test on tx below keeps a new one
        // from being asked for.
        double side = tx < 0 ? 1 : -1;
        if (pending_ && pendingSide_ != side) {
            // The finger turned back past the start: the page on the other side is no longer coming.
            if (showing) {
                // Both pages are partway through the change begun when the neighbour came in; each
                // is turned round and ended at once, since no slide follows.
                pending_->beginAppearanceTransition(false, false);
                pending_->endAppearanceTransition();
                current->beginAppearanceTransition(true, false);
                current->endAppearanceTransition();
            }
            detach(pending_);
            pending_.reset();
        }
        // A neighbour is asked for once and then kept while the drag stays on its side; a source
        // that gave none is asked again at the next move.
        if (!pending_ && tx != 0) {
            auto source = dataSource.lock();
            auto neighbour = !source    ? nullptr
                             : side > 0 ? source->pageViewControllerViewControllerAfter(*this, *current)
                                        : source->pageViewControllerViewControllerBefore(*this, *current);
            if (neighbour) {
                // Set before the page is attached, so a layout pass from here on leaves the
                // dragged frames alone.
                pending_ = neighbour;
                pendingSide_ = side;
                attach(neighbour, side);
                if (auto d = delegate.lock()) d->pageViewControllerWillTransitionTo(*this, {neighbour});
                if (showing) {
                    current->beginAppearanceTransition(false, true);
                    neighbour->beginAppearanceTransition(true, true);
                }
            }
        }
        Rect bounds = view()->bounds();
        // Without a page on that side the current one holds still.
        double shift = pending_ ? tx : 0;
        current->view()->setFrame({bounds.x() + shift, bounds.y(), width, bounds.height()});
        // At width 400 and tx = -100, the current page sits at -100 and the one on the right at
        // 300, edge to edge.
        if (pending_)
            pending_->view()->setFrame({bounds.x() + shift + pendingSide_ * width, bounds.y(), width, bounds.height()});
        break;
    }
    case State::ended:
    case State::cancelled: {
        if (!pending_) break;
        double v = pan_->velocityIn(view().get()).x;
        bool towardsPending = (pendingSide_ > 0 && v < 0) || (pendingSide_ < 0 && v > 0);
        // At width 400, a drag of -250 turns the page at any speed; one of -60 turns it at -500
        // points per second but falls back at +500. A cancelled drag always falls back.
        bool completed =
            pan_->state() == State::ended && (std::abs(tx) > width / 2 || (std::abs(v) > flickSpeed && towardsPending));
        auto incoming = pending_;
        // Left set, it would keep layout switched off after the slide and be taken for the
        // neighbour of the next drag.
        pending_.reset();
        // The drag announced the neighbour as appearing; falling back reverses both roles, and
        // finishTransition sends the matching ends.
        if (!completed && showing) {
            incoming->beginAppearanceTransition(false, true);
            current->beginAppearanceTransition(true, true);
        }
        auto weak = platform::weakSelf(this);
        finishTransition(current, incoming, completed, showing, pendingSide_,
                         [weak, current, completed](bool finished) {
                             auto self = std::static_pointer_cast<PageViewController>(weak.lock());
                             if (!self) return;
                             if (auto d = self->delegate.lock())
                                 d->pageViewControllerDidFinishAnimating(*self, finished, {current}, completed);
                         });
        break;
    }
    default: break;
    }
}

void PageViewController::finishTransition(const std::shared_ptr<ViewController>& outgoing,
                                          const std::shared_ptr<ViewController>& incoming, bool completed,
                                          bool appearance, double side, std::function<void(bool)> done) {
    transitioning_ = true;
    Rect bounds = view()->bounds();
    double width = bounds.width();
    auto weak = platform::weakSelf(this);
    View::animate(
        transitionDuration,
        [&] {
            // At width 400 with side 1, a completed turn moves the incoming page to 0 and the
            // outgoing one to -400; otherwise they return to 400 and 0.
            double incomingX = completed ? 0 : side * width;
            double outgoingX = completed ? -side * width : 0;
            incoming->view()->setFrame({bounds.x() + incomingX, bounds.y(), width, bounds.height()});
            outgoing->view()->setFrame({bounds.x() + outgoingX, bounds.y(), width, bounds.height()});
        },
        [weak, outgoing, incoming, completed, appearance, done](bool finished) {
            auto self = std::static_pointer_cast<PageViewController>(weak.lock());
            // If the controller is gone by now, the pages are left as they are and done is not
            // called.
            if (!self) return;
            auto stays = completed ? incoming : outgoing;
            auto leaves = completed ? outgoing : incoming;
            self->detach(leaves);
            self->pages_ = {stays};
            // Cleared, with pages_ already updated, before anything outside is called, so done may
            // start the next page change.
            self->transitioning_ = false;
            if (appearance) {
                leaves->endAppearanceTransition();
                stays->endAppearanceTransition();
            }
            if (done) done(finished);
        });
}

}  // namespace ui
