#pragma once
// The first page of the breach-alert header: the breach's name in large white letters. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

class BreachTitleHeaderView final : public ui::View {
public:
    // The page as its layout file makes it.
    static std::shared_ptr<BreachTitleHeaderView> fromNib();
    explicit BreachTitleHeaderView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> breachName() const { return breachName_; }
    std::shared_ptr<ui::View> containerView() const { return containerView_; }

    void loadView(const std::string& breachTitle);

    void layoutSubviews() override;
    std::string className() const override { return "BreachTitleHeaderView"; }

private:
    void loadNib();
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Label> breachName_;
};
