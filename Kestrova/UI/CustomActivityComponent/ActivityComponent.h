#pragma once
// One entry of the activity feed as a reusable view: a type icon, a date, a title and a description on an inner
// panel. It only loads its layout and exposes its parts; the rows that embed it fill them. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

class ActivityComponent final : public ui::View {
public:
    static std::shared_ptr<ActivityComponent> create(const ui::Rect& frame = {});
    explicit ActivityComponent(const ui::Rect& frame = {});

    const std::shared_ptr<ui::View>& componentView() const { return componentView_; }
    std::shared_ptr<ui::View> innerComponentView() const { return innerComponentView_.lock(); }
    std::shared_ptr<ui::Label> dateLabel() const { return dateLabel_.lock(); }
    std::shared_ptr<ui::ImageView> typeIconImage() const { return typeIconImage_.lock(); }
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::Label> descriptionLabel() const { return descriptionLabel_.lock(); }

    void layoutSubviews() override;
    // As tall as the panel's icon or its three lines of text at that width, whichever is taller.
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "ActivityComponent"; }

private:
    void viewSetup();
    void loadNib();
    std::shared_ptr<ui::View> componentView_;
    std::weak_ptr<ui::View> innerComponentView_;
    std::weak_ptr<ui::Label> dateLabel_;
    std::weak_ptr<ui::ImageView> typeIconImage_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::Label> descriptionLabel_;
};
