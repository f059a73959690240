#pragma once
// The breach-alert page's last row for premium users: the call-a-specialist card, whose call button asks the
// delegate to call the support line (ignored without a delegate). Configured once, when the cell is made.
// Main thread only.

#include <memory>
#include <string>

#include "Kestrova/UI/CustomCallSpecialistComponent/PremiumCallSpecialistView.h"
#include "Platform/UI/Lists/TableView.h"

class AlertsPremiumCallCellDelegate {
public:
    virtual ~AlertsPremiumCallCellDelegate() = default;
    virtual void callFraudSpecialist() = 0;
};

class AlertsPremiumCallCell final : public ui::TableViewCell, public PremiumCallSpecialistViewDelegate {
public:
    static std::shared_ptr<AlertsPremiumCallCell> fromNib(const std::string& reuseIdentifier);
    explicit AlertsPremiumCallCell(std::string reuseIdentifier = {});

    std::weak_ptr<AlertsPremiumCallCellDelegate> delegate;
    std::shared_ptr<ui::View> customView() const { return customView_; }
    const std::shared_ptr<PremiumCallSpecialistView>& premiumCallSpecialistView() const {
        return premiumCallSpecialistView_;
    }

    void callButtonTapped() override;

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "AlertsPremiumCallCell"; }

private:
    void awakeFromNib();
    std::shared_ptr<ui::View> customView_;
    std::shared_ptr<PremiumCallSpecialistView> premiumCallSpecialistView_;
};
