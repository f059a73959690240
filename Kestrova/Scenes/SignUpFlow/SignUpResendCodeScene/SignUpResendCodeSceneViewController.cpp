/*
 * Builds the screen in code, fills its single table row and carries the number from that row into
 * the sign-up record. loadView creates the header and the table, viewDidLoad makes this object the
 * table's data source and delegate, and tableViewCellForRowAt hands out the row and keeps it in
 * resendCodeCell, through which later steps read the number and show errors. The cell switches
 * Next on and off through enableBottomButton and disableBottomButton. A tap on Next reaches
 * bottomButtonTapped, which stores the number before it calls the interactor; the outcome comes
 * back through the display methods.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeSceneViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"

std::shared_ptr<SignUpResendCodeSceneViewController> SignUpResendCodeSceneViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_RESEND_CODE_STORYBOARD_ID)
        ->instantiate<SignUpResendCodeSceneViewController>(SIGNUP_RESEND_CODE_VC_ID);
}

std::shared_ptr<SignUpResendCodeSceneViewController> SignUpResendCodeSceneViewController::create() {
    return platform::Factory::make<SignUpResendCodeSceneViewController>();
}

void SignUpResendCodeSceneViewController::setup() {
    screen::wire<SignUpResendCodeSceneInteractor, SignUpResendCodeScenePresenter, SignUpResendCodeSceneRouter>(*this);
}

void SignUpResendCodeSceneViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    setView(root);
    setBlueGradient(*root);
    screenHeader = ui::Label::create();
    screenHeader->setAccessibilityIdentifier("ResendCodeHeader");
    screenHeader->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(screenHeader);
    resendCodeTableView = ui::TableView::create();
    resendCodeTableView->setAccessibilityIdentifier("ResendCodeTable");
    resendCodeTableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    resendCodeTableView->setBackgroundColor(ui::Color::clearColor());
    // The factory goes through create(), since a cell made by its constructor alone has no
    // subviews yet. The id must match the one dequeued in tableViewCellForRowAt.
    resendCodeTableView->registerCell(SIGNUP_RESEND_CODE_CELL_ID, [] { return ResendCodeTableViewCell::create(); });
    root->addSubview(resendCodeTableView);
    signupviews::activate({
        screenHeader->topAnchor().constraintEqualTo(root->topAnchor(), 96),
        screenHeader->leadingAnchor().constraintEqualTo(root->leadingAnchor(), signupviews::margin),
        resendCodeTableView->topAnchor().constraintEqualTo(screenHeader->bottomAnchor(), 16),
        resendCodeTableView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        resendCodeTableView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        resendCodeTableView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
    });
}

void SignUpResendCodeSceneViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setStyleAndText(*screenHeader, ::Appearance::Style::corvaneSubhead,
                    localizedString("QK_SignUp_ResendCode_Header", "RESEND"), 2.8, ui::Color::whiteColor());
    hideKeyboard(*this);
    if (navigationController()) navigationItem().setTitle("");
    // shared_from_this needs an owning shared_ptr, so the screen has to come from create() or
    // getInstance(). The data source and delegate are set before the reload, which asks them for
    // the row.
    auto self = std::static_pointer_cast<SignUpResendCodeSceneViewController>(shared_from_this());
    resendCodeTableView->setDelegate(self);
    resendCodeTableView->dataSource = self;
    resendCodeTableView->reloadData();
}

void SignUpResendCodeSceneViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setupContainerView();
}

void SignUpResendCodeSceneViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Undoes the secure entry that viewWillDisappear leaves on the field; without this the digits
    // would stay masked when the user comes back to the screen.
    if (resendCodeCell) resendCodeCell->phoneNumberTextField->setSecureTextEntry(false);
}

void SignUpResendCodeSceneViewController::viewWillDisappear(bool animated) {
    // Empties the field as the screen leaves. The sign-up record is not touched, so a number
    // stored by bottomButtonTapped outlives the field's text.
    if (resendCodeCell && resendCodeCell->phoneNumberTextField) resendCodeCell->phoneNumberTextField->clearAndSecure();
    ui::ViewController::viewWillDisappear(animated);
}

void SignUpResendCodeSceneViewController::setupContainerView() { disableBottomButton(); }

void SignUpResendCodeSceneViewController::enableBottomButton() {
    if (auto bar = customInputAccessoryView(*this)) bar->setEnableBottomButton(true);
}

void SignUpResendCodeSceneViewController::disableBottomButton() {
    if (auto bar = customInputAccessoryView(*this)) bar->setEnableBottomButton(false);
}

CustomInputAccessoryView::InputAccessoryAttributes
SignUpResendCodeSceneViewController::createInputAccessoryAttributes() {
    CustomInputAccessoryView::InputAccessoryAttributes attributes(std::nullopt,
                                                                  ui::AttributedString(localizedString("QK_Next")));
    attributes.theme = CustomInputAccessoryView::Theme::dark;
    attributes.enableBottomButton = false;
    return attributes;
}

std::shared_ptr<ui::TableViewCell> SignUpResendCodeSceneViewController::tableViewCellForRowAt(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ResendCodeTableViewCell>(
        resendCodeTableView->dequeueReusableCell(SIGNUP_RESEND_CODE_CELL_ID, indexPath));
    // A cell of another type yields a plain empty row, and resendCodeCell keeps the value it had.
    if (!cell) return ui::TableViewCell::create();
    cell->loadContents(isValidationError);
    // The cell keeps this pointer weakly while the screen holds the cell strongly, so the two do
    // not keep each other alive.
    cell->cellDelegate = std::static_pointer_cast<SignUpResendCodeSceneViewController>(shared_from_this());
    resendCodeCell = cell;
    return cell;
}

void SignUpResendCodeSceneViewController::refreshCell(bool isErrorPresent) {
    // Stored before the reload because tableViewCellForRowAt passes the flag to loadContents,
    // which picks the error or the normal state from it.
    isValidationError = isErrorPresent;
    resendCodeTableView->reloadData();
}

// Does nothing without a row, a text or a sign-up record. The number's length is not tested here:
// the cell enables Next once the text has 12 characters.
void SignUpResendCodeSceneViewController::bottomButtonTapped() {
    if (!resendCodeCell) return;
    const auto& text = resendCodeCell->phoneNumberTextField->text();
    if (text.empty()) return;
    if (!KestrovaManager::registrationWSModel()) return;
    // The number is stored as the field shows it, dashes included, for example "212-555-0123".
    // resendCode() is given no number, so the record has to be written before the call.
    KestrovaManager::registrationWSModel()->mobileNumber = text;
    if (interactor) interactor->resendCode();
}

void SignUpResendCodeSceneViewController::displayNewVerificationCode() {
    if (router) router->navigateToPreviousScene();
}

void SignUpResendCodeSceneViewController::displayPopUpError(const std::string& message) {
    present(createErrorAlert(message), true);
}

void SignUpResendCodeSceneViewController::displayError(const std::string& message) {
    LoadingIndicator::hide();
    // The text goes into the cell's title argument with an empty message, so it forms the first
    // line of the error label.
    if (resendCodeCell) resendCodeCell->displayError("", message);
}
