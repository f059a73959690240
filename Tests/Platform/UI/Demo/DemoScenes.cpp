/*
 * Builds the demo screens in code and wires their controls to visible results that a test can
 * read, such as a status text, a counter or a log entry. `makeDemo` puts the home screen in a
 * navigation stack, and its buttons push a form, present an alert or a sheet, or start a fade. The
 * screens it opens by pushing share its log, so their appearance steps land in one list in the
 * order they happen. The list screen stands by itself and acts as data source and delegate of its
 * own table. Views and constraints are made in `viewDidLoad`, so the public view pointers are null
 * before that.
 */
#include "Tests/Platform/UI/Demo/DemoScenes.h"

#include <limits>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Window.h"

namespace demo {

using namespace ui;

// Like the other three appearance methods, it runs the base class first and then logs, so an entry
// such as "home.willAppear" means that the base step is done.
void LoggingScreen::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    note("willAppear");
}
void LoggingScreen::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    note("didAppear");
}
void LoggingScreen::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    note("willDisappear");
}
void LoggingScreen::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    note("didDisappear");
}

namespace {
std::shared_ptr<Button> makeButton(const std::string& title, const std::string& identifier) {
    auto button = Button::create(Button::Type::system);
    button->setTitle(title);
    button->setAccessibilityIdentifier(identifier);
    return button;
}

// Turns off the constraints made from the autoresizing mask, which would compete with the explicit
// ones, and adds the view to its parent. Constraints between the two can be activated only once
// they share a hierarchy, so call this first. The concrete type is returned so that the result can
// go straight into a typed field.
template <typename T>
std::shared_ptr<T> placed(const std::shared_ptr<View>& parent, std::shared_ptr<T> view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(view);
    return view;
}
}  // namespace

std::shared_ptr<HomeScreen> HomeScreen::create(std::shared_ptr<Log> log) {
    auto screen = std::make_shared<HomeScreen>(std::move(log));
    screen->setTitle("Demo");
    return screen;
}

void HomeScreen::viewDidLoad() {
    note("load");
    auto root = view();
    root->setBackgroundColor(Color::whiteColor());
    auto openForm = makeButton("Open Form", "openForm");
    auto showAlert = makeButton("Show Alert", "showAlert");
    auto showSheet = makeButton("Show Sheet", "showSheet");
    auto animate = makeButton("Animate", "animate");
    status = Label::create("Ready");
    status->setAccessibilityIdentifier("status");
    auto stack = placed<StackView>(root, StackView::create({openForm, showAlert, showSheet, animate, status}));
    stack->setAxis(LayoutAxis::vertical);
    stack->setAlignment(StackView::Alignment::center);
    stack->setSpacing(12);
    badge = placed(root, View::create());
    badge->setBackgroundColor(Color::systemRed());
    // Half of the 24 point width, which makes the square badge a circle.
    badge->layer().cornerRadius = 12;
    auto guide = root->safeAreaLayoutGuide();
    LayoutConstraint::activate({
        stack->topAnchor().constraintEqualTo(LayoutAnchor(guide, LayoutAttribute::top), 24),
        stack->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        badge->widthAnchor().constraintEqualToConstant(24),
        badge->heightAnchor().constraintEqualTo(badge->widthAnchor()),
        badge->topAnchor().constraintEqualTo(stack->bottomAnchor(), 24),
        badge->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
    });

    // The buttons belong to this screen's view and keep their actions. A strong pointer in an
    // action would make a cycle that keeps the screen alive, so each action locks the weak one and
    // does nothing if the screen is gone.
    auto weak = platform::weakSelf(this);
    openForm->addAction(ControlEvent::touchUpInside, [weak](Control&) {
        auto self = weak.lock();
        if (!self) return;
        // A new form is made on each tap and kept in `lastForm`, where a test can reach the one
        // pushed last.
        self->lastForm = FormScreen::create(self->log_);
        self->navigationController()->pushViewController(self->lastForm, true);
    });
    showAlert->addAction(ControlEvent::touchUpInside, [weak](Control&) {
        auto self = weak.lock();
        if (!self) return;
        auto alert = AlertController::create("Connection lost", "Try again?", AlertController::Style::alert);
        // The handler captures the weak pointer again, not the locked `self`, so an open alert
        // does not keep the home screen alive.
        alert->addAction(AlertAction::create("Not Now", AlertAction::Style::cancel, [weak](AlertAction&) {
            if (auto s = weak.lock()) s->status->setText("Not now");
        }));
        alert->addAction(AlertAction::create("Retry", AlertAction::Style::defaultStyle, [weak](AlertAction&) {
            if (auto s = weak.lock()) s->status->setText("Retrying");
        }));
        self->present(alert, true);
    });
    showSheet->addAction(ControlEvent::touchUpInside, [weak](Control&) {
        auto self = weak.lock();
        if (!self) return;
        auto sheet = AlertController::create("Sort by", std::nullopt, AlertController::Style::actionSheet);
        for (auto title : {"Name", "Date"})
            sheet->addAction(AlertAction::create(title, AlertAction::Style::defaultStyle,
                                                 [weak, title = std::string(title)](AlertAction&) {
                                                     // The action owns a copy of its title: choosing
                                                     // "Date" sets the status to "Sorted by Date".
                                                     if (auto s = weak.lock()) s->status->setText("Sorted by " + title);
                                                 }));
        // Has no handler, so cancelling leaves the status as it was.
        sheet->addAction(AlertAction::create("Cancel", AlertAction::Style::cancel));
        self->present(sheet, true);
    });
    animate->addAction(ControlEvent::touchUpInside, [weak](Control&) {
        auto self = weak.lock();
        if (!self) return;
        self->status->setText("Fading");
        // The status reads "Fading" from the tap until the completion runs, which then tells a
        // finished fade from one that was cut short. The completion holds the screen weakly, as it
        // may be gone by then.
        View::animate(
            0.5, [self] { self->badge->setAlpha(0); },
            [weak](bool finished) {
                if (auto s = weak.lock()) s->status->setText(finished ? "Faded" : "Interrupted");
            });
    });
}

std::shared_ptr<FormScreen> FormScreen::create(std::shared_ptr<Log> log) {
    auto screen = std::make_shared<FormScreen>(std::move(log));
    screen->setTitle("Sign In");
    return screen;
}

void FormScreen::viewDidLoad() {
    note("load");
    auto root = view();
    root->setBackgroundColor(Color::white(0.96));
    userName = placed(root, TextField::create());
    userName->setPlaceholder("User name");
    userName->setAccessibilityIdentifier("userName");
    password = placed(root, TextField::create());
    password->setPlaceholder("Password");
    password->setSecureTextEntry(true);
    password->setAccessibilityIdentifier("password");
    for (auto& field : {userName, password}) {
        // The form is the delegate of both fields, so the delegate methods tell them apart by
        // address or identifier. `strongSelf` needs the form to be owned by a `shared_ptr`, as
        // `create` arranges.
        field->delegate = std::static_pointer_cast<FormScreen>(platform::strongSelf(this));
        field->setBackgroundColor(Color::whiteColor());
        field->layer().cornerRadius = 6;
        // One counter serves both fields.
        field->addAction(ControlEvent::editingChanged, [this](Control&) { ++editingChanges; });
    }
    errorLabel = placed(root, Label::create("That user name and password do not match."));
    errorLabel->setTextColor(Color::systemRed());
    errorLabel->setNumberOfLines(0);
    errorLabel->setHidden(true);
    errorLabel->setAccessibilityIdentifier("error");
    rememberLabel = placed(root, Label::create("Remember me"));
    signIn = placed(root, makeButton("Go", "signIn"));
    signIn->setBackgroundColor(Color::systemBlue());
    signIn->setTitleColor(Color::whiteColor());
    signIn->layer().cornerRadius = 8;

    auto guide = root->safeAreaLayoutGuide();
    auto margins = root->layoutMarginsGuide();
    auto lead = [&](const std::shared_ptr<View>& v) {
        return v->leadingAnchor().constraintEqualTo(LayoutAnchor(margins, LayoutAttribute::leading), 12);
    };
    // The offset is negative because trailing distances grow outwards: -12 moves the edge 12
    // points inside the margin.
    auto trail = [&](const std::shared_ptr<View>& v) {
        return v->trailingAnchor().constraintEqualTo(LayoutAnchor(margins, LayoutAttribute::trailing), -12);
    };
    // Two constraints compete for the top of the remember-me row, and both stay active. The one
    // with priority 750 wins over the one with 250, so at first the row sits 24 points below the
    // password and ignores the hidden error. `submit` swaps the two numbers. Neither may be a
    // required constraint, or they could not both be active without a conflict.
    rememberBelowPassword = rememberLabel->topAnchor().constraintEqualTo(password->bottomAnchor(), 24);
    rememberBelowPassword->setPriority(750);
    rememberBelowError = rememberLabel->topAnchor().constraintEqualTo(errorLabel->bottomAnchor(), 12);
    rememberBelowError->setPriority(250);
    LayoutConstraint::activate({
        userName->topAnchor().constraintEqualTo(LayoutAnchor(guide, LayoutAttribute::top), 32),
        lead(userName),
        trail(userName),
        userName->heightAnchor().constraintEqualToConstant(44),
        password->topAnchor().constraintEqualTo(userName->bottomAnchor(), 16),
        lead(password),
        trail(password),
        password->heightAnchor().constraintEqualTo(userName->heightAnchor()),
        errorLabel->topAnchor().constraintEqualTo(password->bottomAnchor(), 8),
        lead(errorLabel),
        trail(errorLabel),
        rememberBelowPassword,
        rememberBelowError,
        lead(rememberLabel),
        signIn->topAnchor().constraintEqualTo(rememberLabel->bottomAnchor(), 24),
        signIn->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        // At least 120 wide whatever the title, never wider than the margins.
        signIn->widthAnchor().constraintGreaterThanOrEqualToConstant(120),
        signIn->widthAnchor().constraintLessThanOrEqualTo(LayoutAnchor(margins, LayoutAttribute::width)),
        signIn->heightAnchor().constraintGreaterThanOrEqualToConstant(44),
    });
    auto weak = std::static_pointer_cast<FormScreen>(platform::strongSelf(this));
    // `weak` owns the form, but just until this method returns. The action captures `weakSelf`
    // instead, so the button does not keep its own screen alive.
    std::weak_ptr<FormScreen> weakSelf = weak;
    signIn->addAction(ControlEvent::touchUpInside, [weakSelf](Control&) {
        if (auto self = weakSelf.lock()) self->submit();
    });
}

// Runs from the button and from the return key in the password field. The form must be in a
// window, as the window is used to end editing before the result is shown.
void FormScreen::submit() {
    view()->window()->endEditing(true);
    // The user name plays no part in the check. An empty password counts as wrong.
    bool wrong = password->text() != "secret";
    errorLabel->setHidden(!wrong);
    // The remember-me row follows the error while it shows.
    rememberBelowPassword->setPriority(wrong ? 250 : 750);
    // Always the opposite of the line above, so exactly one of the two constraints is the stronger
    // one.
    rememberBelowError->setPriority(wrong ? 750 : 250);
    // The new priorities only mark the layout as out of date. Laying out inside the animation
    // block is what makes the row slide to its new place instead of jumping there.
    View::animate(0.25, [this] { view()->layoutIfNeeded(); });
}

// The delegate methods record entries such as "userName.shouldBegin" in `delegateCalls`, apart
// from the shared log, so a test can check their order.
bool FormScreen::textFieldShouldBeginEditing(TextField& field) {
    delegateCalls.push_back(field.accessibilityIdentifier() + ".shouldBegin");
    return true;
}
void FormScreen::textFieldDidBeginEditing(TextField& field) {
    delegateCalls.push_back(field.accessibilityIdentifier() + ".didBegin");
}
void FormScreen::textFieldDidEndEditing(TextField& field) {
    delegateCalls.push_back(field.accessibilityIdentifier() + ".didEnd");
}

bool FormScreen::textFieldShouldChangeCharactersIn(TextField& field, TextRange range, const std::string& text) {
    // Logged before the decision, so refused edits show up too. Typing one letter after three
    // others with nothing selected gives "userName.change@3+0".
    delegateCalls.push_back(field.accessibilityIdentifier() + ".change@" + std::to_string(range.location) + "+" +
                            std::to_string(range.length));
    // User names have no spaces.
    return &field != userName.get() || text.find(' ') == std::string::npos;
}

bool FormScreen::textFieldShouldReturn(TextField& field) {
    delegateCalls.push_back(field.accessibilityIdentifier() + ".shouldReturn");
    // Return in the user name moves on to the password; return there submits the form as the
    // button does.
    if (&field == userName.get()) password->becomeFirstResponder();
    else submit();
    return true;
}

std::shared_ptr<ListScreen> ListScreen::create(std::shared_ptr<Log> log) {
    return std::make_shared<ListScreen>(std::move(log));
}

std::string ListScreen::textOf(int row) {
    std::string text = "Account " + std::to_string(row);
    // Row 0 gets the long note as well, since 0 % 100 is 0; the next ones are rows 100 and 200.
    if (row % 100 == 0) text += ": a long note about this account that wraps over several lines of the list row";
    return text;
}

void ListScreen::viewDidLoad() {
    note("load");
    setTitle("Accounts");
    table = placed(view(), TableView::create());
    table->setAccessibilityIdentifier("accounts");
    auto weak = platform::weakSelf(this);
    table->registerCell("Account", [weak] {
        // Counts cells that are built. A row served by a reused cell does not come through here,
        // so the count shows how well reuse works.
        if (auto self = weak.lock()) ++self->cellsMade;
        return TableViewCell::create();
    });
    auto self = std::static_pointer_cast<ListScreen>(platform::strongSelf(this));
    table->dataSource = self;
    table->setDelegate(self);
    refresh = RefreshControl::create();
    refresh->addAction(ControlEvent::valueChanged, [weak](Control&) {
        // Stands in for a slow load: the new data arrives `refreshSeconds` after the pull. The
        // waiting block holds the screen weakly, so leaving the list early drops the reload.
        platform::DispatchQueue::main().asyncAfter(refreshSeconds, [weak] {
            auto self = weak.lock();
            if (!self) return;
            ++self->reloads;
            // The rows are reloaded before the spinner is told to stop, so the list is up to date
            // when it closes.
            self->table->reloadData();
            self->refresh->endRefreshing();
        });
    });
    table->setRefreshControl(refresh);
    auto root = view();
    LayoutConstraint::activate({
        table->topAnchor().constraintEqualTo(root->topAnchor()),
        table->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        table->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        table->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
    });
}

std::shared_ptr<TableViewCell> ListScreen::tableViewCellForRowAt(TableView& tableView, const IndexPath& path) {
    // The identifier must be the one registered in `viewDidLoad`.
    auto cell = tableView.dequeueReusableCell("Account", path);
    // A reused cell still carries the text of its former row, so the text is set each time.
    cell->textLabel()->setText(textOf(path.row));
    return cell;
}

double ListScreen::tableViewHeightForRowAt(TableView&, const IndexPath& path) {
    // The hidden row gets the smallest positive double: too small to see, yet not zero. The other
    // rows size themselves from their content.
    return path.row == hiddenRow ? std::numeric_limits<double>::denorm_min() : TableView::automaticDimension;
}

void ListScreen::tableViewDidSelectRowAt(TableView&, const IndexPath& path) {
    // Uses the short form, so row 100 gives "Account 100" without the note that `textOf` adds.
    setTitle("Account " + std::to_string(path.row));
}

std::shared_ptr<NavigationController> makeDemo(const std::shared_ptr<Log>& log) {
    return NavigationController::create(HomeScreen::create(log));
}

}  // namespace demo
