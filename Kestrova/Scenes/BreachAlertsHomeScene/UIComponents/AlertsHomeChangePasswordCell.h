#pragma once
// The breach-alert page's invitation to change the password on the breached site: a sentence whose last words are a
// link. A tap on the link hands the delegate the site's secure address, made from the breach's domain; a tap
// elsewhere on the sentence, a breach without a usable domain or a missing delegate does nothing. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class AlertsHomeChangePasswordCellDelegate {
public:
    virtual ~AlertsHomeChangePasswordCellDelegate() = default;
    virtual void changePasswordButtonTapped(const std::string& url) = 0;
};

class AlertsHomeChangePasswordCell final : public ui::TableViewCell {
public:
    static std::shared_ptr<AlertsHomeChangePasswordCell> fromNib(const std::string& reuseIdentifier);
    explicit AlertsHomeChangePasswordCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> alertCellLabel() const { return alertCellLabel_; }
    std::shared_ptr<ui::Label> changePasswordLabel() const { return changePasswordLabel_; }
    std::weak_ptr<AlertsHomeChangePasswordCellDelegate> delegate;
    // The address the link opens; none while the breach has no usable domain.
    std::optional<std::string> url;

    // Reads the account store's selected breach.
    void loadContents();
    void setAttributesForChangePasswordButton();
    void addTapGestureForChangePasswordLabel();
    void handleTapGesture(ui::GestureRecognizer& sender);
    void changePasswordLabelTapped();

    // The secure address of a breached site's domain: "https://" and the domain, only when the domain is a bare
    // host name (letters, digits and hyphens in dot-separated labels); nothing for anything else.
    static std::optional<std::string> changePasswordAddress(const std::optional<std::string>& domain);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "AlertsHomeChangePasswordCell"; }

private:
    void loadNib();
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Label> alertCellLabel_;
    std::shared_ptr<ui::Label> changePasswordLabel_;
};
