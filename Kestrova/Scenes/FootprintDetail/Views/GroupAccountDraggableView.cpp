/*
 * Builds a drag handle with a centred pull indicator and forwards its two gestures. The indicator
 * and both recognizers are made on first use, so setup and outside callers share the same objects.
 * A pan or tap travels from its recognizer to didPan or didTap and on to the swipe delegate, and
 * is dropped when that delegate is gone.
 */
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountDraggableView.h"

#include "Kestrova/UI/Viz/FilterType.h"
#include "Platform/Core/BindWeak.h"

// setup runs here and not in the constructor: it is virtual, and it takes a weak reference to the
// view, which needs an owning shared_ptr to exist first.
std::shared_ptr<GroupAccountDraggableView> GroupAccountDraggableView::create(const ui::Rect& frame) {
    auto view = std::make_shared<GroupAccountDraggableView>(frame);
    view->setup();
    return view;
}

GroupAccountDraggableView::GroupAccountDraggableView(const ui::Rect& frame) : ui::View(frame) {}

const std::shared_ptr<PullView>& GroupAccountDraggableView::animatedLineView() {
    if (!animatedLineView_) {
        animatedLineView_ = PullView::create();
        animatedLineView_->setColor(FilterType::all().color().withAlphaComponent(0.5));
    }
    return animatedLineView_;
}

const std::shared_ptr<ui::PanGestureRecognizer>& GroupAccountDraggableView::panGestureRecognizer() {
    if (!panGestureRecognizer_) {
        panGestureRecognizer_ = ui::PanGestureRecognizer::create();
        panGestureRecognizer_->minimumNumberOfTouches = 1;
        panGestureRecognizer_->maximumNumberOfTouches = 1;
    }
    return panGestureRecognizer_;
}

const std::shared_ptr<ui::TapGestureRecognizer>& GroupAccountDraggableView::tapGestureRecognizer() {
    if (!tapGestureRecognizer_) {
        tapGestureRecognizer_ = ui::TapGestureRecognizer::create();
        tapGestureRecognizer_->numberOfTapsRequired = 1;
        tapGestureRecognizer_->numberOfTouchesRequired = 1;
    }
    return tapGestureRecognizer_;
}

void GroupAccountDraggableView::setup() {
    setBackgroundColor(ui::Color::blackColor().withAlphaComponent(0.3));
    setAccessibilityIdentifier("footprintDetailHandle");
    const auto& line = animatedLineView();
    line->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(line);
    // The indicator must already be a subview, since these constraints tie it to the handle. It is
    // half as high as the handle, so a 40-point handle gives a 20-point indicator.
    ui::LayoutConstraint::activate({line->heightAnchor().constraintEqualToMultiplier(heightAnchor(), 0.5),
                                    line->widthAnchor().constraintEqualToConstant(pullViewWidth),
                                    line->centerXAnchor().constraintEqualTo(centerXAnchor()),
                                    line->centerYAnchor().constraintEqualTo(centerYAnchor())});
    const auto& pan = panGestureRecognizer();
    const auto& tap = tapGestureRecognizer();
    // A single tap never starts a drag.
    pan->requireToFail(tap);
    // The view owns the recognizer, which keeps this action; a strong reference here would close a
    // cycle and keep the view alive. The cast below holds because the action is added to the pan
    // recognizer alone.
    auto weak = platform::weakSelf<GroupAccountDraggableView>(this);
    pan->addAction([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->didPan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    tap->addAction(platform::bindWeak(this, &GroupAccountDraggableView::didTap));
    addGestureRecognizer(pan);
    addGestureRecognizer(tap);
}

void GroupAccountDraggableView::didPan(ui::PanGestureRecognizer& recognizer) {
    if (auto delegate = swipeDelegate.lock()) delegate->dragInfoView(recognizer);
}

void GroupAccountDraggableView::didTap() {
    if (auto delegate = swipeDelegate.lock()) delegate->tapInfoView();
}
