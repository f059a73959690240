#pragma once
// Takes the password of a Yahoo or AOL mailbox: the provider's name and logo, the mailbox address and a masked
// field with a floating header, a coloured line under it and a button that shows the password while it is
// held. The keyboard bar's Next, enabled while the field holds text, keeps the password exactly as typed in
// the session's record of the mailbox (the user's own while signing up, otherwise the one being added), for
// the scan request alone, and opens the access instructions. The password is never trimmed, logged or stored
// anywhere else. No analytics. Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/Scenes/IMAPLoginScene/IMAPLoginInteractor.h"
#include "Kestrova/Scenes/IMAPLoginScene/IMAPLoginRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

class IMAPLoginViewController : public ui::ViewController,
                                public IMAPLoginDisplayLogic,
                                public CustomInputAccessoryViewDelegate,
                                public ui::TextFieldDelegate {
public:
    static std::shared_ptr<IMAPLoginViewController> getInstance();
    static std::shared_ptr<IMAPLoginViewController> create();

    // How long after a keystroke the field's state is looked at again.
    static constexpr double refocusDelay = 0.1;
    // How far the content moves up on 4-inch screens while the field is edited.
    static constexpr double shiftOnSmallScreens = 80;

    std::shared_ptr<IMAPLoginBusinessLogic> interactor;
    std::shared_ptr<IMAPLoginRouter> router;

    std::shared_ptr<ui::Label> imapNameLabel;
    std::shared_ptr<ui::ImageView> imapIconImageView;
    std::shared_ptr<ui::Label> imapEmailLabel;
    std::shared_ptr<ui::Label> passwordHeaderLabel;
    std::shared_ptr<ui::Button> showHidePasswordButton;
    std::shared_ptr<ui::View> passwordSeparatorLine;
    std::shared_ptr<ui::TextField> passwordTextField;
    std::shared_ptr<ui::Button> backButton;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backButtonTapped();
    void holdDownShowHidePasswordButton();
    void releaseShowHidePasswordButton();

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;

    void updateUIWithImapProvider();
    void initialPasswordField();
    void focusedPasswordField(std::optional<int> count);
    void editedPasswordField(ui::TextField& field);

    std::string className() const override { return "IMAPLoginViewController"; }

protected:
    IMAPLoginViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    void setBottomButtonEnabled(bool enabled);
    void shiftUp();
    void shiftDown();
    void refocusLater();

    double shift_ = 0;
};
