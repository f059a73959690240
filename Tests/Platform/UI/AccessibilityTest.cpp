// What assistive technology reads of our views through Qt's accessibility interfaces (the AT-SPI bridge sends
// these on to screen readers and UI automation): roles, words, states, places, actions, editing, and the events
// that tell it what changed.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Scene/SceneView.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Platform/UI/Private/Accessibility.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/Switch.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "Tests/Support/TestSupport.h"

using namespace ui;
using ui::testing::UITestDriver;

namespace {

// Keeps the interface's id and not its pointer, so that an event can still be matched after the
// interface has been deleted.
struct Told {
    QAccessible::Event type;
    QAccessible::Id id;
};

// One log shared by the event handler and the fixture's told(). It outlives each test, which is
// why SetUp empties it.
std::vector<Told>& toldEvents() {
    static std::vector<Told> events;
    return events;
}

// Runs for each event the fixture observes. An event without an interface is logged with id 0, so
// its type is still kept.
void recordEvent(QAccessibleEvent& event) {
    auto* iface = event.accessibleInterface();
    toldEvents().push_back({event.type(), iface ? QAccessible::uniqueId(iface) : 0});
    // As the AT-SPI bridge does when children come or go: it asks the parent where the child is (or was).
    if (iface && (event.type() == QAccessible::ObjectCreated || event.type() == QAccessible::ObjectDestroyed)) {
        // The answers are thrown away; what matters is that both calls work while a child is
        // arriving or leaving, when the parent's list may be half changed.
        if (auto* parent = iface->parent()) {
            parent->indexOfChild(iface);
            parent->childCount();
        }
    }
}

std::string str(const QString& s) { return s.toStdString(); }

// As a reader meets the app: assistive technology switched on, every event it is told recorded.
class AccessibilityTest : public ::testing::Test {
protected:
    // The observer is installed before accessibility is switched on, so that events sent from the
    // switch onwards are recorded.
    void SetUp() override {
        toldEvents().clear();
        ui::testing::observeAccessibilityEvents(recordEvent);
        QAccessible::setActive(true);
    }
    // Undoes SetUp in reverse: accessibility goes off first, and only then is the recorder
    // replaced by an empty observer.
    void TearDown() override {
        QAccessible::setActive(false);
        ui::testing::observeAccessibilityEvents({});
    }

    // Gives null when the window has no host widget. walk() and find() accept that, so a missing
    // window shows up as an object not found.
    static QAccessibleInterface* windowOf(UITestDriver& driver) {
        auto* host = ui::testing::hostWidget(*driver.window());
        return host ? QAccessible::queryAccessibleInterface(host) : nullptr;
    }

    // Visits a parent before its children, depth first, and skips null children. The count is read
    // again at each step, so the walk follows a tree that changes while it is being read.
    static void walk(QAccessibleInterface* iface, const std::function<void(QAccessibleInterface*)>& visit) {
        if (!iface) return;
        visit(iface);
        for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), visit);
    }

    // The object whose accessible id (its description, under Qt 6.4) is `identifier`.
    static QAccessibleInterface* find(UITestDriver& driver, const std::string& identifier) {
        // The first match in walk order wins, but the walk still runs to the end, so each lookup
        // also touches the rest of the tree. Null means that nothing shown has this identifier;
        // tests rely on that for hidden and covered views.
        QAccessibleInterface* found = nullptr;
        walk(windowOf(driver), [&](QAccessibleInterface* iface) {
            if (!found && str(iface->text(QAccessible::Description)) == identifier) found = iface;
        });
        return found;
    }

    // True if at least one such event has been logged since the log was last cleared. Neither the
    // number of events nor their order is checked.
    static bool told(QAccessible::Event type, QAccessible::Id id) {
        return std::any_of(toldEvents().begin(), toldEvents().end(),
                           [&](const Told& event) { return event.type == type && event.id == id; });
    }
    // Takes the id from a live interface; a null one, as from a failed find(), counts as not told.
    // For a view that may already be gone, save the id beforehand and use the overload above.
    static bool told(QAccessible::Event type, QAccessibleInterface* iface) {
        return iface && told(type, QAccessible::uniqueId(iface));
    }
};

std::shared_ptr<Label> label(const std::string& text, const std::string& identifier, Rect frame) {
    auto view = Label::create(text);
    view->setAccessibilityIdentifier(identifier);
    view->setFrame(frame);
    return view;
}

// An empty title is not set at all, which leaves a button that has to find its name elsewhere,
// such as in a label inside it.
std::shared_ptr<Button> button(const std::string& title, const std::string& identifier, Rect frame) {
    auto view = Button::create();
    if (!title.empty()) view->setTitle(title);
    view->setAccessibilityIdentifier(identifier);
    view->setFrame(frame);
    return view;
}

std::shared_ptr<TextField> field(const std::string& placeholder, const std::string& identifier, Rect frame) {
    auto view = TextField::create(frame);
    view->setPlaceholder(placeholder);
    view->setAccessibilityIdentifier(identifier);
    return view;
}

// A login form as the app builds one: the fields sit in a plain view that holds them, the remember-me box is a
// button without a title around its label.
struct LoginForm {
    // The controller and the named views are ready before the constructor body puts them together.
    // The callbacks attached there capture this, so a form has to stay where it was built: the
    // callbacks of a copy would still count on the original.
    std::shared_ptr<ViewController> controller = ViewController::create();
    std::shared_ptr<TextField> user = field("Username", "FormUser", {20, 140, 335, 30});
    std::shared_ptr<TextField> password = field("Password", "FormPassword", {20, 190, 335, 30});
    std::shared_ptr<Button> logIn = button("Log In", "FormLogIn", {20, 240, 335, 44});
    std::shared_ptr<Button> remember = button("", "FormRemember", {20, 300, 200, 30});
    std::shared_ptr<Switch> toggle = Switch::create();
    std::shared_ptr<Label> title = label("Welcome back", "FormTitle", {20, 80, 335, 40});
    // A field whose form puts its name above it, without a placeholder.
    std::shared_ptr<TextField> email = field("", "FormEmail", {20, 460, 335, 30});
    std::shared_ptr<View> handle = View::create({0, 520, 375, 40});
    int logIns = 0;
    int handleTaps = 0;
    int remembers = 0;
    int toggles = 0;

    LoginForm() {
        auto root = controller->view();
        root->setBackgroundColor(Color::whiteColor());
        root->addSubview(title);
        // Starts at the window's origin, so the frames of the two fields inside it are also their
        // places in the window. The position check on the password field relies on this.
        auto holder = View::create({0, 0, 375, 400});
        holder->addSubview(user);
        holder->addSubview(password);
        root->addSubview(holder);
        // Ends at y = 460, exactly where the email field begins, with the same left edge and
        // width. That closeness is what lets the field take "Email" as its name.
        root->addSubview(label("Email", "FormEmailHeader", {20, 430, 335, 30}));
        root->addSubview(email);
        handle->setAccessibilityIdentifier("FormHandle");
        // The recognizer is the only thing that sets this plain view apart from other containers;
        // it gives assistive technology something to press.
        handle->addGestureRecognizer(TapGestureRecognizer::create([this](GestureRecognizer&) { ++handleTaps; }));
        root->addSubview(handle);
        password->setSecureTextEntry(true);
        // Seven characters, the number of bullets that the secure text test expects.
        password->setText("hunter2");
        // Starts disabled, so tests can see a press refused and a change of state announced before
        // they enable it.
        logIn->setEnabled(false);
        logIn->addAction(ControlEvent::touchUpInside, [this](Control&) { ++logIns; });
        root->addSubview(logIn);
        // Has no identifier of its own; its words should surface only as the name of the button
        // around it.
        auto words = Label::create("Remember me");
        words->setFrame({30, 0, 150, 30});
        remember->addSubview(words);
        remember->addAction(ControlEvent::touchUpInside, [this](Control&) { ++remembers; });
        root->addSubview(remember);
        toggle->setAccessibilityIdentifier("FormSwitch");
        toggle->setFrame({20, 350, 51, 31});
        toggle->setOn(true);
        toggle->addAction(ControlEvent::valueChanged, [this](Control&) { ++toggles; });
        root->addSubview(toggle);
        // Gets no image, so there is no asset name to read and its accessible name stays empty.
        auto icon = ImageView::create();
        icon->setAccessibilityIdentifier("FormIcon");
        icon->setFrame({300, 350, 30, 30});
        root->addSubview(icon);
        // Hidden but given an identifier, so a lookup that returns null proves that hidden views
        // are left out of the tree.
        auto hidden = label("Not shown", "FormHidden", {20, 400, 200, 30});
        hidden->setHidden(true);
        root->addSubview(hidden);
    }
};

}  // namespace

TEST_F(AccessibilityTest, ViewsReadAsTheirRolesWithTheirWordsAndStates) {
    LoginForm form;
    auto driver = UITestDriver::show(form.controller);
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("Accessibility", "login-form")));
    auto* window = windowOf(driver);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);

    struct Case {
        std::string identifier;
        QAccessible::Role role;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"FormTitle", QAccessible::StaticText, "Welcome back"},
        {"FormUser", QAccessible::EditableText, "Username"},
        {"FormPassword", QAccessible::EditableText, "Password"},
        {"FormLogIn", QAccessible::Button, "Log In"},
        {"FormRemember", QAccessible::Button, "Remember me"},  // from the label inside it
        {"FormSwitch", QAccessible::CheckBox, ""},
        {"FormIcon", QAccessible::Graphic, ""},
        {"FormEmail", QAccessible::EditableText, "Email"},  // from the label above it
        {"FormHandle", QAccessible::Pane, ""},
    };
    for (const auto& c : cases) {
        // Adds the identifier to failure messages, since the checks below are the same lines for
        // each case.
        SCOPED_TRACE(c.identifier);
        auto* iface = find(driver, c.identifier);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(str(iface->text(QAccessible::Name)), c.name);
    }
    EXPECT_EQ(find(driver, "FormHidden"), nullptr);
    // The plain view holding the fields is no object of its own: the fields are the window's children.
    EXPECT_EQ(find(driver, "FormUser")->parent(), window);
    // The inner label lends its words to the button and is not offered as a child as well;
    // otherwise a reader would come across "Remember me" twice.
    EXPECT_EQ(find(driver, "FormRemember")->childCount(), 0);

    auto* logIn = find(driver, "FormLogIn");
    EXPECT_TRUE(logIn->state().disabled);
    auto* toggle = find(driver, "FormSwitch");
    EXPECT_TRUE(toggle->state().checkable);
    EXPECT_TRUE(toggle->state().checked);
    auto* user = find(driver, "FormUser");
    EXPECT_TRUE(user->state().editable);
    EXPECT_TRUE(user->state().focusable);
    EXPECT_FALSE(user->state().passwordEdit);
    ASSERT_NE(user->editableTextInterface(), nullptr);

    // Where the title shows on the desktop's screen.
    auto* title = find(driver, "FormTitle");
    auto* widget = window->object() ? static_cast<QWidget*>(window->object()) : nullptr;
    ASSERT_NE(widget, nullptr);
    // Accessible rectangles are in screen coordinates, so the title's frame is moved by the
    // widget's place on the desktop while its size stays 335 by 40.
    EXPECT_EQ(title->rect(), QRect(widget->mapToGlobal(QPoint(20, 80)), QSize(335, 40)));
    // This field sits inside the holder view. Its place must come out right although the holder is
    // no accessible object.
    EXPECT_EQ(find(driver, "FormPassword")->rect().topLeft(), widget->mapToGlobal(QPoint(20, 190)));
}

// A picture with no words (a gear, a star, an eye) reads as a person would name it from its asset's name.
TEST_F(AccessibilityTest, PicturesWithoutWordsReadAsTheirAssetsNames) {
    testsupport::TemporaryFolder folder;
    // Kept so that the shared resource folder can be put back below. The images are written before
    // the folder is switched, so a failed write ends the test with the setting untouched.
    auto previous = Image::resourceFolder();
    for (const char* asset : {"0612-favorite-active", "showPassword", "settings_gear2x", "0602"})
        ASSERT_TRUE(
            Image::filled({10, 10}, Color::redColor(), 2)->writePNG(folder.path() / (std::string(asset) + "@2x.png")));
    Image::setResourceFolder(folder.path());
    auto controller = ViewController::create();
    // Shows the same kind of asset either in an image view or on a button without a title, since
    // both must fall back to the asset's name.
    auto add = [&](const std::string& identifier, const std::string& asset, bool inAnImageView) {
        std::shared_ptr<View> view;
        if (inAnImageView) {
            auto image = ImageView::create();
            image->setImage(Image::named(asset));
            view = image;
        } else {
            auto button = Button::create(Button::Type::custom);
            button->setImage(Image::named(asset));
            view = button;
        }
        view->setAccessibilityIdentifier(identifier);
        // Counts the subviews before this one is added, so each picture lands 50 points below the
        // last: 80, 130, 180, 230.
        view->setFrame({20, 80 + 50 * static_cast<double>(controller->view()->subviews().size()), 40, 40});
        controller->view()->addSubview(view);
    };
    add("Favourite", "0612-favorite-active", false);
    add("ShowPassword", "showPassword", false);
    add("Gear", "settings_gear2x", true);
    add("Numbered", "0602", false);  // nothing but an ordering number: no words to say
    auto driver = UITestDriver::show(controller);
    // The folder is needed only while the images are looked up and shown. It is put back before
    // the checks, so a failed ASSERT below cannot leave it changed for later tests.
    Image::setResourceFolder(previous);

    // A leading number is dropped, hyphens and underscores become spaces, and a capital inside a
    // word starts a new one in lower case. Digits within a word stay, as in "gear2x".
    const std::vector<std::pair<std::string, std::string>> cases = {{"Favourite", "favorite active"},
                                                                    {"ShowPassword", "show password"},
                                                                    {"Gear", "settings gear2x"},
                                                                    {"Numbered", ""}};
    for (const auto& [identifier, name] : cases) {
        SCOPED_TRACE(identifier);
        auto* iface = find(driver, identifier);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(str(iface->text(QAccessible::Name)), name);
    }
}

TEST_F(AccessibilityTest, SecureFieldsNeverGiveTheirText) {
    LoginForm form;
    auto driver = UITestDriver::show(form.controller);
    auto* password = find(driver, "FormPassword");
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->state().passwordEdit);
    // The value is empty instead of masked, while the text interface below gives one bullet
    // (U+2022) for each character. An end of -1 means up to the last character.
    EXPECT_EQ(password->text(QAccessible::Value), QString());
    ASSERT_NE(password->textInterface(), nullptr);
    EXPECT_EQ(password->textInterface()->text(0, -1), QString(7, QChar(0x2022)));
    EXPECT_EQ(password->textInterface()->characterCount(), 7);
    // Nothing anywhere in the tree, in any of its texts, holds the password.
    walk(windowOf(driver), [](QAccessibleInterface* iface) {
        for (auto text : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
            EXPECT_FALSE(iface->text(text).contains("hunter2"));
        // Only some objects offer a text interface, and it is a separate way to the contents, so
        // it needs a check of its own besides the four texts above.
        if (auto* t = iface->textInterface()) {
            EXPECT_FALSE(t->text(0, t->characterCount()).contains("hunter2"));
        }
    });
    // A field whose text is shown reads it out.
    form.user->setText("alice");
    EXPECT_EQ(find(driver, "FormUser")->text(QAccessible::Value), "alice");
}

TEST_F(AccessibilityTest, ActionsPressToggleFocusAndTypeAsAPersonWould) {
    LoginForm form;
    auto driver = UITestDriver::show(form.controller);
    auto* logIn = find(driver, "FormLogIn");
    ASSERT_NE(logIn->actionInterface(), nullptr);
    // Exactly one action is offered, and it is listed even while the button is disabled.
    EXPECT_EQ(logIn->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    logIn->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form.logIns, 0) << "a disabled button does not take a press";
    // The interface fetched before the change is used again afterwards; it must go by the button's
    // present state and not by the one it was found in.
    form.logIn->setEnabled(true);
    logIn->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form.logIns, 1);
    find(driver, "FormRemember")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form.remembers, 1);
    // A plain view that answers taps is pressed by one; one that does not offers nothing to do.
    find(driver, "FormHandle")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press reaches this view as a tap through its gesture recognizer, so the driver has to
    // settle before the count is read.
    driver.settle();
    EXPECT_EQ(form.handleTaps, 1);
    EXPECT_EQ(find(driver, "FormIcon")->actionInterface(), nullptr);

    // Toggling has to act like a person's flick: the switch changes and valueChanged fires once.
    // The lookup after it reads the new state from the tree.
    find(driver, "FormSwitch")->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    driver.runUntilIdle();
    EXPECT_FALSE(form.toggle->isOn());
    EXPECT_EQ(form.toggles, 1);
    EXPECT_FALSE(find(driver, "FormSwitch")->state().checked);

    // Typing through the editable text: the field takes the focus and the edit counts as the user's.
    int edits = 0;
    form.user->addAction(ControlEvent::editingChanged, [&](Control&) { ++edits; });
    auto* user = find(driver, "FormUser");
    // An empty range at 0 inserts into the empty field. The call must give the field the focus and
    // fire editingChanged once, as typed text would.
    user->editableTextInterface()->replaceText(0, 0, "alice");
    EXPECT_TRUE(form.user->isFirstResponder());
    EXPECT_EQ(form.user->text(), "alice");
    EXPECT_EQ(edits, 1);
    // Offsets count from 0 and the end is excluded: "alice" becomes "alicex", then removing 0 to 1
    // takes the "a" and leaves "licex".
    user->editableTextInterface()->insertText(5, "x");
    user->editableTextInterface()->deleteText(0, 1);
    EXPECT_EQ(form.user->text(), "licex");
    EXPECT_TRUE(user->state().focused);

    // A secure field that regains the focus starts over with the first keystroke, as on the keyboard.
    auto* password = find(driver, "FormPassword");
    password->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(form.password->isFirstResponder());
    // The replaced range covers all seven old characters. The first keystroke also clears a secure
    // field, so the result must be just the new text, neither added to the old nor cut short.
    password->editableTextInterface()->replaceText(0, password->textInterface()->characterCount(), "s3cret");
    EXPECT_EQ(form.password->text(), "s3cret");
    EXPECT_EQ(password->textInterface()->text(0, -1), QString(6, QChar(0x2022)));

    form.user->setEnabled(false);
    // Would replace all five characters of "licex" if the field took it. Being disabled has to
    // stop edits through accessibility as it stops the keyboard.
    user->editableTextInterface()->replaceText(0, 5, "mallory");
    EXPECT_EQ(form.user->text(), "licex") << "a disabled field takes no typing";
}

namespace {
// Serves as both data source and delegate: names supplies the rows, and selected records each row
// chosen, in order, so a test can see which presses reached the delegate.
struct Rows final : TableViewDataSource, TableViewDelegate {
    std::vector<std::string> names{"Acme Mail", "Brightly", "Cobalt Bank"};
    std::vector<int> selected;
    int tableViewNumberOfRowsInSection(TableView&, int) override { return static_cast<int>(names.size()); }
    std::shared_ptr<TableViewCell> tableViewCellForRowAt(TableView& table, const IndexPath& path) override {
        // The identifier has to match the one registered on the table, "Row", before the table
        // asks for its first cell.
        auto cell = table.dequeueReusableCell("Row", path);
        cell->textLabel()->setText(names[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    void tableViewDidSelectRowAt(TableView&, const IndexPath& path) override { selected.push_back(path.row); }
};
}  // namespace

TEST_F(AccessibilityTest, TablesAreListsOfRowsAndTabBarsArePageTabs) {
    auto rows = std::make_shared<Rows>();
    auto listScreen = ViewController::create();
    listScreen->setTitle("Accounts");
    listScreen->view()->setBackgroundColor(Color::whiteColor());
    auto table = TableView::create({0, 0, 375, 500});
    table->setAccessibilityIdentifier("AccountList");
    // Comes before the data source is set, so that the cell class is known by the time the table
    // asks for rows.
    table->registerClass<TableViewCell>("Row");
    table->dataSource = rows;
    table->setDelegate(rows);
    listScreen->view()->addSubview(table);
    auto other = ViewController::create();
    other->setTitle("Activity");
    auto tabs = TabBarController::create();
    tabs->setViewControllers({listScreen, other});
    auto driver = UITestDriver::show(tabs);
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("Accessibility", "list-and-tabs")));

    auto* list = find(driver, "AccountList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    // Three children for three names: the rows are direct children of the list, with nothing in
    // between. The loop then checks that child, parent and index agree with one another.
    ASSERT_EQ(list->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
        EXPECT_EQ(str(list->child(i)->text(QAccessible::Name)), rows->names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(list->child(i)->parent(), list);
        EXPECT_EQ(list->indexOfChild(list->child(i)), i);
    }
    // A press on a row has to go the way of a tap. The delegate hears of row 1 exactly once, and
    // the row then reports itself as selected.
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    driver.settle();
    EXPECT_EQ(rows->selected, std::vector<int>{1});
    EXPECT_TRUE(list->child(1)->state().selected);

    // The tab bar belongs to the controller and was given no identifier here, so it is found by
    // its role.
    QAccessibleInterface* tabList = nullptr;
    walk(windowOf(driver), [&](QAccessibleInterface* iface) {
        if (iface->role() == QAccessible::PageTabList) tabList = iface;
    });
    ASSERT_NE(tabList, nullptr);
    ASSERT_EQ(tabList->childCount(), 2);
    EXPECT_EQ(tabList->child(0)->role(), QAccessible::PageTab);
    EXPECT_EQ(str(tabList->child(1)->text(QAccessible::Name)), "Activity");
    EXPECT_TRUE(tabList->child(0)->state().selected);
    EXPECT_FALSE(tabList->child(1)->state().selected);
    // Pressing a page tab must switch the controller itself and not just mark the tab; index 1 is
    // "Activity".
    tabList->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    driver.settle();
    EXPECT_EQ(tabs->selectedIndex(), 1u);
}

TEST_F(AccessibilityTest, AlertsAreModalDialogsOfTheirButtons) {
    auto screen = ViewController::create();
    screen->view()->setBackgroundColor(Color::whiteColor());
    auto driver = UITestDriver::show(screen);
    auto alert = AlertController::create("Session expired", "Log in again.", AlertController::Style::alert);
    alert->addAction(AlertAction::create("Cancel", AlertAction::Style::cancel));
    alert->addAction(AlertAction::create("Log In", AlertAction::Style::defaultStyle));
    screen->present(alert, true);
    // The alert is presented with animation, so the tree is read only after it has come to rest.
    driver.settle();
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("Accessibility", "alert")));

    QAccessibleInterface* dialog = nullptr;
    walk(windowOf(driver), [&](QAccessibleInterface* iface) {
        if (iface->role() == QAccessible::Dialog) dialog = iface;
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(str(dialog->text(QAccessible::Name)), "Session expired");
    EXPECT_TRUE(dialog->state().modal);
    std::vector<std::string> buttons, texts;
    // Starts at the dialog and not at the window, so the lists hold only what the alert offers.
    // Walk order is reading order: title before message, and the buttons in the order they were
    // added.
    walk(dialog, [&](QAccessibleInterface* iface) {
        if (iface->role() == QAccessible::Button) buttons.push_back(str(iface->text(QAccessible::Name)));
        if (iface->role() == QAccessible::StaticText) texts.push_back(str(iface->text(QAccessible::Name)));
    });
    EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "Log In"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"Session expired", "Log in again."}));
}

TEST_F(AccessibilityTest, ReadersAreToldOfFocusWordsAndScreensAsTheyChange) {
    LoginForm form;
    auto stack = NavigationController::create(form.controller);
    auto driver = UITestDriver::show(stack);
    auto* window = windowOf(driver);
    ASSERT_NE(window, nullptr);
    walk(window, [](QAccessibleInterface*) {});  // a reader looks at everything once
    auto* user = find(driver, "FormUser");
    auto* title = find(driver, "FormTitle");

    ASSERT_TRUE(driver.tap("FormUser"));
    EXPECT_TRUE(told(QAccessible::Focus, user));
    // Moves the focus from the user field to the password field, the next one in the form, and the
    // reader has to hear of that as it did of the tap.
    ASSERT_TRUE(driver.pressTab());
    EXPECT_TRUE(told(QAccessible::Focus, find(driver, "FormPassword")));

    // Drops what showing the screen and moving the focus produced, so that the checks below can be
    // met only by the two changes that follow.
    toldEvents().clear();
    form.title->setText("Welcome");
    form.logIn->setEnabled(true);
    driver.runUntilIdle();
    // A label's name is its words, so one setText has to be told twice: as a new name here, and as
    // changed text below.
    EXPECT_TRUE(told(QAccessible::NameChanged, title));
    EXPECT_TRUE(told(QAccessible::StateChanged, find(driver, "FormLogIn")));
    EXPECT_TRUE(told(QAccessible::TextUpdated, title));

    // A new screen: what it shows comes, what it covers goes; once the old screen's views die, so do their
    // interfaces.
    toldEvents().clear();
    auto next = ViewController::create();
    next->view()->addSubview(label("Your Footprint", "NextTitle", {20, 100, 300, 40}));
    stack->pushViewController(next, false);
    driver.settle();
    walk(window, [](QAccessibleInterface*) {});
    auto* nextTitle = find(driver, "NextTitle");
    ASSERT_NE(nextTitle, nullptr);
    // A reader may be told of the new label itself or of the container that arrives with it. If
    // the label hangs directly under the window, the event must name the label; otherwise it must
    // name its parent.
    EXPECT_TRUE(told(QAccessible::ObjectCreated, nextTitle->parent() == window ? nextTitle : nextTitle->parent()));
    // The form still holds the title label, so the view lives on. The event means that it has left
    // what is shown, not that it has been deleted.
    EXPECT_TRUE(told(QAccessible::ObjectDestroyed, title));
    EXPECT_EQ(find(driver, "FormTitle"), nullptr);

    // Taken while the view is still alive. After the pop its interface is gone, and only the id
    // can be compared with the log and looked up.
    auto nextTitleId = QAccessible::uniqueId(nextTitle);
    toldEvents().clear();
    stack->popViewController(false);
    // Lets go of the test's own reference to the popped controller, which would otherwise keep its
    // views and their interfaces alive.
    next.reset();
    driver.settle();
    EXPECT_TRUE(told(QAccessible::ObjectDestroyed, nextTitleId));
    EXPECT_EQ(QAccessible::accessibleInterface(nextTitleId), nullptr) << "a dead view's interface is let go";
    // The covered screen comes back into the tree after the pop, and its title can be found again.
    EXPECT_NE(find(driver, "FormTitle"), nullptr);
}

TEST_F(AccessibilityTest, AScenesItemsAreAListNamedByTheirLabels) {
    auto screen = ViewController::create();
    auto globe = scene::SceneView::create({0, 100, 375, 375});
    globe->setAccessibilityIdentifier("Globe");
    std::vector<scene::AccessibilityElement> shown = {
        {"Acme Mail", {10, 20, 30, 30}}, {"Brightly", {100, 120, 30, 30}}, {"Acme Mail", {200, 220, 30, 30}}};
    // Captures the vector by reference, so a later change to shown is what the scene gets the next
    // time it asks for its elements.
    globe->accessibilityElements = [&shown] { return shown; };
    screen->view()->addSubview(globe);
    auto driver = UITestDriver::show(screen);
    auto* list = find(driver, "Globe");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(str(list->child(1)->text(QAccessible::Name)), "Brightly");
    EXPECT_EQ(list->child(1)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(1)->parent(), list);
    auto* widget = static_cast<QWidget*>(windowOf(driver)->object());
    // Element frames are relative to the scene view, which starts at y = 100: the item at (100,
    // 120) is expected at (100, 220) in the window, then moved to screen coordinates.
    EXPECT_EQ(list->child(1)->rect(), QRect(widget->mapToGlobal(QPoint(100, 220)), QSize(30, 30)));
    // Items are not told apart by their label, or the two called "Acme Mail" would share one
    // interface and a reader would miss one of them.
    EXPECT_NE(list->child(0), list->child(2)) << "two items of one name are two items";

    // The globe turns: an item leaves, and its interface with it.
    auto* leaving = list->child(1);
    // Saved before the item goes, because its interface must not be used once it has been let go.
    auto leavingId = QAccessible::uniqueId(leaving);
    shown.erase(shown.begin() + 1);
    // Changing the vector tells the view nothing. The redraw is what makes it notice the missing
    // item, and running until idle gives it time to do so.
    globe->setNeedsDisplay();
    driver.runUntilIdle();
    EXPECT_TRUE(told(QAccessible::ObjectDestroyed, leavingId));
    EXPECT_EQ(QAccessible::accessibleInterface(leavingId), nullptr);
    ASSERT_EQ(list->childCount(), 2);
    // The list closes up: the second "Acme Mail", child 2 before, is now child 1.
    EXPECT_EQ(str(list->child(1)->text(QAccessible::Name)), "Acme Mail");
}
