/*
 * Builds the profile-and-login table and drives the saving of names. The table asks for one cell
 * in each of four sections, filled from the shared user record; the info cells call back through
 * their delegate to switch the Save button or open the password change. Save reads the text from
 * the names cell last handed out and passes it to the interactor, and the outcome returns through
 * the two display methods. loadView creates the table and the Save item that the later methods use
 * without a check, so it has to run first.
 */
#include <algorithm>

#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityViewController.h"

#include <limits>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/SettingsIcons.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
using Section = LoginAndSecurityViewController::LoginAndSecurityTableViewSection;

// The divisor is written 255.0 to keep the fraction: 66 / 255.0 is about 0.26, while the integer
// division 66 / 255 would give 0.
ui::Color titleColor() { return ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.7049069); }
ui::Color headerColor(double alpha) { return ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, alpha); }
ui::Color iconColor() { return ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.8); }

// Shared by the names and login sections, so that their field titles keep the same style and
// colour.
void caption(ui::Label& label, const std::string& key, const std::string& comment) {
    setStyleAndText(label, ::Appearance::Style::corvaneFootnote, localizedString(key, comment), 0, titleColor());
}
}  // namespace

std::shared_ptr<LoginAndSecurityViewController> LoginAndSecurityViewController::getInstance() {
    return ui::Storyboard::named(LOGIN_AND_SECURITY_STORYBOARD_ID)
        ->instantiate<LoginAndSecurityViewController>(LOGIN_AND_SECURITY_VC_ID);
}

std::shared_ptr<LoginAndSecurityViewController> LoginAndSecurityViewController::create() {
    return platform::Factory::make<LoginAndSecurityViewController>();
}

// The page name is const and therefore set here; the page view and the button reports both use it,
// which keeps them under one name.
LoginAndSecurityViewController::LoginAndSecurityViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Profile & Login") {}

// The screen owns the interactor and router strongly, while the router and presenter point back
// weakly, so the scene can be freed once the screen is let go.
void LoginAndSecurityViewController::setup() {
    screen::wire<LoginAndSecurityInteractor, LoginAndSecurityPresenter, LoginAndSecurityRouter>(*this);
}

void LoginAndSecurityViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    loginAndSecurityTableView = ui::TableView::create(root->bounds());
    loginAndSecurityTableView->setAccessibilityIdentifier("LoginAndSecurityTableView");
    loginAndSecurityTableView->setBackgroundColor(ui::Color::whiteColor());
    // Row heights come from the cells' own layout, as no height is given per row.
    loginAndSecurityTableView->rowHeight = ui::TableView::automaticDimension;
    loginAndSecurityTableView->allowsSelection = false;
    root->addSubview(loginAndSecurityTableView);
    // Starts with an empty title, the same look disableSaveButton gives it, so no Save text shows
    // before a name has been edited.
    saveItem_ =
        ui::BarButtonItem::create("", platform::bindWeak(this, &LoginAndSecurityViewController::saveButtonTapped));
    saveItem_->setTintColor(ui::Color::whiteColor());
    saveItem_->accessibilityIdentifier = "LoginAndSecuritySaveButton";
    navigationItem().setRightBarButtonItem(saveItem_);
    setStandardBackArrow(*this, platform::bindWeak(this, &LoginAndSecurityViewController::backButtonTapped));
}

void LoginAndSecurityViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    hideKeyboard(*this);
    loginAndSecurityTableView->dataSource = platform::strongSelf(this);
    loginAndSecurityTableView->setDelegate(platform::strongSelf(this));
    // Both cell kinds must be registered before the table asks for rows, because
    // tableViewCellForRowAt dequeues them by these identifiers.
    loginAndSecurityTableView->registerCell(LOGIN_AND_SECURITY_INFO_CELL_ID, [] {
        return LoginAndSecurityInfoCell::fromNib(LOGIN_AND_SECURITY_INFO_CELL_ID);
    });
    loginAndSecurityTableView->registerCell(LOGIN_AND_SECURITY_CONTACT_EMAIL_CELL_ID, [] {
        return ContactEmailTableViewCell::fromNib(LOGIN_AND_SECURITY_CONTACT_EMAIL_CELL_ID);
    });
}

void LoginAndSecurityViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Fills the names from the user record again on each appearance, so a change made elsewhere
    // shows up. Save is switched off further down to match, since the fields then hold what is
    // already stored.
    reloadNamesRow();
    navigationItem().setTitleView(
        ::Appearance::shared().navigationBarTitle(localizedString("QK_Login_And_Security_Title", "Profile & Login")));
    disableSaveButton();
    if (auto stack = navigationController()) {
        ui::TextAttributes white;
        white.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(white);
        // Kept before the bar is restyled for this screen, and put back in viewWillDisappear. The
        // bar belongs to the whole stack, so a tint left behind would show on the other screens.
        previousNavBarColor = stack->navigationBar()->tintColor();
        setNavigationBarBackgroundPatternImage(*stack, setBlueNavBarGradient());
        disableLargeTitle(*stack);
    }
}

void LoginAndSecurityViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Reported on each appearance, so coming back from the new-password screen counts as another
    // page view.
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

void LoginAndSecurityViewController::viewWillDisappear(bool animated) {
    if (auto stack = navigationController()) stack->navigationBar()->setTintColor(previousNavBarColor);
    ui::ViewController::viewWillDisappear(animated);
}

void LoginAndSecurityViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    double top = safeAreaInsets().top;
    // The table starts below the top safe area and takes the rest: a height of 800 with an inset
    // of 88 leaves 712. The lower limit of 0 covers a layout pass where the view is still smaller
    // than the inset, which would otherwise give a negative height.
    loginAndSecurityTableView->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
}

void LoginAndSecurityViewController::reloadNamesRow() {
    // The names are row 0 of section 0. The check covers a call made before loadView has created
    // the table.
    if (loginAndSecurityTableView) loginAndSecurityTableView->reloadRows({{0, 0}});
}

double LoginAndSecurityViewController::tableViewHeightForFooterInSection(ui::TableView&, int) {
    // For a double, min() is the smallest positive normal value and not the most negative one, so
    // the footer has no visible height yet is not exactly zero.
    return std::numeric_limits<double>::min();
}

std::shared_ptr<ui::TableViewCell> LoginAndSecurityViewController::tableViewCellForRowAt(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto& user = KestrovaManager::user();
    auto self = platform::strongSelf(this);
    // The enum values are the section numbers themselves, so section 2 is the e-mail row.
    // Reordering the enum moves the rows, and a new section also needs numOfSections raised. A
    // failed dequeue or cast breaks out to the plain cell at the end.
    switch (static_cast<Section>(indexPath.section)) {
    case Section::loginAndSecurityFullName: {
        auto cell = std::dynamic_pointer_cast<LoginAndSecurityInfoCell>(
            table.dequeueReusableCell(LOGIN_AND_SECURITY_INFO_CELL_ID));
        if (!cell) break;
        cell->firstIconImage->setImage(profileFieldIcon("userIcon", iconColor()));
        caption(*cell->firstTitleLabel, "QK_Login_And_Security_First_Name", "First Name");
        caption(*cell->secondTitleLabel, "QK_Login_And_Security_Last_Name", "Last Name");
        // The login section uses the same cell kind, and a reused cell may still carry its lock
        // icon and password button, so both are cleared here. Whatever one of the two sections
        // sets, the other has to set as well.
        cell->secondIconImage->setImage(nullptr);
        cell->secondIconImage->setHidden(true);
        cell->changePasswordButton->setHidden(true);
        // The names row uses 55 and the login row 100; each sets its own value because the cell
        // may last have served the other.
        cell->secondIconImageBottomConstraint = bottomCellConstraint;
        setStyleAndText(*cell->headerLabel, ::Appearance::Style::corvaneCaption1,
                        localizedString("QK_Login_And_Security_Profile", "PROFILE"), 0.5, headerColor(0.6983358));
        cell->delegate = self;
        cell->firstInfoTextField->setUserInteractionEnabled(true);
        cell->secondInfoTextField->setUserInteractionEnabled(true);
        cell->firstInfoTextField->setAccessibilityIdentifier("LoginAndSecurityFirstNameField");
        cell->secondInfoTextField->setAccessibilityIdentifier("LoginAndSecurityLastNameField");
        cell->changePasswordButton->setAccessibilityIdentifier("");
        // Both names have to be present: with a first name but no last name, neither field is
        // filled from the record.
        if (user && user->firstname && user->lastname) cell->loadContents(*user->firstname, *user->lastname);
        // Updated each time the row is built, since a reload may hand out a different cell and
        // Save must read the one on show.
        userInfoCell = cell;
        return cell;
    }
    case Section::loginAndSecurityPhoneNumber: {
        auto cell = std::dynamic_pointer_cast<ContactEmailTableViewCell>(
            table.dequeueReusableCell(LOGIN_AND_SECURITY_CONTACT_EMAIL_CELL_ID));
        if (!cell) break;
        // Without a user the row gets no icon, caption or number, unlike the e-mail row, which
        // still shows its icon and caption.
        if (user)
            cell->loadContents(profileFieldIcon("phoneIcon", iconColor()),
                               localizedString("QK_ChangePhoneNumber_Placeholder"),
                               Utils::trimmedPhoneNumber(user->phoneNumber));
        cell->contactEmailLabel->setAccessibilityIdentifier("LoginAndSecurityPhoneNumber");
        return cell;
    }
    case Section::loginAndSecurityEmail: {
        auto cell = std::dynamic_pointer_cast<ContactEmailTableViewCell>(
            table.dequeueReusableCell(LOGIN_AND_SECURITY_CONTACT_EMAIL_CELL_ID));
        if (!cell) break;
        // The address is passed as an optional, so a missing user arrives as no value and not as
        // an empty address.
        cell->loadContents(profileFieldIcon("emailIcon", iconColor()),
                           localizedString("QK_Login_And_Security_Contact_Email"),
                           user ? std::optional<std::string>(user->email()) : std::nullopt);
        cell->contactEmailLabel->setAccessibilityIdentifier("LoginAndSecurityContactEmail");
        return cell;
    }
    case Section::loginAndSecurityInfo: {
        auto cell = std::dynamic_pointer_cast<LoginAndSecurityInfoCell>(
            table.dequeueReusableCell(LOGIN_AND_SECURITY_INFO_CELL_ID));
        if (!cell) break;
        cell->firstIconImage->setImage(profileFieldIcon("usernameIcon", iconColor()));
        caption(*cell->firstTitleLabel, "QK_Login_And_Security_Username", "Username");
        // Login details are read-only here. This has to be set explicitly because a reused names
        // cell has its fields open for typing.
        cell->firstInfoTextField->setUserInteractionEnabled(false);
        caption(*cell->secondTitleLabel, "QK_Login_And_Security_Password", "Password");
        cell->secondInfoTextField->setUserInteractionEnabled(false);
        cell->secondIconImageBottomConstraint = extendedBottomCellConstraint;
        cell->firstLine->setBackgroundColor(titleColor());
        cell->secondLine->setBackgroundColor(titleColor());
        // Brings back the second icon and the button that the names section hides.
        cell->secondIconImage->setImage(profileFieldIcon("lockIcon", iconColor()));
        cell->secondIconImage->setHidden(false);
        cell->changePasswordButton->setHidden(false);
        cell->changePasswordButton->setAccessibilityIdentifier("LoginAndSecurityChangePasswordButton");
        cell->firstInfoTextField->setAccessibilityIdentifier("LoginAndSecurityUsername");
        cell->secondInfoTextField->setAccessibilityIdentifier("LoginAndSecurityPassword");
        setStyleAndText(*cell->headerLabel, ::Appearance::Style::corvaneCaption1,
                        localizedString("QK_Login_And_Security_Login", "LOGIN"), 0.5, headerColor(0.69859266));
        // The password text is a fixed mask from the string table; it is not built from the user
        // record, so its length tells nothing about the real password.
        if (user) {
            setStyleAndText(*cell->secondInfoTextField, ::Appearance::Style::corvaneBody,
                            localizedString("QK_Login_And_Security_Hidden_Password", "************"), 0, titleColor());
            setStyleAndText(*cell->firstInfoTextField, ::Appearance::Style::corvaneBody, user->username, 0,
                            titleColor());
        }
        cell->delegate = self;
        return cell;
    }
    }
    // The table still gets a cell when no section matched or the expected cell kind could not be
    // had.
    return ui::TableViewCell::create();
}

void LoginAndSecurityViewController::saveButtonTapped() {
    dismissKeyboard(*this);
    // The cell is unset until the table has asked for the names row; until then there is nothing
    // to read, so no request goes out and just the attempt is reported. The names are passed on as
    // typed, without trimming.
    if (userInfoCell) {
        interactor->updateUserMetadata(userInfoCell->firstInfoTextField->text(),
                                       userInfoCell->secondInfoTextField->text());
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, "Save",
            {{"prop12", siteCatalystPageName}, {"prop13", "Save"}, {"eVar41", "Kestrova|Save"}});
    } else {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, "save empty string",
            {{"prop29", "KESTROVA:U:Profile&Login-AttemptToSaveAnEmptyUsername"}});
    }
}

void LoginAndSecurityViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

// Called by the names cell through its delegate. The title is set again because disableSaveButton
// empties it.
void LoginAndSecurityViewController::enableSaveButton() {
    saveItem_->setEnabled(true);
    saveItem_->setTitle(localizedString("QK_Login_And_Security_Save_Button"));
}

// Emptying the title as well as disabling the item makes the button vanish from the bar and not
// just turn grey.
void LoginAndSecurityViewController::disableSaveButton() {
    saveItem_->setEnabled(false);
    saveItem_->setTitle(std::string());
}

void LoginAndSecurityViewController::changePasswordButtonTapped() {
    // The report below is sent even when no router is set.
    if (router) router->navigateToChangePasswordScene();
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "Change Password",
                                                {{"prop12", siteCatalystPageName},
                                                 {"prop13", "Change Password"},
                                                 {"eVar41", "Kestrova|ChangePassword"},
                                                 {"event61", "event61"}});
}

std::shared_ptr<ui::AlertController> LoginAndSecurityViewController::notifyUser(const std::string& message) {
    auto alert = createErrorAlert(message);
    present(alert, true);
    return alert;
}

void LoginAndSecurityViewController::displaySaveUserInfoSuccess() {
    saveItem_->setEnabled(false);
    // The interactor has already written the new names to the user record, so the reloaded row
    // shows the saved values.
    reloadNamesRow();
}

void LoginAndSecurityViewController::displaySaveUserInfoFailed(const std::string&) {
    // The alert's action holds the screen weakly, so a waiting alert does not keep it alive; if
    // the screen has gone by then, the lock fails and no navigation happens.
    auto weak = platform::weakSelf(this);
    // One action runs saveButtonTapped again, which reads the fields afresh and reports another
    // Save; the other leaves for the settings list, and the unsaved names are not written to the
    // record.
    present(createGenericAlert(localizedString("QK_PremiumValueProp_Scene_Alert_Title"),
                               localizedString("QK_Login_And_Security_Save_Error"), localizedString("QK_Cancel"),
                               localizedString("QK_Retry"),
                               platform::bindWeak(this, &LoginAndSecurityViewController::saveButtonTapped),
                               [weak] {
                                   auto self = weak.lock();
                                   if (self && self->router) self->router->navigateToSettingsScene();
                               }),
            true);
}
