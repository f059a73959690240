#pragma once
// The resend scene's only row: a titled phone-number field with a coloured underline and an inline error below.
// It takes digits only, lays them out as "XXX-XXX-XXXX" (at most 12 characters), rejects a number that starts
// with 0 or 1, and tells its delegate whether the number is complete, incomplete or rejected. Each accepted
// keystroke is checked a tenth of a second later. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Text/TextField.h"

class ResendCodeTableViewCellDelegate {
public:
    virtual ~ResendCodeTableViewCellDelegate() = default;
    // Reconfigure the row; the cell passes true only, after a rejected number.
    virtual void refreshCell(bool isErrorPresent) = 0;
    virtual void enableBottomButton() = 0;
    virtual void disableBottomButton() = 0;
};

class ResendCodeTableViewCell : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    // Tall enough for the title, the field, its underline and, while shown, the error: a row any shorter would
    // leave the field outside it, out of reach of a tap.
    ui::Size sizeThatFits(ui::Size size) const override;
    static std::shared_ptr<ResendCodeTableViewCell> create();
    explicit ResendCodeTableViewCell(const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> titleCellLabel;
    std::shared_ptr<ui::TextField> phoneNumberTextField;
    std::shared_ptr<ui::View> separatorLine;
    std::shared_ptr<ui::StackView> errorStackView;
    std::shared_ptr<ui::Label> errorLabel;
    std::weak_ptr<ResendCodeTableViewCellDelegate> cellDelegate;

    static constexpr std::size_t completeLength = 12;
    static constexpr double checkDelay = 0.1;
    static constexpr double errorAnimationDuration = 0.3;

    void loadContents(bool isError);
    void showErrorLabel();
    void hideErrorLabel();
    bool isValidPhoneNumber();
    void updateUIState();
    void displayError(const std::string& message, const std::string& title);
    void enableBottomButton();
    void disableBottomButton();

    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    std::string className() const override { return "ResendCodeTableViewCell"; }

protected:
    void didMoveToWindow() override;

private:
    void build();
    void delayedCheck();
    bool focusWhenShown_ = false;
};
