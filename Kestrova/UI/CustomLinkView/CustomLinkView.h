#pragma once
// A full-width row of link text, optionally with an icon at its right, that reports a tap to its delegate. Its
// look comes from its layout; the initializer sizes the row, fills text and icon and switches the layout between
// the row with an icon and the row without. Configured once. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/View.h"

class CustomLinkView;

class CustomLinkDelegate {
public:
    virtual ~CustomLinkDelegate() = default;
    virtual void customLinkTapped(CustomLinkView& view) = 0;
};

class CustomLinkView final : public ui::View {
public:
    // A row as wide as the screen: 44 points high with the icon, 70 without.
    static std::shared_ptr<CustomLinkView> create(std::shared_ptr<CustomLinkDelegate> delegate, const std::string& text,
                                                  bool showIcon, std::shared_ptr<ui::Image> icon = nullptr);
    // As an interface file makes it: laid out, with no delegate.
    static std::shared_ptr<CustomLinkView> fromArchive(const ui::Rect& frame);
    explicit CustomLinkView(const ui::Rect& frame = {});

    // Held strongly for the view's lifetime; it may be any object that adopts the interface.
    std::shared_ptr<CustomLinkDelegate> delegate;

    std::shared_ptr<ui::LayoutConstraint> labelToImage() const { return labelToImage_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> labelToRightEdge() const { return labelToRightEdge_.lock(); }

    // The tap of the layout's tappable element.
    void customLinkTapped(ui::View& sender);

    std::string className() const override { return "CustomLinkView"; }

private:
    void setupView();
    std::weak_ptr<ui::Label> label_;
    std::weak_ptr<ui::ImageView> imageView_;
    std::weak_ptr<ui::LayoutConstraint> labelToImage_;
    std::weak_ptr<ui::LayoutConstraint> labelToRightEdge_;
};
