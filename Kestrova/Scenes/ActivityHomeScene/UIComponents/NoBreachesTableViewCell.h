#pragma once
// The activity feed's card for a clean record: a bordered box that names the watched address and a button about
// how breaches are found, whose tap goes to the delegate (ignored without one). Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class NoBreachesTableViewCellDelegate {
public:
    virtual ~NoBreachesTableViewCellDelegate() = default;
    virtual void learnBreachesButtonTap(ui::Button& sender) = 0;
};

class NoBreachesTableViewCell final : public ui::TableViewCell {
public:
    static std::shared_ptr<NoBreachesTableViewCell> fromNib(const std::string& reuseIdentifier);
    explicit NoBreachesTableViewCell(std::string reuseIdentifier = {});

    // Set again each time the feed configures the row.
    std::weak_ptr<NoBreachesTableViewCellDelegate> noBreachCellDelegate;
    std::shared_ptr<ui::View> containerView() const { return containerView_; }
    std::shared_ptr<ui::Label> descriptionLabel() const { return descriptionLabel_; }

    void loadContents(const std::string& email);
    // The button's action; the delegate is handed the button.
    void learnBreachesButtonTapped(ui::Control& sender);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "NoBreachesTableViewCell"; }

private:
    void loadNib();
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Label> descriptionLabel_;
    std::shared_ptr<ui::Button> learnButton_;
};
