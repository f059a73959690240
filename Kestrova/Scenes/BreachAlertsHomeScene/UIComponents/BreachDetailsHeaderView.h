#pragma once
// The second page of the breach-alert header: when the breach happened, when it was verified and how many accounts
// it touched, each under a fixed heading. The values are shown exactly as given. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

class BreachDetailsHeaderView final : public ui::View {
public:
    static std::shared_ptr<BreachDetailsHeaderView> fromNib();
    explicit BreachDetailsHeaderView(const ui::Rect& frame = {});

    std::shared_ptr<ui::View> containerView() const { return containerView_; }
    std::shared_ptr<ui::Label> breachedLabel() const { return breachedLabel_; }
    std::shared_ptr<ui::Label> breachedDateLabel() const { return breachedDateLabel_; }
    std::shared_ptr<ui::Label> verifiedSubHeadingLabel() const { return verifiedSubHeadingLabel_; }
    std::shared_ptr<ui::Label> verifiedDateLabel() const { return verifiedDateLabel_; }
    std::shared_ptr<ui::Label> impactedAccountsHeadingLabel() const { return impactedAccountsHeadingLabel_; }
    std::shared_ptr<ui::Label> impactedAccountsCountLabel() const { return impactedAccountsCountLabel_; }

    void loadContents(const std::string& breachedDate, const std::string& verifiedDate,
                      const std::string& impactedAccountsCount);

    void layoutSubviews() override;
    std::string className() const override { return "BreachDetailsHeaderView"; }

private:
    void loadNib();
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Label> breachedLabel_;
    std::shared_ptr<ui::Label> breachedDateLabel_;
    std::shared_ptr<ui::Label> verifiedSubHeadingLabel_;
    std::shared_ptr<ui::Label> verifiedDateLabel_;
    std::shared_ptr<ui::Label> impactedAccountsHeadingLabel_;
    std::shared_ptr<ui::Label> impactedAccountsCountLabel_;
};
