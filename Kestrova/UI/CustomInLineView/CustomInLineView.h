#pragma once
// The reusable body of a list row: a title, an optional subtitle under it, an optional leading image, a small
// corner badge, a right arrow and an ellipsis button whose taps go to a delegate. The view watches its own title,
// subtitle and image: each assignment switches between three bottom rules (the row ends under the title, under
// the subtitle, or at its default bottom), shows the parts that now have content, moves the title right of an
// image, and resizes the view to its content. Not a table cell: the rows embed it. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/View.h"

class CustomInLineViewDelegate {
public:
    virtual ~CustomInLineViewDelegate() = default;
    // The sender is the ellipsis button, passed on unchanged.
    virtual void onTapEllipsisButton(ui::View& sender) = 0;
};

class CustomInLineView final : public ui::View {
public:
    static std::shared_ptr<CustomInLineView> create(const ui::Rect& frame = {});
    explicit CustomInLineView(const ui::Rect& frame = {});
    ~CustomInLineView() override;

    // Held weakly: the row that embeds the view is usually its delegate.
    std::weak_ptr<CustomInLineViewDelegate> customViewDelegate;

    const std::string nibName = "CustomInLineView";
    const std::string textKeyPath = "text";
    const std::string imageKeyPath = "image";

    // Lays the view out now and gives the height its content needs.
    double contentHeight();

    // Callers put text and images on these; each assignment of a label's text or the image is a change that the
    // view reacts to.
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::Label> subtitleLabel() const { return subtitleLabel_.lock(); }
    std::shared_ptr<ui::ImageView> imageView() const { return imageView_.lock(); }
    std::shared_ptr<ui::ImageView> cornerBadge() const { return cornerBadge_.lock(); }
    std::shared_ptr<ui::ImageView> rightFatArrow() const { return rightFatArrow_.lock(); }
    std::shared_ptr<ui::Button> ellipsisButton() const { return ellipsisButton_.lock(); }
    const std::shared_ptr<ui::LayoutConstraint>& sizableBottonConstraint() const { return sizableBottonConstraint_; }

    // The three bottom rules, for reading their state.
    const std::shared_ptr<ui::LayoutConstraint>& sizableViewBottomConstraintToSubTitleLabel() const {
        return sizableViewBottomConstraintToSubTitleLabel_;
    }
    const std::shared_ptr<ui::LayoutConstraint>& sizableViewBottomConstraintToTitleLabel() const {
        return sizableViewBottomConstraintToTitleLabel_;
    }

    // Beside a shown image the title stands level with the image's middle, or just above it with a subtitle
    // under it, so the texts are centred on the icon; without an image it keeps its top inset. Runs after every
    // watched change; a caller that shows or hides the subtitle by hand calls it again.
    void updateTitlePlacement();

    void onTapEllipsisButton(ui::View& sender);
    // A watched value of `object` changed.
    void observeValue(const std::string& keyPath, const ui::View& object);

    std::string className() const override { return "CustomInLineView"; }

private:
    void commonInit();
    void loadNib();
    void addObserversToSubViews();

    std::shared_ptr<ui::View> contentView_;
    std::weak_ptr<ui::View> sizableView_;
    std::shared_ptr<ui::LayoutConstraint> sizableViewBottomConstraintToSubTitleLabel_;
    std::shared_ptr<ui::LayoutConstraint> titleViewLeadingConstraint_;
    std::shared_ptr<ui::LayoutConstraint> sizableViewBottomConstraintToTitleLabel_;
    std::shared_ptr<ui::LayoutConstraint> sizableBottonConstraint_;
    std::shared_ptr<ui::LayoutConstraint> titleTopConstraint_;
    std::shared_ptr<ui::LayoutConstraint> titleCentredOnImageConstraint_;
    std::shared_ptr<ui::LayoutConstraint> titleAboveImageCentreConstraint_;
    std::weak_ptr<ui::LayoutConstraint> titleLeadingImageTrailingConstraint_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::Label> subtitleLabel_;
    std::weak_ptr<ui::ImageView> imageView_;
    std::weak_ptr<ui::ImageView> cornerBadge_;
    std::weak_ptr<ui::ImageView> rightFatArrow_;
    std::weak_ptr<ui::Button> ellipsisButton_;
};
