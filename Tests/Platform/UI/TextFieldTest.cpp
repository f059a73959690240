#include <gtest/gtest.h>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;

namespace {
// Logs every delegate call; answers as configured.
class Spy : public TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool allowChange = true;
    bool allowBegin = true;
    std::string name(TextField& f) { return f.accessibilityIdentifier(); }
    bool textFieldShouldBeginEditing(TextField& f) override {
        calls.push_back(name(f) + ".shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField& f) override { calls.push_back(name(f) + ".didBegin"); }
    bool textFieldShouldEndEditing(TextField& f) override {
        calls.push_back(name(f) + ".shouldEnd");
        return true;
    }
    void textFieldDidEndEditing(TextField& f) override { calls.push_back(name(f) + ".didEnd"); }
    bool textFieldShouldChangeCharactersIn(TextField& f, TextRange r, const std::string& s) override {
        calls.push_back(name(f) + ".change(" + std::to_string(r.location) + "," + std::to_string(r.length) + ",'" + s + "')");
        return allowChange;
    }
    bool textFieldShouldClear(TextField& f) override {
        calls.push_back(name(f) + ".shouldClear");
        return true;
    }
    bool textFieldShouldReturn(TextField& f) override {
        calls.push_back(name(f) + ".shouldReturn");
        return true;
    }
};

struct Form {
    std::shared_ptr<Spy> spy = std::make_shared<Spy>();
    std::shared_ptr<ViewController> screen = ViewController::create();
    std::shared_ptr<TextField> user = TextField::create({20, 100, 300, 40});
    std::shared_ptr<TextField> password = TextField::create({20, 160, 300, 40});
    std::vector<std::string> events;
    std::vector<std::string> keyboard;
    std::vector<platform::NotificationToken> tokens;
    ui::testing::UITestDriver driver;

    Form() : driver(setUp()) {}
    ui::testing::UITestDriver setUp() {
        user->setAccessibilityIdentifier("user");
        password->setAccessibilityIdentifier("password");
        password->setSecureTextEntry(true);
        for (auto& f : {user, password}) {
            f->delegate = spy;
            screen->view()->addSubview(f);
            f->addAction(ControlEvent::editingChanged, [this](Control& c) { events.push_back(c.accessibilityIdentifier() + ".changed"); });
        }
        for (auto name : {KeyboardWillShowNotification, KeyboardDidShowNotification, KeyboardWillHideNotification, KeyboardDidHideNotification})
            tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(name, [this](const platform::Notification& n) {
                keyboard.push_back(n.name);
            }));
        return ui::testing::UITestDriver::show(screen);
    }
};
}  // namespace

TEST(TextField, FocusMovesInThePlatformsDelegateOrder) {
    Form f;
    ASSERT_TRUE(f.driver.tap("user"));
    ASSERT_TRUE(f.driver.tap("password"));
    f.screen->view()->window()->endEditing(false);
    EXPECT_EQ(f.spy->calls, (std::vector<std::string>{"user.shouldBegin", "user.didBegin", "password.shouldBegin",
                                                      "user.shouldEnd", "user.didEnd", "password.didBegin",
                                                      "password.shouldEnd", "password.didEnd"}));
    // The keyboard comes up once and goes down once; moving between fields keeps it up.
    EXPECT_EQ(f.keyboard, (std::vector<std::string>{KeyboardWillShowNotification, KeyboardDidShowNotification,
                                                    KeyboardWillHideNotification, KeyboardDidHideNotification}));
    f.spy->allowBegin = false;
    EXPECT_FALSE(f.user->becomeFirstResponder());
    EXPECT_FALSE(f.user->isEditing());
}

TEST(TextField, EveryUserEditAsksWithTheUtf16RangeAndOnlyUserEditsFireEvents) {
    Form f;
    f.driver.tap("user");
    f.spy->calls.clear();
    f.driver.type("a😀");
    f.driver.pressBackspace();
    EXPECT_EQ(f.user->text(), "a");
    EXPECT_EQ(f.spy->calls, (std::vector<std::string>{"user.change(0,0,'a')", "user.change(1,0,'😀')", "user.change(1,2,'')"}));
    EXPECT_EQ(f.events.size(), 3u);
    f.user->setText("by code");
    EXPECT_EQ(f.events.size(), 3u);
    EXPECT_EQ(f.spy->calls.size(), 3u);
    f.spy->allowChange = false;
    f.driver.type("x");
    EXPECT_EQ(f.user->text(), "by code");  // refused: unchanged, no event
    EXPECT_EQ(f.events.size(), 3u);
}

TEST(TextField, BackspaceInAnEmptyFieldAsksNothing) {
    Form f;
    f.driver.tap("user");
    f.spy->calls.clear();
    f.driver.pressBackspace(2);
    EXPECT_TRUE(f.spy->calls.empty());
    EXPECT_TRUE(f.events.empty());
}

TEST(TextField, SecureFieldIsClearedByTheFirstKeystrokeAfterFocusReturns) {
    Form f;
    f.driver.tap("password");
    f.driver.type("old");
    f.driver.tap("user");
    f.driver.tap("password");
    f.spy->calls.clear();
    f.driver.type("n");
    EXPECT_EQ(f.password->text(), "n");
    EXPECT_EQ(f.spy->calls, std::vector<std::string>{"password.change(0,3,'n')"});
    f.driver.type("ew");
    EXPECT_EQ(f.password->text(), "new");  // only the first keystroke replaces
}

TEST(TextField, SecureFieldsRefuseCopyAndCutAndPasteAsksLikeTyping) {
    Form f;
    f.driver.tap("password");
    f.driver.type("secret");
    f.password->setSelectedRange({0, 6});
    Pasteboard::setString("unchanged");
    EXPECT_FALSE(f.password->copy());
    EXPECT_FALSE(f.password->cut());
    EXPECT_EQ(Pasteboard::string().value_or(""), "unchanged");
    f.driver.tap("user");
    f.spy->calls.clear();
    EXPECT_TRUE(f.user->paste());
    EXPECT_EQ(f.user->text(), "unchanged");
    EXPECT_EQ(f.spy->calls, std::vector<std::string>{"user.change(0,0,'unchanged')"});
}

TEST(TextField, TheAppsEditActionAnswerGoesBeforeClipboardEdits) {
    Form f;
    std::vector<EditAction> asked;
    TextField::canPerformAction = [&](const TextField&, EditAction action) {
        asked.push_back(action);
        return false;
    };
    f.driver.tap("user");
    f.driver.type("ann");
    f.user->setSelectedRange({0, 3});
    Pasteboard::setString("pasted");
    EXPECT_FALSE(f.user->copy());
    EXPECT_FALSE(f.user->cut());
    EXPECT_FALSE(f.user->paste());
    EXPECT_EQ(f.user->text(), "ann");
    EXPECT_EQ(Pasteboard::string().value_or(""), "pasted");
    EXPECT_EQ(asked, (std::vector<EditAction>{EditAction::copy, EditAction::cut, EditAction::paste}));
    TextField::canPerformAction = nullptr;
}

TEST(TextField, ReturnAndClearButtonAskTheDelegate) {
    Form f;
    f.user->clearButtonMode = ViewMode::whileEditing;
    f.driver.tap("user");
    f.driver.type("abc");
    f.spy->calls.clear();
    f.driver.pressReturn();
    f.user->tapClearButton();
    EXPECT_EQ(f.spy->calls, (std::vector<std::string>{"user.shouldReturn", "user.shouldClear"}));
    EXPECT_EQ(f.user->text(), "");
    EXPECT_EQ(f.events.back(), "user.changed");
}
