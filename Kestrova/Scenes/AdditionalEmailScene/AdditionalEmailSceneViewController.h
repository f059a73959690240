#pragma once
// The add-e-mail form: one address field with its header, separator and inline error row, a close button, and
// the accessory bar's main button ("Next"). While the user types it keeps the field's colours in step with its
// state, filters keystrokes with the shared e-mail filter, and warns at once when the address (trimmed, in any
// letter case) is already one of the user's connected mailboxes. The main button hands the lower-cased address
// to the interactor. Must sit on a navigation stack. Reports nothing to analytics. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailSceneInteractor.h"
#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailScenePresenter.h"
#include "Kestrova/Scenes/AdditionalEmailScene/AdditionalEmailSceneRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Navigation/ViewController.h"

class AdditionalEmailSceneViewController : public ui::ViewController,
                                           public AdditionalEmailSceneDisplayLogic,
                                           public CustomInputAccessoryViewDelegate,
                                           public ui::TextFieldDelegate {
public:
    static std::shared_ptr<AdditionalEmailSceneViewController> getInstance();
    static std::shared_ptr<AdditionalEmailSceneViewController> create();

    std::shared_ptr<AdditionalEmailSceneBusinessLogic> interactor;
    std::shared_ptr<AdditionalEmailSceneRoutingLogic> router;
    // The user's connected mailboxes, read once when the view loads, for the duplicate check.
    std::optional<std::vector<std::shared_ptr<EmailAccountsResponseModel>>> emailAccountArray;

    std::shared_ptr<ui::Label> screenTitleLabel;
    std::shared_ptr<ui::TextField> emailTextField;
    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::Label> errorMessageLabel;
    std::shared_ptr<ui::ImageView> errorMessageIcon;
    std::shared_ptr<ui::ImageView> separatorImageView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void textFieldDidChange();
    void closeViewButtonTapped();

    void setupContainerView();
    void showErrorLabel();
    void hideErrorLabel();
    void showPlaceholder(ui::TextField& field);
    void showRedHeader();
    void makeHeaderAndSeparatorBlueOnActiveTextField();
    void makeHeaderAndSeparatorWhiteOnCompletedTextField();

    void displayInlineEmailError(const std::string& message) override;
    void displayNoInternetConnection(const std::string& message) override;
    void displayUnsupportedEmail() override;
    void dispalySignupSyncInboxScene() override;

    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;

    std::string className() const override { return "AdditionalEmailSceneViewController"; }

protected:
    AdditionalEmailSceneViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    // Switches the accessory bar's main button; nothing without a bar.
    void enableMainButton(bool enabled);
    void colorHeader(const ui::Color& color);
};
