#pragma once
// One question of an account page's section on what the user can do; a tap on the row opens its topic.
// Main thread only.

#include <memory>
#include <string>

#include "Kestrova/UI/LearnMoreAction.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class AccountLearnMoreActionsCell final : public ui::TableViewCell {
public:
    explicit AccountLearnMoreActionsCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> moreActionsLabel;

    void setup(const std::string& text);
    // The action's localized title, unstyled.
    void loadContents(LearnMoreAction action);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "AccountLearnMoreActionsCell"; }

private:
    std::shared_ptr<ui::View> separator_;
    std::shared_ptr<ui::Label> chevron_;
};
