#pragma once
// The card that offers premium users a call to a fraud specialist: a small grey upper-case header, a description
// and a call button titled with the specialist's number. A tap goes to the delegate; the card never dials itself.
// Set up once, at creation. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

class PremiumCallSpecialistViewDelegate {
public:
    virtual ~PremiumCallSpecialistViewDelegate() = default;
    virtual void callButtonTapped() = 0;
};

class PremiumCallSpecialistView final : public ui::View {
public:
    static std::shared_ptr<PremiumCallSpecialistView> create(const ui::Rect& frame = {});
    explicit PremiumCallSpecialistView(const ui::Rect& frame = {});

    // Held weakly: the row that embeds the card is its delegate.
    std::weak_ptr<PremiumCallSpecialistViewDelegate> delegate;

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    std::shared_ptr<ui::Label> premiumHeaderLabel() const { return premiumHeaderLabel_.lock(); }
    std::shared_ptr<ui::Label> descriptionLabel() const { return descriptionLabel_.lock(); }
    std::shared_ptr<ui::Button> callButton() const { return callButton_.lock(); }

    void callButtonTapped(ui::Control& sender);

    void layoutSubviews() override;
    // As tall as its header, description and button need at that width.
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "PremiumCallSpecialistView"; }

private:
    void viewSetup();
    void loadNib();
    std::shared_ptr<ui::View> contentView_;
    std::weak_ptr<ui::Label> premiumHeaderLabel_;
    std::weak_ptr<ui::Label> descriptionLabel_;
    std::weak_ptr<ui::Button> callButton_;
};
