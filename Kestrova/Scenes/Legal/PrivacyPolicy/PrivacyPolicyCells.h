#pragma once
// The sign-up privacy-policy page's three rows: the greeting with the agreement sentence and its two links (the
// terms open the terms screen, the privacy policy scrolls to the full document), the policy in brief from the
// app package, and the full policy once downloaded. Each row is as tall as its text. Main thread only.

#include <memory>

#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Text/TextView.h"

class PrivacyPolicyHeaderCellDelegate {
public:
    virtual ~PrivacyPolicyHeaderCellDelegate() = default;
    virtual void scrollToDetailPrivacyPolicy() = 0;
    virtual void navigateToTermsAndConditionsScene() = 0;
};

class PrivacyPolicyHeaderCell final : public ui::TableViewCell {
public:
    static std::shared_ptr<PrivacyPolicyHeaderCell> fromNib(const std::string& reuseIdentifier);
    explicit PrivacyPolicyHeaderCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> userNameLabel;
    std::shared_ptr<ui::Label> headerlabel;
    std::weak_ptr<PrivacyPolicyHeaderCellDelegate> delegate;

    void loadContents();
    void setAttributesForHeaderLabel();
    void setUpUserNameLabel();
    void addTapGestureForTopButton();
    void handleTapGesture(ui::GestureRecognizer& sender);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "PrivacyPolicyHeaderCell"; }

private:
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

class PrivacyPolicyTextCell : public ui::TableViewCell {
public:
    explicit PrivacyPolicyTextCell(std::string reuseIdentifier = {});
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;

private:
    std::shared_ptr<ui::TextView> textView_;
};

class PrivacyPolicyInBriefCell final : public PrivacyPolicyTextCell {
public:
    static std::shared_ptr<PrivacyPolicyInBriefCell> fromNib(const std::string& reuseIdentifier);
    using PrivacyPolicyTextCell::PrivacyPolicyTextCell;
    std::shared_ptr<ui::TextView> privacyPolicyBriefDescription() const { return textView(); }
    void loadContents();
    void loadTextFile();
    std::string className() const override { return "PrivacyPolicyInBriefCell"; }
};

class PrivacyPolicyPartTwoCell final : public PrivacyPolicyTextCell {
public:
    static std::shared_ptr<PrivacyPolicyPartTwoCell> fromNib(const std::string& reuseIdentifier);
    using PrivacyPolicyTextCell::PrivacyPolicyTextCell;
    std::shared_ptr<ui::TextView> privacyPolicyDescription() const { return textView(); }
    void loadContents(const ui::AttributedString& description);
    std::string className() const override { return "PrivacyPolicyPartTwoCell"; }
};
