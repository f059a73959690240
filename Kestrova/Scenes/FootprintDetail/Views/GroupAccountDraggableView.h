#pragma once
// The strip below the account-list panel's title bar that the user drags or taps to open and close the list. It
// only recognises the gestures and hands them to its swipe delegate (the panel), which moves everything; it
// shows the pull indicator centred in itself. Main thread.

#include <memory>

#include "Kestrova/Scenes/FootprintDetail/Views/PullView.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/View.h"

class DetailViewSwipableDelegate {
public:
    virtual ~DetailViewSwipableDelegate() = default;
    // A pan on the handle changed state.
    virtual void dragInfoView(ui::PanGestureRecognizer& recognizer) = 0;
    virtual void tapInfoView() = 0;
};

class GroupAccountDraggableView : public ui::View {
public:
    static std::shared_ptr<GroupAccountDraggableView> create(const ui::Rect& frame = {});
    explicit GroupAccountDraggableView(const ui::Rect& frame = {});

    std::weak_ptr<DetailViewSwipableDelegate> swipeDelegate;

    const std::shared_ptr<PullView>& animatedLineView();
    const std::shared_ptr<ui::PanGestureRecognizer>& panGestureRecognizer();
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGestureRecognizer();
    // The height constraint set up with the handle, for whoever places it.
    const std::shared_ptr<ui::LayoutConstraint>& heightConstraint() const { return heightConstraint_; }
    void setHeightConstraint(std::shared_ptr<ui::LayoutConstraint> constraint) {
        heightConstraint_ = std::move(constraint);
    }

    virtual void setup();
    void didPan(ui::PanGestureRecognizer& recognizer);
    void didTap();

    std::string className() const override { return "GroupAccountDraggableView"; }

    static constexpr double pullViewWidth = 42;

private:
    std::shared_ptr<PullView> animatedLineView_;
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGestureRecognizer_;
    std::shared_ptr<ui::LayoutConstraint> heightConstraint_;
};
