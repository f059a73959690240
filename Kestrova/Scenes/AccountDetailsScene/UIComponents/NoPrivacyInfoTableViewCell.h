#pragma once
// Stands in for the privacy summary of an account with no known privacy policy: a title and a description.
// Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class AccountDetailDisplayModel;

class NoPrivacyInfoTableViewCell final : public ui::TableViewCell {
public:
    explicit NoPrivacyInfoTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> descriptionLabel;

    void setUp(const AccountDetailDisplayModel& displayModel);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "NoPrivacyInfoTableViewCell"; }
};
