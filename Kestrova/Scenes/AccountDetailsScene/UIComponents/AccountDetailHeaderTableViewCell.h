#pragma once
// The plain section-title row of an account's page (above the privacy summary and above the questions on what
// the user can do). The screen sets the title's text. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class AccountDetailHeaderTableViewCell final : public ui::TableViewCell {
public:
    explicit AccountDetailHeaderTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> titleLabel;

    void layoutSubviews() override;
    std::string className() const override { return "AccountDetailHeaderTableViewCell"; }
};
