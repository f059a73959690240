/*
 * Builds the form in code and drives it from the text-field delegate calls. The parts of each name
 * are reached by tag, 0 for the first name and any other value for the last. loadView has to make
 * the controls before viewDidLoad sets delegates and placeholders; viewDidAppear may then refill
 * both names from the shared registration record. Typing only switches Next; the model is written
 * in nextButtonAction, which calls the interactor, and the answer returns through
 * displayEmailScene or displayErrorMessage, both of which take the loading overlay down.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpNavigation.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Analytics/AppTrackingHelper.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Validator.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}  // namespace

// Channels run from 0 to 1, so 100 of 255 becomes about 0.392 and 155 about 0.608. The divisor has
// to stay a double: 100 / 255 in integers is 0.
ui::Color SignUpFullNameViewController::activeBlue() { return ui::Color::rgba(100 / 255.0, 155 / 255.0, 1.0); }
ui::Color SignUpFullNameViewController::idleGrey() { return ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0); }
ui::Color SignUpFullNameViewController::completedWhite() { return ui::Color::whiteColor(); }

std::shared_ptr<SignUpFullNameViewController> SignUpFullNameViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_FULLNAME_STORYBOARD_ID)
        ->instantiate<SignUpFullNameViewController>(SIGNUP_FULLNAME_VC_ID);
}

std::shared_ptr<SignUpFullNameViewController> SignUpFullNameViewController::create() {
    return platform::Factory::make<SignUpFullNameViewController>();
}

// The page name is const and built once here, so page views and the prop12 of both button taps
// report the same string.
SignUpFullNameViewController::SignUpFullNameViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/SignUp/FullName") {}

// The presenter and the router point back at the screen weakly, so the screen can own its
// interactor and router without a cycle. Handlers still test both pointers before use.
void SignUpFullNameViewController::setup() {
    screen::wire<SignUpFullNameInteractor, SignUpFullNamePresenter, SignUpFullNameRouter>(*this);
}

void SignUpFullNameViewController::loadView() {
    // Passing true asks for the scroll view, which keyboardScrollOffset uses without a null check.
    auto layout =
        makeSignUpStepLayout(*this, localizedString("QK_Signup_FullName_PageCount", "1/8"), true, "SignUpFullName");
    backgroundScrollView = layout.scrollView;
    screenTitleLabel = layout.title;
    const auto& form = layout.content;

    // Fills the three outlets passed by reference, so one recipe serves both names. The tag given
    // here is what the delegate calls later use to find the matching header and line.
    auto makeField = [&](int tag, const std::string& header, const std::string& identifier,
                         std::shared_ptr<ui::Label>& label, std::shared_ptr<ui::TextField>& field,
                         std::shared_ptr<ui::ImageView>& line) {
        label = ui::Label::create(header);
        label->setFont(appFont(DefaultFont::medium, 13));
        // Hidden at first because the placeholder shows the same words inside the empty field; the
        // header takes over once editing starts.
        label->setHidden(true);
        label->setAccessibilityIdentifier(identifier + "Title");
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        field = ui::TextField::create();
        field->setTag(tag);
        field->setFont(appFont(DefaultFont::regular, 17));
        field->setTextColor(ui::Color::whiteColor());
        field->setTintColor(ui::Color::whiteColor());
        field->setAccessibilityIdentifier(identifier);
        field->setTranslatesAutoresizingMaskIntoConstraints(false);
        line = ui::ImageView::create();
        line->setBackgroundColor(idleGrey());
        line->setAccessibilityIdentifier(identifier + "Line");
        line->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The casts give the braced list a single element type; a label, a field and an image view
        // pointer side by side would not compile.
        for (const std::shared_ptr<ui::View>& view :
             {std::static_pointer_cast<ui::View>(label), std::static_pointer_cast<ui::View>(field),
              std::static_pointer_cast<ui::View>(line)})
            form->addSubview(view);
    };
    makeField(0, localizedString("QK_First_Name", "name"), "SignUpFirstNameField", firstNameLabel, firstNameField,
              firstNameLine);
    makeField(1, localizedString("QK_Last_Name", "last name"), "SignUpLastNameField", lastNameLabel, lastNameField,
              lastNameLine);

    goToLoginButton = ui::Button::create(ui::Button::Type::custom);
    // The link is one button title in two runs: a white question in the regular face, then the
    // blue login words in the medium face. The second run starts as a copy of the first, so only
    // font and colour differ.
    ui::TextAttributes plain;
    plain.font = appFont(DefaultFont::regular, 15);
    plain.foregroundColor = ui::Color::whiteColor();
    ui::AttributedString linkTitle(localizedString("QK_Already_Have_Account", "Already have an account?") + " ", plain);
    ui::TextAttributes link = plain;
    link.font = appFont(DefaultFont::medium, 15);
    link.foregroundColor = activeBlue();
    linkTitle.append(ui::AttributedString(localizedString("QK_Login_Button", "Log In"), link));
    goToLoginButton->setAttributedTitle(linkTitle);
    goToLoginButton->setAccessibilityIdentifier("SignUpFullNameLoginLink");
    goToLoginButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Bound weakly because the screen owns the button; a strong reference back would keep both
    // alive for good.
    goToLoginButton->addAction(
        ui::ControlEvent::touchUpInside,
        platform::bindWeak(this, &SignUpFullNameViewController::alreadyHaveAnAccountButtonTapped));
    form->addSubview(goToLoginButton);

    // The item comes back disabled, and 0.398 is the alpha of its title while it stays so.
    nextButton = makeSignUpNextItem(localizedString("QK_Next", "Next"), 0.398, "SignUpFullNameNext",
                                    platform::bindWeak(this, &SignUpFullNameViewController::nextButtonTapped));
    navigationItem().setRightBarButtonItem(nextButton);

    // Kept in a member so that setupUI can shorten the gap on the smallest screens after the
    // layout is active.
    alreadyHaveAnAccountTopConstraint =
        goToLoginButton->topAnchor().constraintEqualTo(lastNameLine->bottomAnchor(), 36);
    // A single vertical chain from the heading down to the login link. From the top of the first
    // field to the second header is 34 + 2 + 1 + 26 = 63 points. The trailing constraints run from
    // the form to the field, which makes the 32-point inset a positive constant.
    signupviews::activate({
        firstNameLabel->topAnchor().constraintEqualTo(screenTitleLabel->bottomAnchor(), 40),
        firstNameLabel->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        firstNameField->topAnchor().constraintEqualTo(firstNameLabel->bottomAnchor(), 6),
        firstNameField->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        form->trailingAnchor().constraintEqualTo(firstNameField->trailingAnchor(), 32),
        firstNameField->heightAnchor().constraintEqualToConstant(34),
        firstNameLine->topAnchor().constraintEqualTo(firstNameField->bottomAnchor(), 2),
        firstNameLine->leadingAnchor().constraintEqualTo(firstNameField->leadingAnchor()),
        firstNameLine->trailingAnchor().constraintEqualTo(firstNameField->trailingAnchor()),
        firstNameLine->heightAnchor().constraintEqualToConstant(1),
        lastNameLabel->topAnchor().constraintEqualTo(firstNameLine->bottomAnchor(), 26),
        lastNameLabel->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        lastNameField->topAnchor().constraintEqualTo(lastNameLabel->bottomAnchor(), 6),
        lastNameField->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        form->trailingAnchor().constraintEqualTo(lastNameField->trailingAnchor(), 32),
        lastNameField->heightAnchor().constraintEqualToConstant(34),
        lastNameLine->topAnchor().constraintEqualTo(lastNameField->bottomAnchor(), 2),
        lastNameLine->leadingAnchor().constraintEqualTo(lastNameField->leadingAnchor()),
        lastNameLine->trailingAnchor().constraintEqualTo(lastNameField->trailingAnchor()),
        lastNameLine->heightAnchor().constraintEqualToConstant(1),
        alreadyHaveAnAccountTopConstraint,
        goToLoginButton->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
    });
}

void SignUpFullNameViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setBlueGradient(*view());
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCPageViewContextData, siteCatalystPageName,
        SiteCatalystTaggingHelper::ContextData{{"eVar41", "Kestrova|NewUser|SignUp"}, {"event61", "event61"}});
    // The shared layout leaves the heading empty, so its text and style are set here.
    setStyleAndText(*screenTitleLabel, ::Appearance::Style::onboardingHeader,
                    localizedString("QK_SignUp_FullName_ScreenTitle", "Let's start with your name"), 0,
                    ui::Color::whiteColor());
    auto self = std::static_pointer_cast<SignUpFullNameViewController>(shared_from_this());
    // Both fields report to this screen, which tells them apart by tag or by address.
    firstNameField->delegate = self;
    lastNameField->delegate = self;
    // Starts with empty strings instead of no model: passTextFieldValue returns early without one,
    // and nextButtonAction would then have nothing to hand over.
    signUpFullNameModel = SignUpFullNameModel{"", ""};
    setupUI();
    setKeyboardNotifications();
    hideKeyboard(*this);
}

void SignUpFullNameViewController::setupUI() {
    showPlaceholder(0);
    showPlaceholder(1);
    // Moves the link up by 16 points, from the 36 set in loadView to 20, to save height on the
    // smallest screens.
    if (screenType() == ScreenType::iPhones_5_5s_5c_SE)
        alreadyHaveAnAccountTopConstraint->setConstant(alreadyHaveAnAccountTopConstraintConstant);
}

void SignUpFullNameViewController::showPlaceholder(int tag) {
    // The header's text is the placeholder's key, so the placeholder reads as the header it stands in for.
    setStyleAndTextForPlaceHolder(field(tag), ::Appearance::Style::corvaneBody,
                                  localizedString(header(tag).text(), tag == 0 ? "name" : "last name"), idleGrey());
}

void SignUpFullNameViewController::setNextEnabled(bool enabled) { nextButton->setEnabled(enabled); }

void SignUpFullNameViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // A screen shown outside a navigation stack has no bar to set up, so this part is skipped.
    if (auto stack = navigationController()) {
        stack->setNavigationBarHidden(false, false);
        makeNavigationBarClear(*stack);
    }
    // Next is off on every appearance until viewDidAppear finds both names on record or the check
    // after a keystroke passes.
    setNextEnabled(false);
    firstNameField->becomeFirstResponder();
    firstNameField->setSecureTextEntry(false);
    lastNameField->setSecureTextEntry(false);
}

void SignUpFullNameViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "User not registered",
        {{"eVar40", "Kestrova|" + AppTrackingHelper::targetSessionIdentifier()}});
    // Both names have to be on record before either is put back; with only one, the fields keep
    // their text and Next stays off. A refill turns Next on directly, without waiting for the
    // check that follows a keystroke.
    const auto& record = KestrovaManager::registrationWSModel();
    if (record && record->firstName && record->lastName) {
        firstNameField->setText(*record->firstName);
        lastNameField->setText(*record->lastName);
        setNextEnabled(true);
    } else {
        setNextEnabled(false);
    }
}

// The header now names the field, so the placeholder is cleared in both its styled and plain form
// to avoid showing the same words twice.
void SignUpFullNameViewController::makeHeaderAndSeparatorBlueOnActiveTextField(int tag) {
    header(tag).setHidden(false);
    header(tag).setTextColor(activeBlue());
    line(tag).setBackgroundColor(activeBlue());
    field(tag).setAttributedPlaceholder(std::nullopt);
    field(tag).setPlaceholder("");
}

// Leaves the header visible and the placeholder empty, since this is used only for a field that
// holds text.
void SignUpFullNameViewController::makeHeaderAndSeparatorWhiteOnCompletedTextField(int tag) {
    header(tag).setTextColor(completedWhite());
    line(tag).setBackgroundColor(completedWhite());
}

// The key is compared as translated text, so callers must look it up exactly as done here. An
// unknown key changes nothing.
void SignUpFullNameViewController::passTextFieldValue(const std::string& value, const std::string& key) {
    if (!signUpFullNameModel) return;
    if (key == localizedString("QK_First_Name", "name")) {
        signUpFullNameModel->firstName = value;
    } else if (key == localizedString("QK_Last_Name", "last name")) {
        signUpFullNameModel->lastName = value;
    }
}

// Covers taps, the focus set in viewWillAppear and the move from first to last name, as long as
// the field really has the focus.
void SignUpFullNameViewController::textFieldDidBeginEditing(ui::TextField& editing) {
    if (editing.isFirstResponder()) makeHeaderAndSeparatorBlueOnActiveTextField(editing.tag());
}

bool SignUpFullNameViewController::textFieldShouldChangeCharactersIn(ui::TextField& editing, ui::TextRange range,
                                                                     const std::string& replacement) {
    // Length the text would have if the edit were accepted, in characters and not bytes. Deleting
    // one letter of "Ann" gives 3 - 1 + 0 = 2; deleting the only letter of "A" gives 0.
    auto resultingLength = static_cast<long>(platform::text::characterCount(editing.text())) - range.length +
                           static_cast<long>(platform::text::characterCount(replacement));
    // Styles the field that has the focus. The header shows in either case, but it is turned blue
    // only when some text would remain.
    for (int tag : {0, 1}) {
        if (!field(tag).isFirstResponder()) continue;
        if (resultingLength > 0) {
            header(tag).setHidden(false);
            header(tag).setTextColor(activeBlue());
        } else {
            header(tag).setHidden(false);
        }
        break;
    }
    // The edit lands after this answer; Next follows both fields a moment later.
    auto weak = platform::weakSelf(this);
    // The tag is copied into the delayed task instead of the field reference, which might no
    // longer be valid when the task runs. The weak pointer likewise lets the screen go away in the
    // meantime.
    int tag = editing.tag() == 0 ? 0 : 1;
    platform::DispatchQueue::main().asyncAfter(nextCheckDelay, [weak, tag] {
        auto self = weak.lock();
        if (!self) return;
        // Reads both fields afresh, so the result reflects the text after the edit was accepted or
        // refused. One failing name is enough to turn Next off.
        if (Validator::validateWhiteSpaceCharacters(self->firstNameField->text()) &&
            Validator::validateWhiteSpaceCharacters(self->lastNameField->text())) {
            self->makeHeaderAndSeparatorBlueOnActiveTextField(tag);
            self->setNextEnabled(true);
        } else {
            self->setNextEnabled(false);
        }
    });
    // This answer alone decides whether the edit lands. The check above is scheduled either way
    // and, after a refusal, simply sees the old text.
    return Validator::validateName(
        editing.text(),
        platform::text::Range{static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)},
        replacement);
}

// Picks the resting look of a field. Only emptiness counts here, so a field holding just spaces
// still turns white; whether Next is enabled is decided separately.
void SignUpFullNameViewController::textFieldDidEndEditing(ui::TextField& editing) {
    int tag = editing.tag() == 0 ? 0 : 1;
    if (!editing.text().empty()) {
        makeHeaderAndSeparatorWhiteOnCompletedTextField(tag);
        return;
    }
    // A field that still has the focus and will not give it up keeps its editing look.
    if (editing.isFirstResponder() && !editing.resignFirstResponder()) return;
    // One empty name is enough to block the step, whatever the other field holds. The lines below
    // restore the look the field had at the start.
    setNextEnabled(false);
    header(tag).setHidden(true);
    line(tag).setBackgroundColor(idleGrey());
    showPlaceholder(tag);
}

// Return in a filled first-name field moves on to the last name; in a filled last-name field it
// submits. In an empty field it does neither.
bool SignUpFullNameViewController::textFieldShouldReturn(ui::TextField& editing) {
    if (&editing == firstNameField.get() && !editing.text().empty()) {
        lastNameField->becomeFirstResponder();
    } else if (&editing == lastNameField.get() && !editing.text().empty()) {
        nextButtonAction();
    }
    return true;
}

// Only a tap on the button is tracked; Return on the keyboard goes straight to nextButtonAction.
void SignUpFullNameViewController::nextButtonTapped() {
    auto next = localizedString("QK_Next", "Next");
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, next,
                                                {{"prop12", siteCatalystPageName}, {"prop13", next}});
    nextButtonAction();
}

void SignUpFullNameViewController::nextButtonAction() {
    // Shown before the interactor is called, because the display methods hide it again and an
    // answer may arrive before that call returns.
    LoadingIndicator::show();
    // The model is brought up to date only here, from what the fields hold now, so names refilled
    // by viewDidAppear are included as well.
    passTextFieldValue(firstNameField->text(), localizedString("QK_First_Name", "name"));
    passTextFieldValue(lastNameField->text(), localizedString("QK_Last_Name", "last name"));
    if (signUpFullNameModel && interactor) interactor->passNameFieldValues(*signUpFullNameModel);
}

// The overlay goes first, so it does not cover the next screen. The first name is passed along
// because the user-name step builds its greeting from it.
void SignUpFullNameViewController::displayEmailScene() {
    LoadingIndicator::hide();
    if (router) router->navigateToSignUpUserNameScene(firstNameField->text());
}

void SignUpFullNameViewController::displayErrorMessage(const std::optional<platform::Error>& error) {
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop29 = "KESTROVA:T:SomethingWentWrongWithOurSystem";
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName, tags);
    LoadingIndicator::hide();
    // The service may fail without giving an error; the general system message is shown then.
    auto message = error ? error->localizedDescription : localizedString("QK_SystemErrorMessage");
    present(createErrorAlert(message), true);
}

void SignUpFullNameViewController::alreadyHaveAnAccountButtonTapped() {
    // The translated text is what gets reported, so the tracked value follows the app's language.
    auto title = localizedString("QK_Already_Have_Account", "Already have an account?");
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, title,
                                                {{"prop12", siteCatalystPageName}, {"prop13", title}});
    if (router) router->navigateToLoginScene();
}

// The observer tokens are stored in a member so that they last as long as the screen.
void SignUpFullNameViewController::setKeyboardNotifications() {
    keyboardObservers_ =
        observeKeyboard(*this, ui::KeyboardWillShowNotification, &SignUpFullNameViewController::keyboardWillShow,
                        &SignUpFullNameViewController::keyboardWillHide);
}

// Only the smallest phones scroll for the keyboard. A missing or unreadable frame leaves the form
// where it is. The offset is a sixth of the keyboard's height: 216 points would give 36.
void SignUpFullNameViewController::keyboardWillShow(const platform::Notification& notification) {
    if (screenType() != ScreenType::iPhones_5_5s_5c_SE) return;
    if (!notification.userInfo.contains(ui::KeyboardFrameEndUserInfoKey)) return;
    if (auto frame = ui::rectFromJson(notification.userInfo[ui::KeyboardFrameEndUserInfoKey]))
        keyboardScrollOffset(frame->height() / scrollOffsetFactorSE);
}

void SignUpFullNameViewController::keyboardWillHide(const platform::Notification& notification) {
    if (screenType() != ScreenType::iPhones_5_5s_5c_SE) return;
    if (!notification.userInfo.contains(ui::KeyboardFrameEndUserInfoKey)) return;
    // The offset here is a fixed 24 points and does not depend on the keyboard's frame.
    keyboardScrollOffset(scrollInsetFactorSE);
}

// Keeps the horizontal position and animates only the vertical one.
void SignUpFullNameViewController::keyboardScrollOffset(double offset) {
    backgroundScrollView->setContentOffset({backgroundScrollView->contentOffset().x, offset}, true);
}
