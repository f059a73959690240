#pragma once
// The breach-alert page's last row for free users: an invitation to premium with a rounded button whose tap asks
// the delegate to show the premium tab (ignored without a delegate). Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class SubscribePremiumCellDelegate {
public:
    virtual ~SubscribePremiumCellDelegate() = default;
    virtual void tryPremiumButtonTapped() = 0;
};

class SubscribePremiumCell final : public ui::TableViewCell {
public:
    static std::shared_ptr<SubscribePremiumCell> fromNib(const std::string& reuseIdentifier);
    explicit SubscribePremiumCell(std::string reuseIdentifier = {});

    std::weak_ptr<SubscribePremiumCellDelegate> cellDelegate;
    std::shared_ptr<ui::Label> subscribePremiumDetailLabel() const { return subscribePremiumDetailLabel_; }
    std::shared_ptr<ui::Button> tryPremiumButtonLabel() const { return tryPremiumButtonLabel_; }

    void tryPremiumButtonPressed();

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "SubscribePremiumCell"; }

private:
    void awakeFromNib();
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Label> subscribePremiumDetailLabel_;
    std::shared_ptr<ui::Button> tryPremiumButtonLabel_;
};
