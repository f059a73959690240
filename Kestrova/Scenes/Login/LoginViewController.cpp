/*
 * Builds the login form in code, keeps its look in step with focus and content, and passes the
 * person's actions to the interactor. loadView creates and constrains the views, viewDidLoad does
 * the one-time setup, and viewWillAppear resets the form on every visit, so anything that must be
 * fresh each time belongs there. The text field callbacks then colour headers and underlines, swap
 * placeholders and switch the Log In item. Keyboard notifications scroll the form on the smaller
 * screen types. The stack, the bar item and the interactor may be absent, and the code checks for
 * that before using them.
 */
#include "Kestrova/Scenes/Login/LoginViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/App/AppDelegate.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerKeyboardExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/PageInvokerProtocol.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

#include <utility>

namespace {
// Like the other helpers here, turns off the autoresizing translation; otherwise the view's frame
// would become constraints that fight with the ones activated in loadView.
std::shared_ptr<ui::Label> headerLabel(const std::string& text, const std::string& identifier) {
    auto label = ui::Label::create(text);
    label->setFont(appFont(DefaultFont::medium, 13));
    label->setAccessibilityIdentifier(identifier);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

// Shared by both fields, so it leaves secure entry alone; setupUI turns it on for the password,
// and viewWillAppear turns it off for the user name.
std::shared_ptr<ui::TextField> inputField(const std::string& identifier) {
    auto field = ui::TextField::create();
    field->setFont(appFont(DefaultFont::regular, 17));
    field->setTextColor(ui::Color::whiteColor());
    field->setTintColor(ui::Color::whiteColor());
    field->keyboardType = ui::KeyboardType::asciiCapable;
    field->setAccessibilityIdentifier(identifier);
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    return field;
}

std::shared_ptr<ui::ImageView> underline(const std::string& identifier) {
    auto line = ui::ImageView::create();
    line->setAccessibilityIdentifier(identifier);
    line->setTranslatesAutoresizingMaskIntoConstraints(false);
    return line;
}

std::shared_ptr<ui::Button> iconButton(const std::string& imageName, const std::string& identifier) {
    auto button = ui::Button::create(ui::Button::Type::custom);
    button->setImage(ui::Image::named(imageName));
    button->setAccessibilityIdentifier(identifier);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    return button;
}

// Activates one by one, in list order. A constraint that needs a priority below required must have
// it before it gets here.
void activate(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints) {
    for (const auto& constraint : constraints) constraint->setActive(true);
}
}  // namespace

// Has to be kept in step with the fonts set in loadView and in the setup methods. Each face is
// listed once even when it serves twice: regular 15 is both the remember-me text and the keyboard
// bar's title.
std::vector<ui::Font> loginScreenFaces() {
    // In the order the screen lays them out: the title, the fields' names, texts and placeholders, remember me,
    // the keyboard bar's title, the help button; then the bar's Log In item. The error line shows only later.
    const auto placeholder = ::Appearance::shared().styleDefinitionFromStyle(::Appearance::Style::corvaneBody);
    return {appFont(DefaultFont::bold, 30),    appFont(DefaultFont::medium, 13),
            appFont(DefaultFont::regular, 17), getDynamicTextFont(placeholder, placeholder.textSize),
            appFont(DefaultFont::regular, 15), appFont(DefaultFont::medium, 15),
            appFont(DefaultFont::medium, 17)};
}

// Marks the field being edited, and also serves the help and sign-up links and the remember-me
// border.
ui::Color LoginViewController::activeStatusColor() { return ui::Color::rgba(115 / 255.0, 152 / 255.0, 1.0, 1.0); }
// For a field that holds text but isn't being edited.
ui::Color LoginViewController::inactiveWithContentStatusColor() { return ui::Color::rgba(1.0, 1.0, 1.0, 1.0); }
// For a field that is empty and not being edited: the same white, at about 70 percent opacity,
// also used for the placeholders.
ui::Color LoginViewController::inactiveStatusColor() { return ui::Color::white(1.0, 0.70111835); }

// Goes through the login storyboard's registration, while create() below makes the object
// directly.
std::shared_ptr<LoginViewController> LoginViewController::getInstance() {
    return ui::Storyboard::named(LOGIN_STORYBOARD_ID)->instantiate<LoginViewController>(LOGIN_VC_ID);
}

std::shared_ptr<LoginViewController> LoginViewController::create() {
    return platform::Factory::make<LoginViewController>();
}

LoginViewController::LoginViewController() = default;

// Keeps the notification tokens in a member, so they are held for as long as the screen needs the
// keyboard events.
struct LoginViewController::KeyboardObservers {
    std::vector<platform::NotificationToken> tokens;
};

// Defined here, below KeyboardObservers, because destroying the owned observers needs the complete
// type.
LoginViewController::~LoginViewController() = default;

void LoginViewController::setup() { screen::wire<LoginInteractor, LoginPresenter, LoginRouter>(*this); }

// Gives null when there is no app delegate or window, or when the window's root is something other
// than a navigation controller.
std::shared_ptr<ui::NavigationController> LoginViewController::applicationNavigationStack() {
    auto delegate = AppDelegate::shared();
    auto window = delegate ? delegate->window : nullptr;
    return window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
}

std::shared_ptr<ui::BarButtonItem> LoginViewController::loginItem() { return navigationItem().rightBarButtonItem(); }

// Does nothing before loadView has installed the item.
void LoginViewController::setLoginItemEnabled(bool enabled) {
    if (auto item = loginItem()) item->setEnabled(enabled);
}

void LoginViewController::loadView() {
    // The root takes the device's screen size from the start, so the keyboard bar below can read a
    // real width from its bounds.
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    setView(root);
    // The controller owns the field and the field owns its action, so a strong capture would keep
    // all of them alive for ever. The bindWeak handlers below avoid the same cycle.
    auto weak = platform::weakSelf(this);

    backgroundScrollView = ui::ScrollView::create();
    backgroundScrollView->showsVerticalScrollIndicator = false;
    backgroundScrollView->alwaysBounceVertical = true;
    backgroundScrollView->setAccessibilityIdentifier("LoginScrollView");
    backgroundScrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(backgroundScrollView);
    auto form = ui::View::create();
    form->setTranslatesAutoresizingMaskIntoConstraints(false);
    backgroundScrollView->addSubview(form);

    auto title = ui::Label::create(localizedString("QK_Login_Title", "Welcome back"));
    title->setFont(appFont(DefaultFont::bold, 30));
    title->setTextColor(ui::Color::whiteColor());
    title->setAccessibilityIdentifier("LoginTitle");
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    form->addSubview(title);

    userNameHeaderLabel = headerLabel(localizedString("QK_Login_Username_Header", "Username"), "LoginUsernameHeader");
    usernameTextField = inputField("LoginUsernameField");
    usernameUnderlineImageView = underline("LoginUsernameUnderline");
    passwordHeaderLabel = headerLabel(localizedString("QK_Login_Password_Header", "Password"), "LoginPasswordHeader");
    passwordTextField = inputField("LoginPasswordField");
    passwordUnderlineImageView = underline("LoginPasswordUnderline");
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             userNameHeaderLabel, usernameTextField, usernameUnderlineImageView, passwordHeaderLabel, passwordTextField,
             passwordUnderlineImageView}) {
        form->addSubview(view);
    }
    // Both fields start out empty and unfocused, so their underlines start in the colour for that
    // state.
    usernameUnderlineImageView->setBackgroundColor(inactiveStatusColor());
    passwordUnderlineImageView->setBackgroundColor(inactiveStatusColor());
    // editingChanged fires after the text has changed, so the handler reads the new content; the
    // delegate's shouldChange callback is asked before. The cast holds because this action is
    // attached to a text field only.
    passwordTextField->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& control) {
        if (auto self = weak.lock()) self->passwordTextFieldEditingChanged(static_cast<ui::TextField&>(control));
    });

    showPasswordButton = iconButton("showPasswordIcon", "LoginShowPasswordButton");
    showPasswordButton->setHidden(true);
    // The password shows in clear only while the button is held: touch-down unmasks it and lifting
    // the finger masks it again.
    showPasswordButton->addAction(ui::ControlEvent::touchDown,
                                  platform::bindWeak(this, &LoginViewController::showPasswordTouchDown));
    showPasswordButton->addAction(ui::ControlEvent::touchUpInside,
                                  platform::bindWeak(this, &LoginViewController::showPasswordTouchUpInside));
    // Releasing outside the button masks the password too, so it never stays shown by accident.
    showPasswordButton->addAction(ui::ControlEvent::touchUpOutside,
                                  platform::bindWeak(this, &LoginViewController::showPasswordTouchUpInside));
    form->addSubview(showPasswordButton);

    // Sits on exactly the same spot as the show-password button, so the two must not be visible
    // together; both start hidden. The Touch ID image is the one that stays when the presenter
    // passes no image name.
    localAuthButton = iconButton("touchIDicon", "LoginLocalAuthButton");
    localAuthButton->setHidden(true);
    localAuthButton->addAction(ui::ControlEvent::touchUpInside,
                               platform::bindWeak(this, &LoginViewController::triggerLocalAuth));
    form->addSubview(localAuthButton);

    errorIconImageView = ui::ImageView::create(ui::Image::named("errorIcon"));
    errorIconImageView->setAccessibilityIdentifier("LoginErrorIcon");
    errorIconImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    form->addSubview(errorIconImageView);
    errorLabel = ui::Label::create();
    // Zero means no line limit: a long message wraps and makes the label taller, and whatever is
    // constrained to its bottom moves down with it.
    errorLabel->setNumberOfLines(0);
    errorLabel->setTextColor(ui::Color::rgba(1.0, 0.42, 0.47));
    errorLabel->setFont(appFont(DefaultFont::regular, 14));
    errorLabel->setAccessibilityIdentifier("LoginErrorLabel");
    errorLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    form->addSubview(errorLabel);

    rememberMeButton = ui::Button::create(ui::Button::Type::custom);
    rememberMeButton->setAccessibilityIdentifier("LoginRememberMeButton");
    rememberMeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    rememberMeButton->addAction(ui::ControlEvent::touchUpInside,
                                platform::bindWeak(this, &LoginViewController::rememberMeButtonTapped));
    form->addSubview(rememberMeButton);
    rememberMeImageView = ui::ImageView::create();
    rememberMeImageView->setContentMode(ui::ContentMode::center);
    // The check box and the label lie inside the button and ignore touches, so a tap on either one
    // counts as a tap on the button.
    rememberMeImageView->setUserInteractionEnabled(false);
    rememberMeImageView->setAccessibilityIdentifier("LoginRememberMeCheckBox");
    rememberMeImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    rememberMeButton->addSubview(rememberMeImageView);
    rememberMeLabel = ui::Label::create(localizedString("QK_Login_Remember_Me", "Remember me"));
    rememberMeLabel->setTextColor(ui::Color::whiteColor());
    rememberMeLabel->setFont(appFont(DefaultFont::regular, 15));
    rememberMeLabel->setUserInteractionEnabled(false);
    rememberMeLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    rememberMeButton->addSubview(rememberMeLabel);

    helpButton = ui::Button::create(ui::Button::Type::custom);
    helpButton->setTitle(localizedString("QK_Login_Need_Help", "Need help logging in?"));
    helpButton->setTitleColor(activeStatusColor());
    helpButton->titleLabel()->setFont(appFont(DefaultFont::medium, 15));
    helpButton->setAccessibilityIdentifier("LoginHelpButton");
    helpButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    helpButton->addAction(ui::ControlEvent::touchUpInside,
                          platform::bindWeak(this, &LoginViewController::helpButtonTapped));
    form->addSubview(helpButton);

    // Placed by frame, not by constraints, because it serves as the keyboard's accessory view. It
    // is 50 points high and as wide as the root.
    keyboardView = ui::View::create(ui::Rect(0, 0, root->bounds().width(), 50));
    keyboardView->setBackgroundColor(ui::Color::rgba(0, 8 / 255.0, 55 / 255.0, 0.92));
    keyboardView->setAccessibilityIdentifier("LoginKeyboardBar");
    auto signUp = ui::Button::create(ui::Button::Type::custom);
    signUp->setFrame(keyboardView->bounds());
    signUp->setAccessibilityIdentifier("LoginSignUpButton");
    signUp->addAction(ui::ControlEvent::touchUpInside,
                      platform::bindWeak(this, &LoginViewController::keyboardInputButtonTapped));
    // Must stay the bar's first subview: setupKeyboardInputView fetches the button as the front
    // one and casts it.
    keyboardView->addSubview(signUp);

    auto login = ui::BarButtonItem::create(localizedString("QK_Login_Button", "Log In"),
                                           platform::bindWeak(this, &LoginViewController::loginTapped));
    login->accessibilityIdentifier = "LoginItem";
    navigationItem().setRightBarButtonItem(login);

    // The remember-me row sits under the password field; while the error shows, its stronger constraint puts the
    // row under the error line instead.
    rememberMeStackTopConstraint = rememberMeButton->topAnchor().constraintEqualTo(errorLabel->bottomAnchor(), 18);
    // 250 is below the 500 given to the rival constraint, so at rest the row sits 26 points under
    // the password underline. Priorities are set before activation, because as required
    // constraints the two would contradict each other.
    rememberMeStackTopConstraint->setPriority(250);
    auto underPassword =
        rememberMeButton->topAnchor().constraintEqualTo(passwordUnderlineImageView->bottomAnchor(), 26);
    underPassword->setPriority(500);

    // Horizontal positions follow from 32-point margins. On a form 375 wide the user name runs
    // from 32 to 343. The show-password button takes 311 to 343, and with the 8-point gap the
    // password field ends at 303, so typed text never runs under the button. The password
    // underline ends at the button's edge, which makes both underlines equally long. Constraints
    // written from the form's trailing edge give the margin as a positive number.
    activate({
        backgroundScrollView->topAnchor().constraintEqualTo(root->topAnchor()),
        backgroundScrollView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        backgroundScrollView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        backgroundScrollView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        form->topAnchor().constraintEqualTo(backgroundScrollView->topAnchor()),
        form->leadingAnchor().constraintEqualTo(backgroundScrollView->leadingAnchor()),
        form->widthAnchor().constraintEqualTo(root->widthAnchor()),
        form->heightAnchor().constraintEqualTo(root->heightAnchor()),
        title->topAnchor().constraintEqualTo(root->topAnchor(), 96),
        title->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        userNameHeaderLabel->topAnchor().constraintEqualTo(title->bottomAnchor(), 40),
        userNameHeaderLabel->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        usernameTextField->topAnchor().constraintEqualTo(userNameHeaderLabel->bottomAnchor(), 6),
        usernameTextField->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        form->trailingAnchor().constraintEqualTo(usernameTextField->trailingAnchor(), 32),
        usernameTextField->heightAnchor().constraintEqualToConstant(34),
        usernameUnderlineImageView->topAnchor().constraintEqualTo(usernameTextField->bottomAnchor(), 2),
        usernameUnderlineImageView->leadingAnchor().constraintEqualTo(usernameTextField->leadingAnchor()),
        usernameUnderlineImageView->trailingAnchor().constraintEqualTo(usernameTextField->trailingAnchor()),
        usernameUnderlineImageView->heightAnchor().constraintEqualToConstant(1),
        passwordHeaderLabel->topAnchor().constraintEqualTo(usernameUnderlineImageView->bottomAnchor(), 26),
        passwordHeaderLabel->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        passwordTextField->topAnchor().constraintEqualTo(passwordHeaderLabel->bottomAnchor(), 6),
        passwordTextField->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        showPasswordButton->leadingAnchor().constraintEqualTo(passwordTextField->trailingAnchor(), 8),
        form->trailingAnchor().constraintEqualTo(showPasswordButton->trailingAnchor(), 32),
        passwordTextField->heightAnchor().constraintEqualToConstant(34),
        showPasswordButton->centerYAnchor().constraintEqualTo(passwordTextField->centerYAnchor()),
        showPasswordButton->widthAnchor().constraintEqualToConstant(32),
        showPasswordButton->heightAnchor().constraintEqualToConstant(32),
        localAuthButton->centerXAnchor().constraintEqualTo(showPasswordButton->centerXAnchor()),
        localAuthButton->centerYAnchor().constraintEqualTo(showPasswordButton->centerYAnchor()),
        localAuthButton->widthAnchor().constraintEqualToConstant(32),
        localAuthButton->heightAnchor().constraintEqualToConstant(32),
        passwordUnderlineImageView->topAnchor().constraintEqualTo(passwordTextField->bottomAnchor(), 2),
        passwordUnderlineImageView->leadingAnchor().constraintEqualTo(passwordTextField->leadingAnchor()),
        passwordUnderlineImageView->trailingAnchor().constraintEqualTo(showPasswordButton->trailingAnchor()),
        passwordUnderlineImageView->heightAnchor().constraintEqualToConstant(1),
        errorIconImageView->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        errorIconImageView->topAnchor().constraintEqualTo(errorLabel->topAnchor(), 1),
        errorIconImageView->widthAnchor().constraintEqualToConstant(16),
        errorIconImageView->heightAnchor().constraintEqualToConstant(16),
        errorLabel->topAnchor().constraintEqualTo(passwordUnderlineImageView->bottomAnchor(), 14),
        errorLabel->leadingAnchor().constraintEqualTo(errorIconImageView->trailingAnchor(), 8),
        form->trailingAnchor().constraintEqualTo(errorLabel->trailingAnchor(), 32),
        rememberMeStackTopConstraint,
        underPassword,
        rememberMeButton->leadingAnchor().constraintEqualTo(form->leadingAnchor(), 32),
        rememberMeButton->heightAnchor().constraintEqualToConstant(30),
        rememberMeImageView->leadingAnchor().constraintEqualTo(rememberMeButton->leadingAnchor()),
        rememberMeImageView->centerYAnchor().constraintEqualTo(rememberMeButton->centerYAnchor()),
        rememberMeImageView->widthAnchor().constraintEqualToConstant(22),
        rememberMeImageView->heightAnchor().constraintEqualToConstant(22),
        rememberMeLabel->leadingAnchor().constraintEqualTo(rememberMeImageView->trailingAnchor(), 10),
        rememberMeLabel->centerYAnchor().constraintEqualTo(rememberMeButton->centerYAnchor()),
        rememberMeButton->trailingAnchor().constraintEqualTo(rememberMeLabel->trailingAnchor()),
        helpButton->centerYAnchor().constraintEqualTo(rememberMeButton->centerYAnchor()),
        form->trailingAnchor().constraintEqualTo(helpButton->trailingAnchor(), 32),
    });
}

// Runs once per loaded view, so observers and the tap recognizer are added a single time however
// often the screen appears.
void LoginViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The app's blue, from night at the top to its brand blue at the bottom.
    backgroundWithGradient(*view(), ui::Color::rgba(0, 8 / 255.0, 55 / 255.0),
                           ui::Color::rgba(41 / 255.0, 60 / 255.0, 159 / 255.0));
    updateRememberMeButton();
    hideKeyboard();
    setKeyboardNotifications();
    // Keeps the icon's proportions when its image doesn't fill the 32 by 32 button exactly.
    localAuthButton->imageView()->setContentMode(ui::ContentMode::scaleAspectFit);
    setupKeyboardInputView();
    setupNavBarUI();
}

// Called on every appearance to bring the form back to its starting state. The delegates are set
// here, before viewWillAppear gives the user name focus, so the focus callback already reaches
// this screen.
void LoginViewController::setupUI() {
    auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
    usernameTextField->delegate = self;
    passwordTextField->delegate = self;
    passwordHeaderLabel->setHidden(true);
    showPasswordPlaceholder();
    // Half of the 22-point width and height, which makes the check box a circle.
    rememberMeImageView->layer().cornerRadius = 11.0;
    rememberMeImageView->layer().borderColor = activeStatusColor();
    rememberMeImageView->layer().borderWidth = 1.0;
    passwordTextField->setSecureTextEntry(true);
    // Hidden first, then the interactor is asked: the button comes back only if the answer reaches
    // displayLocalAuthButton. Without an interactor it stays hidden.
    localAuthButton->setHidden(true);
    if (interactor) interactor->updateLocalAuthButton();
    updateRememberMeButton();
    // Log In starts disabled; the check scheduled after an edit enables it once both fields have
    // text.
    setLoginItemEnabled(false);
    navigationItem().setHidesBackButton(true);
    if (auto statusBar = ui::Application::shared().statusBarView())
        statusBar->setBackgroundColor(ui::Color::clearColor());
}

void LoginViewController::setupNavBarUI() {
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
    if (auto item = loginItem()) {
        ui::TextAttributes normal;
        normal.font = appFont(DefaultFont::medium, 17);
        normal.foregroundColor = ui::Color::whiteColor();
        item->setTitleTextAttributes(normal, ui::ControlState::normal);
        // Copied from the normal attributes, so the disabled title differs in colour only.
        ui::TextAttributes disabled = normal;
        disabled.foregroundColor = ui::Color::grayColor();
        item->setTitleTextAttributes(disabled, ui::ControlState::disabled);
    }
    if (hideBackButton) navigationItem().setHidesBackButton(true);
    // The bar's own back button stays hidden; the back item in its place returns to the screen below, when
    // there is one and the screen was not opened without a way back.
    // (A screen being pushed is not in its stack yet when it loads: any screen at the bottom but this one is below.)
    auto stack = navigationController();
    // With welcome at the bottom of the stack, the front is another screen and the arrow is added.
    // When login itself is the bottom screen, or the stack is empty, there is nothing to return to
    // and no arrow appears.
    if (!hideBackButton && stack && !stack->viewControllers().empty() &&
        stack->viewControllers().front().get() != this) {
        auto weak = platform::weakSelf(this);
        // The back item belongs to this screen's navigation item, so its handler holds the screen
        // weakly.
        setStandardBackArrow(*this, [weak] {
            if (auto self = weak.lock()) self->backTapped();
        });
        navigationItem().leftBarButtonItem()->accessibilityIdentifier = "LoginBackItem";
    }
}

void LoginViewController::setupKeyboardInputView() {
    // Both fields share one bar, so it stays the same when focus moves from one to the other.
    usernameTextField->setInputAccessoryView(keyboardView);
    passwordTextField->setInputAccessoryView(keyboardView);
    ui::TextAttributes plain;
    plain.foregroundColor = ui::Color::whiteColor();
    plain.font = appFont(DefaultFont::regular, 15);
    ui::AttributedString title("Don't have an account? ", plain);
    ui::TextAttributes link = plain;
    link.foregroundColor = activeStatusColor();
    title.append(ui::AttributedString("Sign up", link));
    // Relies on the sign-up button being the first subview of the bar; with another kind of view
    // in front the cast would give null and the next line would fail.
    keyboardInputButton = std::dynamic_pointer_cast<ui::Button>(keyboardView->subviews().front());
    keyboardInputButton->setAttributedTitle(title);
}

void LoginViewController::setKeyboardNotifications() {
    // The two handlers are registered together; calling this again replaces the stored tokens.
    keyboardObservers_ = std::make_unique<KeyboardObservers>(KeyboardObservers{
        observeKeyboard(*this, ui::KeyboardWillShowNotification, &LoginViewController::keyboardWillShow,
                        &LoginViewController::keyboardWillHide)});
}

void LoginViewController::hideKeyboard() {
    auto tap =
        ui::TapGestureRecognizer::create(platform::bindWeak(this, &LoginViewController::dismissKeyboardForContainer));
    // Lets the touch go on to the view under the finger, so a tap on a button both closes the
    // keyboard and presses the button.
    tap->cancelsTouchesInView = false;
    view()->addGestureRecognizer(tap);
}

void LoginViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The order matters: setupUI comes first because it sets the delegates and the resting look,
    // and only then does the user name take focus and turn to the active look.
    setupUI();
    errorIconImageView->setHidden(true);
    errorLabel->setHidden(true);
    // Drops the remember-me row back under the password field, since the error line has just been
    // hidden.
    rememberMeStackTopConstraint->setPriority(250);
    usernameTextField->becomeFirstResponder();
    // viewWillDisappear runs clearAndSecure on this field too, so plain entry has to be restored
    // on each visit.
    usernameTextField->setSecureTextEntry(false);
    // The exchange empties the stored name, so it fills the field on one appearance only and a
    // later visit isn't overwritten. An empty name is used up as well but leaves the field alone.
    if (auto name = std::exchange(prefilledUserName, std::nullopt); name && !name->empty())
        usernameTextField->setText(*name);
    // Comes last, so the form is fully reset before a biometric login can start to change it.
    if (!shouldntPromptLocalAuth) attemptLocalAuth();
}

void LoginViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Reported once the transition has ended, and again on each return to the screen.
    if (interactor) interactor->screenAppeared();
}

void LoginViewController::viewWillDisappear(bool animated) {
    // The fields exist only after loadView. This runs whenever the screen is left, also when
    // another one is pushed on top, so typed credentials don't wait in the form.
    if (usernameTextField && passwordTextField) {
        usernameTextField->clearAndSecure();
        passwordTextField->clearAndSecure();
    }
    // The screen holds the first responder to keep its keyboard bar docked; the bar must not follow the user to
    // the next screen.
    if (isFirstResponder()) resignFirstResponder();
    ui::ViewController::viewWillDisappear(animated);
}

// The header takes over the placeholder's role while the field is edited, so the placeholder is
// removed in both its attributed and its plain form.
void LoginViewController::setUsernameTextFieldActive() {
    userNameHeaderLabel->setHidden(false);
    userNameHeaderLabel->setTextColor(activeStatusColor());
    usernameUnderlineImageView->setBackgroundColor(activeStatusColor());
    usernameTextField->setAttributedPlaceholder(std::nullopt);
    usernameTextField->setPlaceholder("");
}

void LoginViewController::setPasswordFieldActive() {
    passwordHeaderLabel->setHidden(false);
    passwordHeaderLabel->setTextColor(activeStatusColor());
    passwordUnderlineImageView->setBackgroundColor(activeStatusColor());
    passwordTextField->setAttributedPlaceholder(std::nullopt);
    passwordTextField->setPlaceholder("");
}

void LoginViewController::showUsernamePlaceholder() {
    setStyleAndTextForPlaceHolder(*usernameTextField, ::Appearance::Style::corvaneBody,
                                  localizedString("QK_Current_Username_Placeholder", "Username"),
                                  inactiveStatusColor());
}

void LoginViewController::showPasswordPlaceholder() {
    setStyleAndTextForPlaceHolder(*passwordTextField, ::Appearance::Style::corvaneBody,
                                  localizedString("QK_Change_Password_Placeholder", "Password"), inactiveStatusColor());
}

// Puts each field back to its normal colours according to focus. An unfocused field gets the
// colour for one with content, which fits the caller here: textFieldDidBeginEditing calls this
// only when both fields have text.
void LoginViewController::hideIncorrectDisplayError() {
    if (usernameTextField->isFirstResponder()) {
        setUsernameTextFieldActive();
    } else {
        usernameUnderlineImageView->setBackgroundColor(inactiveWithContentStatusColor());
        userNameHeaderLabel->setTextColor(inactiveWithContentStatusColor());
    }
    if (passwordTextField->isFirstResponder()) {
        setPasswordFieldActive();
    } else {
        passwordUnderlineImageView->setBackgroundColor(inactiveWithContentStatusColor());
        passwordHeaderLabel->setTextColor(inactiveWithContentStatusColor());
    }
    errorIconImageView->setHidden(true);
    errorLabel->setHidden(true);
    // Back below the rival's 500, so the row leaves the error line and returns to its place under
    // the password field.
    rememberMeStackTopConstraint->setPriority(250);
}

// Ignores its argument and asks which field has focus, so one handler serves both.
void LoginViewController::textFieldDidBeginEditing(ui::TextField&) {
    auto userNameCount = platform::text::characterCount(usernameTextField->text());
    auto passwordCount = platform::text::characterCount(passwordTextField->text());
    if (usernameTextField->isFirstResponder()) {
        setUsernameTextFieldActive();
    } else if (passwordTextField->isFirstResponder()) {
        setPasswordFieldActive();
    }
    // An error stays visible while either field is empty; going back into a field when both are
    // filled removes it.
    if (userNameCount > 0 && passwordCount > 0) hideIncorrectDisplayError();
}

bool LoginViewController::textFieldShouldChangeCharactersIn(ui::TextField&, ui::TextRange, const std::string&) {
    // The edit is applied after this answer, so the login item follows the fields a moment later.
    auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
    // For example, with a user name present and the first password character typed, the password
    // still counts 0 here; when the delayed check runs it counts 1 and Log In is enabled. The
    // capture is strong, so the screen and its fields live at least until the check has run.
    platform::DispatchQueue::main().asyncAfter(loginItemCheckDelay, [self] {
        bool empty = platform::text::characterCount(self->usernameTextField->text()) == 0 ||
                     platform::text::characterCount(self->passwordTextField->text()) == 0;
        self->setLoginItemEnabled(!empty);
    });
    return true;
}

// Checks both fields, whichever one ended: an empty one gets its placeholder back and loses its
// header, a filled one keeps its header in white. This undoes the look given by the two
// active-state methods.
void LoginViewController::textFieldDidEndEditing(ui::TextField&) {
    if (platform::text::characterCount(usernameTextField->text()) == 0) {
        showUsernamePlaceholder();
        userNameHeaderLabel->setHidden(true);
        usernameUnderlineImageView->setBackgroundColor(inactiveStatusColor());
    } else {
        userNameHeaderLabel->setTextColor(inactiveWithContentStatusColor());
        usernameUnderlineImageView->setBackgroundColor(inactiveWithContentStatusColor());
    }
    if (platform::text::characterCount(passwordTextField->text()) == 0) {
        showPasswordPlaceholder();
        passwordHeaderLabel->setHidden(true);
        passwordUnderlineImageView->setBackgroundColor(inactiveStatusColor());
    } else {
        passwordHeaderLabel->setTextColor(inactiveWithContentStatusColor());
        passwordUnderlineImageView->setBackgroundColor(inactiveWithContentStatusColor());
    }
    view()->becomeFirstResponder();
}

bool LoginViewController::textFieldShouldReturn(ui::TextField& field) {
    // Compared by address, since both fields share this delegate. Return on a filled user name
    // moves on to the password; on an empty one the focus stays where it is.
    if (&field == usernameTextField.get()) {
        if (platform::text::characterCount(field.text()) > 0) passwordTextField->becomeFirstResponder();
        return true;
    }
    if (&field == passwordTextField.get() && platform::text::characterCount(field.text()) > 0) {
        // Focus is given up before the login starts, so the keyboard is on its way out and the
        // end-of-editing styling is done by then.
        usernameTextField->resignFirstResponder();
        passwordTextField->resignFirstResponder();
        startValidateLogin(usernameTextField->text(), passwordTextField->text());
    }
    return true;
}

// Sends only whether there is text, never the password itself. The interactor's answer comes back
// through the presenter as displayPasswordButtons.
void LoginViewController::passwordTextFieldEditingChanged(ui::TextField& field) {
    if (interactor) interactor->passwordEdited(platform::text::characterCount(field.text()) > 0);
}

// Paired with the method below: every press that unmasks the password must be followed by one that
// masks it again.
void LoginViewController::showPasswordTouchDown() { passwordTextField->setSecureTextEntry(false); }

void LoginViewController::showPasswordTouchUpInside() { passwordTextField->setSecureTextEntry(true); }

void LoginViewController::backTapped() {
    if (auto stack = navigationController()) stack->popViewController(true);
}

void LoginViewController::dismissKeyboardForContainer() {
    // Taking first responder moves it from the field to the screen, which keeps the sign-up bar
    // docked; endEditing then closes any editing still under way in the view.
    becomeFirstResponder();
    view()->endEditing(true);
}

void LoginViewController::keyboardWillShow(const platform::Notification& notification) {
    // The key is looked up before it is read, and a notification without a readable frame leaves
    // the scroll position alone.
    auto frame = notification.userInfo.contains(ui::KeyboardFrameEndUserInfoKey)
                     ? ui::rectFromJson(notification.userInfo[ui::KeyboardFrameEndUserInfoKey])
                     : std::nullopt;
    if (!frame) return;
    switch (screenType()) {
    // The offset is a share of the keyboard's final height, with a divisor for each screen type; a
    // taller keyboard scrolls the form further. Other screen types don't scroll at all.
    case ScreenType::iPhones_5_5s_5c_SE: keyboardScrollOffset(frame->height() / scrollOffsetFactorSE); break;
    case ScreenType::iPhones_6_6s_7_8: keyboardScrollOffset(frame->height() / scrollOffsetFactor); break;
    default: break;
    }
}

void LoginViewController::keyboardWillHide(const platform::Notification& notification) {
    auto frame = notification.userInfo.contains(ui::KeyboardFrameEndUserInfoKey)
                     ? ui::rectFromJson(notification.userInfo[ui::KeyboardFrameEndUserInfoKey])
                     : std::nullopt;
    // The frame's height isn't used here; its presence is just the condition for acting, as in
    // keyboardWillShow.
    if (!frame) return;
    switch (screenType()) {
    // Returns to a fixed resting offset for the same two screen types that keyboardWillShow moves,
    // so the two switches must list the same cases.
    case ScreenType::iPhones_5_5s_5c_SE: keyboardScrollOffset(scrollInsetFactorSE); break;
    case ScreenType::iPhones_6_6s_7_8: keyboardScrollOffset(scrollInsetFactor); break;
    default: break;
    }
}

// Sets an absolute vertical position and keeps the horizontal one. As nothing is added to the
// current offset, repeated keyboard notifications, such as on a change of keyboard, don't push the
// form further each time.
void LoginViewController::keyboardScrollOffset(double offset) {
    backgroundScrollView->setContentOffset({backgroundScrollView->contentOffset().x, offset}, true);
}
