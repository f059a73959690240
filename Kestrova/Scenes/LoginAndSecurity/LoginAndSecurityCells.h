#pragma once
// The rows of the profile-and-login screen. `LoginAndSecurityInfoCell` is a block of two labelled values under a
// header, with an inline error line and a change-password button; the screen uses it for the editable first and
// last name and for the read-only user name and masked password. While the names are edited it checks every
// keystroke, marks a blank name in red with its inline error, and tells the screen whether saving is allowed.
// `ContactEmailTableViewCell` shows one contact value with an icon and a caption. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Object.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Text/TextField.h"

class LoginAndSecurityInfoCellDelegate {
public:
    virtual ~LoginAndSecurityInfoCellDelegate() = default;
    virtual void enableSaveButton() = 0;
    virtual void disableSaveButton() = 0;
    virtual void changePasswordButtonTapped() = 0;
};

class LoginAndSecurityInfoCell final : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    static ui::Color valueTextColor() { return ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1); }
    static ui::Color focusColor() { return ui::Color::rgba(36 / 255.0, 79 / 255.0, 247 / 255.0, 1); }
    static ui::Color errorColor() { return ui::Color::rgba(218 / 255.0, 38 / 255.0, 81 / 255.0, 1); }
    static ui::Color idleColor() { return ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 1); }
    static constexpr double showErrorConstraint = 36.0;
    static constexpr double hideErrorConstraint = 16.5;
    // Seconds after a keystroke before both names are checked again.
    static constexpr double recheckDelay = 0.1;

    static std::shared_ptr<LoginAndSecurityInfoCell> fromNib(const std::string& reuseIdentifier);
    explicit LoginAndSecurityInfoCell(std::string reuseIdentifier = {});

    // Outlets.
    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::ImageView> firstIconImage;
    std::shared_ptr<ui::Label> firstTitleLabel;
    std::shared_ptr<ui::TextField> firstInfoTextField;
    std::shared_ptr<ui::View> firstLine;
    std::shared_ptr<ui::ImageView> secondIconImage;
    std::shared_ptr<ui::Label> secondTitleLabel;
    std::shared_ptr<ui::TextField> secondInfoTextField;
    std::shared_ptr<ui::View> secondLine;
    std::shared_ptr<ui::Button> changePasswordButton;
    std::shared_ptr<ui::ImageView> errorIcon;
    std::shared_ptr<ui::Label> errorMessageLabel;
    // Room between the two values: the inline error shows in it.
    double errorConstraint = hideErrorConstraint;
    // Room under the second value (the change-password button sits in it on the login row).
    double secondIconImageBottomConstraint = 55;

    std::weak_ptr<LoginAndSecurityInfoCellDelegate> delegate;

    void loadContents(const std::string& firstLabelData, const std::string& secondLabelData);
    bool isFirstNameValid() const;
    bool isLastNameValid() const;
    void firstTextFieldState(const ui::Color& color);
    void secondTextFieldState(const ui::Color& color);
    void showErrorMessage(bool show);
    void changePasswordButtonTapped();

    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "LoginAndSecurityInfoCell"; }

private:
    void loadNib();
    bool namesValid() const { return isFirstNameValid() && isLastNameValid(); }
    void recheckNames();
};

class ContactEmailTableViewCell final : public ui::TableViewCell {
public:
    static ui::Color captionColor() { return ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.700503); }
    static ui::Color contactValueColor() { return ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.7); }

    static std::shared_ptr<ContactEmailTableViewCell> fromNib(const std::string& reuseIdentifier);
    explicit ContactEmailTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::ImageView> contactImageIcon;
    std::shared_ptr<ui::Label> contactTitleLabel;
    std::shared_ptr<ui::Label> contactEmailLabel;

    // An absent value leaves the value label as it was.
    void loadContents(const std::shared_ptr<ui::Image>& image, const std::string& headerLabel,
                      const std::optional<std::string>& titleLabel);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override { return {size.width, 76}; }
    std::string className() const override { return "ContactEmailTableViewCell"; }
};
