/*
 * Lists two mail providers and starts the sign-in for the one tapped. A tap first resets the
 * session's mailbox and records the provider, then has the interactor choose its handler and sign
 * in over this screen. The outcome returns through the two display methods: success registers the
 * address as being scanned and goes back, failure stays here. The row order is shared knowledge
 * between the cell texts and the tap handler, with row 0 as Google in both.
 */
#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/NavigationTitleExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/SettingsIcons.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
constexpr double rowInset = 24;
ui::Color rowTextColor() { return ui::Color::rgba(0.2901961, 0.2901961, 0.2901961, 1); }
}  // namespace

AddNewEmailTableViewCell::AddNewEmailTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), emailProviderName_(ui::Label::create()) {
    // The chosen row stays marked while its provider's sign-in shows, until the screen appears again.
    selectionStyle = SelectionStyle::gray;
    emailProviderName_->setFont(ui::Font::systemFont(17));
    emailProviderName_->setTextColor(rowTextColor());
    contentView()->addSubview(emailProviderName_);
    auto chevron = ui::ImageView::create();
    chevron->setImage(chevronIcon(ui::Color::rgba(0.62, 0.64, 0.67, 1)));
    chevron->setContentMode(ui::ContentMode::center);
    chevron_ = chevron;
    contentView()->addSubview(chevron_);
    separator_ = ui::View::create();
    separator_->setBackgroundColor(ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.15));
    contentView()->addSubview(separator_);
}

void AddNewEmailTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto bounds = contentView()->bounds();
    // The name stops short of the chevron: in a 390-point row it is 390 - 48 - 20 = 322 wide and
    // ends at 346, while the chevron runs from 358 to 366.
    emailProviderName_->setFrame({rowInset, 0, std::max(0.0, bounds.width() - 2 * rowInset - 20), bounds.height()});
    chevron_->setFrame({bounds.width() - rowInset - 8, (bounds.height() - 14) / 2, 8, 14});
    // The line starts level with the name but runs to the row's right edge, so only one inset is
    // taken off its width.
    separator_->setFrame({rowInset, bounds.height() - 0.5, std::max(0.0, bounds.width() - rowInset), 0.5});
}

// Goes through the storyboard by its two identifiers, whereas create makes the object directly
// with the factory.
std::shared_ptr<ConnectedEmailAddNewEmailViewController> ConnectedEmailAddNewEmailViewController::getInstance() {
    return ui::Storyboard::named(CONNECTED_EMAIL_ADD_NEW_EMAIL_STORYBOARD_ID)
        ->instantiate<ConnectedEmailAddNewEmailViewController>(CONNECTED_EMAIL_ADD_NEW_EMAIL_VC_ID);
}

std::shared_ptr<ConnectedEmailAddNewEmailViewController> ConnectedEmailAddNewEmailViewController::create() {
    return platform::Factory::make<ConnectedEmailAddNewEmailViewController>();
}

// Ties the screen to its interactor, presenter and router. The methods that use the interactor or
// router still check for null, so a screen without them ignores those actions.
void ConnectedEmailAddNewEmailViewController::setup() {
    screen::wire<ConnectedEmailAddNewEmailInteractor, ConnectedEmailAddNewEmailPresenter,
                 ConnectedEmailAddNewEmailRouter>(*this);
}

void ConnectedEmailAddNewEmailViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    addNewEmailTableView = ui::TableView::create(root->bounds());
    addNewEmailTableView->setAccessibilityIdentifier("ConnectedEmailAddNewEmailTableView");
    root->addSubview(addNewEmailTableView);
}

void ConnectedEmailAddNewEmailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    addNewEmailTableView->dataSource = platform::strongSelf(this);
    addNewEmailTableView->setDelegate(platform::strongSelf(this));
    // Registered before the first reload in viewWillAppear, so that dequeuing by this identifier
    // has a way to make cells.
    addNewEmailTableView->registerCell(CONNECTED_EMAIL_ADD_NEW_EMAIL_CELL_ID, [] {
        return std::make_shared<AddNewEmailTableViewCell>(CONNECTED_EMAIL_ADD_NEW_EMAIL_CELL_ID);
    });
}

void ConnectedEmailAddNewEmailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar is set up on every appearance, not once at load, because the stack is shared with
    // other screens that may style it differently. Without a stack these steps are skipped.
    if (auto stack = navigationController()) {
        disableLargeTitle(*stack);
        stack->setNavigationBarHidden(false, false);
        setWhiteNavigationTitle(*stack);
    }
    addNewEmailTableView->setBackgroundColor(ui::Color::clearColor());
    navigationItem().setTitle(localizedString("QK_ConnectedEmail_Add_New_Email_Title", "Set Up Email"));
    setStandardBackArrow(*this, platform::bindWeak(this, &ConnectedEmailAddNewEmailViewController::backButtonTapped));
    // Reloading on each appearance also clears the mark left on the row chosen before a sign-in.
    addNewEmailTableView->reloadData();
}

void ConnectedEmailAddNewEmailViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    // The table starts below the top safe area and loses the same amount of height, so its bottom
    // edge stays on the view's: with a top of 88 in an 844-point view it is 756 high.
    double top = safeAreaInsets().top;
    addNewEmailTableView->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
}

int ConnectedEmailAddNewEmailViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) { return 2; }

std::shared_ptr<ui::TableViewCell> ConnectedEmailAddNewEmailViewController::tableViewCellForRowAt(
    ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AddNewEmailTableViewCell>(
        addNewEmailTableView->dequeueReusableCell(CONNECTED_EMAIL_ADD_NEW_EMAIL_CELL_ID, indexPath));
    // A failed cast yields a plain empty cell, so the table still gets a valid one.
    if (!cell) return ui::TableViewCell::create();
    // This mapping has to match the one in tableViewDidSelectRowAt; if only one changes, a row
    // would open the other provider's sign-in.
    bool google = indexPath.row == 0;
    cell->emailProviderName()->setText(
        google ? localizedString("QK_Add_New_Email_Google", "Google")
               : localizedString("QK_Add_New_Email_Microsoft", "Outlook, Hotmail, and Live"));
    cell->setAccessibilityIdentifier(google ? "ConnectedEmailAddNewEmailGoogleRow"
                                            : "ConnectedEmailAddNewEmailMicrosoftRow");
    return cell;
}

double ConnectedEmailAddNewEmailViewController::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return AddNewEmailTableViewCell::rowHeight;
}

void ConnectedEmailAddNewEmailViewController::tableViewDidSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    // The result belongs to the mailbox being added, never to the user's own.
    GlobalVariables::isSignUpFlow() = false;
    // A fresh mailbox for each tap, so nothing from an earlier attempt carries over. The provider
    // has to be set on it before setupEmailProvider, which reads it from the session and would
    // otherwise keep the earlier handler.
    KestrovaManager::connectedEmail() = ConnectedEmail("");
    bool google = indexPath.row == 0;
    KestrovaManager::connectedEmail()->emailProviderModel.emailProvider =
        google ? EmailProvider::gmail : EmailProvider::outlook;
    // The session has already been changed by this point, even if there is no interactor to go on
    // with.
    if (!interactor) return;
    interactor->setupEmailProvider();
    if (google) {
        // Set only for Google, and before the sign-in begins.
        GlobalVariables::isUserPromptPresent() = true;
        interactor->handleOAuthEmailProviderGmail(platform::strongSelf(this));
    } else {
        interactor->handleOAuthEmailProviderOutlook(platform::strongSelf(this));
    }
}

void ConnectedEmailAddNewEmailViewController::displayOAuthLoginSuccess() {
    // The interactor stores the sign-in result before it reports success, so the address can be
    // read from the session here.
    const auto& mailbox = KestrovaManager::connectedEmail();
    // A missing or empty address is not registered, but the screen still goes back.
    if (mailbox && mailbox->emailProviderModel.emailId && !mailbox->emailProviderModel.emailId->empty())
        AccountsInScanning::sharedInstance().addToInScanning(*mailbox->emailProviderModel.emailId);
    if (router) router->moveToPreviousViewController();
}

// The message is not shown; the user stays on the list and can pick a provider again.
void ConnectedEmailAddNewEmailViewController::displayOAuthLoginFailed(const std::string&) { LoadingIndicator::hide(); }

// Leaves by the same route as a successful sign-in, but registers no address.
void ConnectedEmailAddNewEmailViewController::backButtonTapped() {
    if (router) router->moveToPreviousViewController();
}
