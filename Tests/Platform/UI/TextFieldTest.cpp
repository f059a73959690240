/*
 * Exercises text fields the way a user would, through simulated taps, typing, caret keys,
 * clipboard and native key events. FieldForm puts a plain and a secure field on a screen; both
 * report to one Spy, which logs delegate calls as strings, while the form itself logs change
 * events and keyboard notifications. A user's edit goes to the delegate first with a UTF-16 range,
 * then changes the text, then fires editingChanged; setText skips the first and last step. Many
 * tests clear the logs after focusing a field, so that only the calls under test remain.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;

namespace {
// Logs every delegate call; answers as configured.
class Spy : public TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool allowChange = true;
    bool allowBegin = true;
    // One Spy serves several fields, so the identifier in front of each entry tells which field
    // called.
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
        // Location and length are logged in UTF-16 units, followed by the replacement text. For
        // example, "user.change(1,2,'')" deletes two units starting at unit 1.
        calls.push_back(name(f) + ".change(" + std::to_string(r.location) + "," + std::to_string(r.length) + ",'" + s +
                        "')");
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

// A screen with both fields, shown on construction. The driver must stay the last member because
// setUp() runs in its initializer and uses the members above it. The callbacks capture this and
// write to events and keyboard, so a form has to stay where it was built and must not be copied or
// moved.
struct FieldForm {
    std::shared_ptr<Spy> spy = std::make_shared<Spy>();
    std::shared_ptr<ViewController> screen = ViewController::create();
    std::shared_ptr<TextField> user = TextField::create({20, 100, 300, 40});
    std::shared_ptr<TextField> password = TextField::create({20, 160, 300, 40});
    std::vector<std::string> events;
    std::vector<std::string> keyboard;
    std::vector<platform::NotificationToken> tokens;
    ui::testing::UITestDriver driver;

    FieldForm() : driver(setUp()) {}
    ui::testing::UITestDriver setUp() {
        user->setAccessibilityIdentifier("user");
        password->setAccessibilityIdentifier("password");
        password->setSecureTextEntry(true);
        for (auto& f : {user, password}) {
            f->delegate = spy;
            screen->view()->addSubview(f);
            f->addAction(ControlEvent::editingChanged,
                         [this](Control& c) { events.push_back(c.accessibilityIdentifier() + ".changed"); });
        }
        // The change-frame notifications are not observed here, so the keyboard list holds show
        // and hide names alone. Tests that need the frames read the driver's own list.
        for (auto name : {KeyboardWillShowNotification, KeyboardDidShowNotification, KeyboardWillHideNotification,
                          KeyboardDidHideNotification})
            tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
                name, [this](const platform::Notification& n) { keyboard.push_back(n.name); }));
        return ui::testing::UITestDriver::show(screen);
    }
};
}  // namespace

TEST(TextField, FocusMovesInThePlatformsDelegateOrder) {
    FieldForm f;
    ASSERT_TRUE(f.driver.tap("user"));
    // The field gaining focus is asked shouldBegin before the old one is asked shouldEnd, and its
    // didBegin waits until the old field has reported didEnd.
    ASSERT_TRUE(f.driver.tap("password"));
    // Lets the keyboard finish sliding up, so that its did-show is posted before the hide begins.
    f.driver.settle();
    f.screen->view()->window()->endEditing(false);
    f.driver.settle();
    EXPECT_EQ(f.spy->calls,
              (std::vector<std::string>{"user.shouldBegin", "user.didBegin", "password.shouldBegin", "user.shouldEnd",
                                        "user.didEnd", "password.didBegin", "password.shouldEnd", "password.didEnd"}));
    // The keyboard comes up once and goes down once; moving between fields keeps it up.
    EXPECT_EQ(f.keyboard, (std::vector<std::string>{KeyboardWillShowNotification, KeyboardDidShowNotification,
                                                    KeyboardWillHideNotification, KeyboardDidHideNotification}));
    // A refusal from shouldBegin makes becomeFirstResponder return false and leaves the field not
    // editing.
    f.spy->allowBegin = false;
    EXPECT_FALSE(f.user->becomeFirstResponder());
    EXPECT_FALSE(f.user->isEditing());
}

TEST(TextField, EveryUserEditAsksWithTheUtf16RangeAndOnlyUserEditsFireEvents) {
    FieldForm f;
    f.driver.tap("user");
    // Drops the shouldBegin and didBegin entries from the tap, so the log holds edits alone.
    f.spy->calls.clear();
    // The emoji takes two UTF-16 units, yet it is typed as one change at location 1 and removed by
    // one Backspace with range (1,2). That gives three changes and three events in total.
    f.driver.type("a😀");
    f.driver.pressBackspace();
    EXPECT_EQ(f.user->text(), "a");
    EXPECT_EQ(f.spy->calls,
              (std::vector<std::string>{"user.change(0,0,'a')", "user.change(1,0,'😀')", "user.change(1,2,'')"}));
    EXPECT_EQ(f.events.size(), 3u);
    // Setting the text from code neither asks the delegate nor fires editingChanged, so both
    // counts stay at 3.
    f.user->setText("by code");
    EXPECT_EQ(f.events.size(), 3u);
    EXPECT_EQ(f.spy->calls.size(), 3u);
    f.spy->allowChange = false;
    f.driver.type("x");
    EXPECT_EQ(f.user->text(), "by code");  // refused: unchanged, no event
    EXPECT_EQ(f.events.size(), 3u);
}

TEST(TextField, BackspaceInAnEmptyFieldAsksNothing) {
    FieldForm f;
    f.driver.tap("user");
    f.spy->calls.clear();
    // With nothing before the caret there is no range to delete, so the delegate is not asked and
    // no event fires.
    f.driver.pressBackspace(2);
    EXPECT_TRUE(f.spy->calls.empty());
    EXPECT_TRUE(f.events.empty());
}

TEST(TextField, SecureFieldIsClearedByTheFirstKeystrokeAfterFocusReturns) {
    FieldForm f;
    f.driver.tap("password");
    f.driver.type("old");
    f.driver.tap("user");
    // Leaving the secure field and coming back is what makes the next keystroke replace its
    // content.
    f.driver.tap("password");
    f.spy->calls.clear();
    f.driver.type("n");
    EXPECT_EQ(f.password->text(), "n");
    // The delegate sees one change whose range covers all three old characters, not a clearing
    // followed by an insertion.
    EXPECT_EQ(f.spy->calls, std::vector<std::string>{"password.change(0,3,'n')"});
    f.driver.type("ew");
    EXPECT_EQ(f.password->text(), "new");  // only the first keystroke replaces
}

TEST(TextField, SecureFieldsRefuseCopyAndCutAndPasteAsksLikeTyping) {
    FieldForm f;
    f.driver.tap("password");
    f.driver.type("secret");
    // All six characters are selected, so copy and cut cannot be failing for lack of a selection.
    f.password->setSelectedRange({0, 6});
    // A known clipboard value shows that the refused copy and cut wrote nothing, and it is then
    // the text pasted into the plain field.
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
    FieldForm f;
    std::vector<EditAction> asked;
    // This hook is static and applies to every field, not just this form's. The lambda also refers
    // to the local list, so the hook must be set back to null before the test returns, or later
    // tests would call into a dead variable.
    TextField::canPerformAction = [&](const TextField&, EditAction action) {
        asked.push_back(action);
        return false;
    };
    f.driver.tap("user");
    f.driver.type("ann");
    // Something has to be selected, or copy and cut could fail without the hook's answer playing a
    // part.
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
    FieldForm f;
    f.user->clearButtonMode = ViewMode::whileEditing;
    f.driver.tap("user");
    f.driver.type("abc");
    f.spy->calls.clear();
    f.driver.pressReturn();
    // Clearing by the button asks shouldClear and does not go through the change-characters
    // question, but it still fires editingChanged.
    f.user->tapClearButton();
    EXPECT_EQ(f.spy->calls, (std::vector<std::string>{"user.shouldReturn", "user.shouldClear"}));
    EXPECT_EQ(f.user->text(), "");
    EXPECT_EQ(f.events.back(), "user.changed");
}

TEST(TextField, KeyboardDidNotificationsFollowTheSlideWithTheSameFrames) {
    FieldForm f;
    f.driver.clearKeyboardNotifications();
    ASSERT_TRUE(f.driver.tap("user"));
    // A reference to the driver's live list, not a copy: it grows as time advances and empties
    // when the driver clears it.
    auto& seen = f.driver.keyboardNotifications();
    ASSERT_EQ(seen.size(), 2u);
    // The will-show entry carries the slide's length, and the steps below are scaled from it
    // instead of a fixed time.
    double duration = seen[1].duration;
    EXPECT_GT(duration, 0);
    // At 0.9 of the slide did-show must not have come yet. The next step brings the total to 1.1,
    // just past the end, and it appears.
    f.driver.advance(duration * 0.9);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, KeyboardWillChangeFrameNotification);
    EXPECT_EQ(seen[1].name, KeyboardWillShowNotification);
    f.driver.advance(duration * 0.2);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].name, KeyboardDidShowNotification);
    // A hardware keyboard takes no room: with no accessory bar its frame is an empty strip below the screen.
    Size screen = Application::shared().deviceProfile().screenSize;
    EXPECT_EQ(seen[2].beginFrame, (Rect{0, screen.height, screen.width, 0}));
    EXPECT_EQ(seen[2].endFrame, (Rect{0, screen.height, screen.width, 0}));
    EXPECT_EQ(seen[2].beginFrame, seen[1].beginFrame);
    EXPECT_DOUBLE_EQ(seen[2].duration, duration);

    // Down and up again before the slide ends: the overtaken did-hide never comes.
    f.driver.clearKeyboardNotifications();
    // Hiding starts here and the field takes focus again at once, with no time advanced in
    // between. The show overtakes the hide, so a single did-show closes the sequence.
    f.screen->view()->endEditing(true);
    f.user->becomeFirstResponder();
    f.driver.settle();
    std::vector<std::string> names;
    for (auto& k : seen) names.push_back(k.name);
    EXPECT_EQ(names, (std::vector<std::string>{KeyboardWillChangeFrameNotification, KeyboardWillHideNotification,
                                               KeyboardWillChangeFrameNotification, KeyboardWillShowNotification,
                                               KeyboardDidShowNotification}));
}

namespace {
// The caret keys' effect, seen as what the next keystroke replaces.
struct CaretCase {
    std::string name;
    std::vector<std::pair<Window::Key, bool>> keys;  // key, Shift
    // The range in this string gives the caret when its length is 0, and the selection otherwise.
    std::string expectedChange;
    std::string expectedText;
    bool selectAll = false;  // Ctrl+A after the keys
};
}  // namespace

TEST(TextField, CaretKeysMoveAndSelectByCharacterWithoutEditing) {
    using K = Window::Key;
    // "é" is one UTF-16 unit, the flag two characters of two units each (one grapheme).
    const std::string start = "ab\xC3\xA9\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // a b é 🇫🇷: 7 units
    // Offsets in the start text are a = 0, b = 1, é = 2 and the flag = 3 to 6, with the caret at 7
    // after setText. Left therefore goes from 7 to 3 in one step, and two Shift+Left presses reach
    // 2, selecting (2,5). In the anchor case the caret goes 0, 1, 2 and back to 1 while the anchor
    // stays at 0, so "Z" replaces (0,1).
    const std::vector<CaretCase> cases = {
        {"left steps over the flag whole",
         {{K::left, false}},
         "user.change(3,0,'Z')",
         "ab\xC3\xA9Z\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
        {"home", {{K::home, false}}, "user.change(0,0,'Z')", "Z" + start},
        {"up acts as home", {{K::up, false}}, "user.change(0,0,'Z')", "Z" + start},
        {"shift-left twice selects back", {{K::left, true}, {K::left, true}}, "user.change(2,5,'Z')", "abZ"},
        {"shift-home then right collapses to the end",
         {{K::left, false}, {K::home, true}, {K::right, false}},
         "user.change(3,0,'Z')",
         "ab\xC3\xA9Z\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
        {"the anchor stays put",
         {{K::home, false}, {K::right, true}, {K::right, true}, {K::left, true}},
         "user.change(0,1,'Z')",
         "Zb\xC3\xA9\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
        {"shift-end from home selects all", {{K::home, false}, {K::end, true}}, "user.change(0,7,'Z')", "Z"},
        {"select all", {{K::home, false}}, "user.change(0,7,'Z')", "Z", true},
        {"down acts as end", {{K::home, false}, {K::down, false}}, "user.change(7,0,'Z')", start + "Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case keeps the caret and selection of one case out of the next.
        FieldForm f;
        ASSERT_TRUE(f.driver.tap("user"));
        f.user->setText(start);
        for (auto& [key, shift] : c.keys) EXPECT_TRUE(f.driver.pressKey(key, shift));
        if (c.selectAll) f.driver.selectAll();
        EXPECT_TRUE(f.events.empty()) << "moving the caret is no edit";
        f.spy->calls.clear();
        f.driver.type("Z");
        // Exactly one change is allowed, since a selection must be replaced in one go.
        ASSERT_EQ(f.spy->calls.size(), 1u);
        EXPECT_EQ(f.spy->calls[0], c.expectedChange);
        EXPECT_EQ(f.user->text(), c.expectedText);
    }
    // Nothing has focus in this form, so the key is reported as not handled.
    FieldForm idle;
    EXPECT_FALSE(idle.driver.pressKey(K::left)) << "no field edits";
}

TEST(TextField, TextLongerThanTheFieldScrollsToKeepTheCaretInView) {
    FieldForm f;
    ASSERT_TRUE(f.driver.tap("user"));
    std::string name(80, 'w');
    f.driver.type(name);
    // Clicks are given in window coordinates, while caretIndexAt takes the field's own; this rect
    // converts between them.
    Rect field = f.user->convertRectTo(f.user->bounds(), nullptr);
    // The end of the text shows at the field's right edge: a click there lands at the end.
    EXPECT_EQ(f.user->caretIndexAt({field.width() - 3, 20}), 80);
    f.driver.click({field.maxX() - 3, field.midY()});
    // Typing shows where the click really put the caret: the mark lands after the last of the 80
    // letters.
    f.driver.type("!");
    EXPECT_EQ(f.user->text(), name + "!");
    // Back at the start, the start shows again.
    f.driver.pressKey(Window::Key::home);
    EXPECT_EQ(f.user->caretIndexAt({1, 20}), 0);
    f.driver.click({field.minX() + 1, field.midY()});
    f.driver.type("<");
    EXPECT_EQ(f.user->text(), "<" + name + "!");
    // A click in the middle of a short text puts the caret between the characters it falls on.
    f.user->setText("iiiiWWWW");
    // The letters differ in width on purpose. Placing the caret by an even share per character
    // would miss the boundary, while measuring "iiii" gives the exact x between the two halves.
    double middle = Font::systemFont(17).widthOfText("iiii");
    f.driver.click({field.minX() + middle, field.midY()});
    f.driver.type("|");
    EXPECT_EQ(f.user->text(), "iiii|WWWW");
}

TEST(TextField, PastedOrTypedLinesBecomeOneLine) {
    // Each line break becomes one space, and "\r\n" counts as a single break: "a\r\nb\rc\n" has
    // three breaks and gives "a b c ". The third case holds the Unicode line separator, U+2028.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Mock\nUser", "Mock User"},
        {"a\r\nb\rc\n", "a b c "},
        {"line\xE2\x80\xA8separated", "line separated"},
        {"\n", " "},
    };
    for (const auto& [pasted, expected] : cases) {
        SCOPED_TRACE(pasted);
        FieldForm f;
        ASSERT_TRUE(f.driver.tap("user"));
        f.spy->calls.clear();
        EXPECT_TRUE(f.driver.paste(pasted));
        EXPECT_EQ(f.user->text(), expected);
        ASSERT_EQ(f.spy->calls.size(), 1u);
        // The breaks are replaced before the delegate is asked, so it judges the final text and
        // not the raw clipboard.
        EXPECT_EQ(f.spy->calls[0], "user.change(0,0,'" + expected + "')") << "the delegate sees what is inserted";
    }
    FieldForm typed;
    ASSERT_TRUE(typed.driver.tap("user"));
    // Called on the field directly, so the same conversion is checked without the clipboard.
    typed.user->insertText("two\nlines");
    EXPECT_EQ(typed.user->text(), "two lines");
    typed.spy->calls.clear();
    typed.driver.pressReturn();
    EXPECT_EQ(typed.spy->calls, (std::vector<std::string>{"user.shouldReturn"})) << "a lone Return stays Return";
}

TEST(TextField, TabMovesBetweenTheScreensFieldsInReadingOrder) {
    FieldForm f;
    // Added last but laid out first on the middle row's left; the password field is on the right of that row.
    auto middle = TextField::create({20, 160, 140, 40});
    middle->setAccessibilityIdentifier("middle");
    middle->delegate = f.spy;
    f.screen->view()->addSubview(middle);
    // Narrowed and moved right to share the row at y 160 with the new field, so reading order has
    // to compare x as well as y.
    f.password->setFrame({180, 160, 140, 40});
    // Hidden and lowest on the screen: if it took part, it would come after the password field in
    // the order below.
    auto hidden = TextField::create({20, 300, 100, 40});
    hidden->setHidden(true);
    f.screen->view()->addSubview(hidden);
    f.driver.runUntilIdle();
    // Gives the focused field's identifier, or an empty string when nothing has focus. The
    // unchecked cast relies on the first responder being a view, which holds while text fields are
    // what takes focus here.
    auto focus = [&] {
        return f.driver.firstResponder()
                   ? std::static_pointer_cast<View>(f.driver.firstResponder())->accessibilityIdentifier()
                   : "";
    };
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        // The first Tab starts with nothing focused and goes to the topmost field; the fourth
        // wraps from the last field back to the first.
        EXPECT_TRUE(f.driver.pressTab());
        order.push_back(focus());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"user", "middle", "password", "user"}));
    // The argument stands for Shift: moving back from the first field wraps to the last visible
    // one.
    EXPECT_TRUE(f.driver.pressTab(true));
    EXPECT_EQ(focus(), "password");
    // A field that will not begin editing is passed over.
    f.spy->allowBegin = false;
    // Every visible field shares the Spy and now refuses, so Tab finds no taker and focus stays
    // where it was.
    f.driver.pressTab();
    EXPECT_EQ(focus(), "password");
    f.spy->allowBegin = true;
    // Through the widget, as the desktop delivers the keys.
    f.driver.nativeKeys("Tab");
    EXPECT_EQ(focus(), "user");
    f.driver.nativeKeys("Shift+Tab");
    EXPECT_EQ(focus(), "password");
}

TEST(TextField, TheDesktopsKeysReachTheFieldThroughTheWindow) {
    FieldForm f;
    ASSERT_TRUE(f.driver.tap("user"));
    // The first argument names the key and the second is the text it produces; keys such as Left
    // or Ctrl+A pass no text.
    f.driver.nativeKeys("A", "a");
    f.driver.nativeKeys("B", "b");
    f.driver.nativeKeys("Left");
    f.driver.nativeKeys("Shift+Left");
    // After "ab" the caret is at 2. Left moves it to 1 and Shift+Left selects the "a", so "x"
    // replaces it and leaves "xb".
    f.driver.nativeKeys("X", "x");
    EXPECT_EQ(f.user->text(), "xb");
    f.driver.nativeKeys("Ctrl+A");
    f.driver.nativeKeys("Ctrl+C");
    EXPECT_EQ(Pasteboard::string(), "xb");
    // Drops the selection left by Ctrl+A. Otherwise the paste would replace "xb" with itself
    // instead of appending it.
    f.driver.nativeKeys("End");
    f.driver.nativeKeys("Ctrl+V");
    EXPECT_EQ(f.user->text(), "xbxb");
    f.driver.nativeKeys("Home");
    // Selects the whole text from the start, so a single Backspace empties the field.
    f.driver.nativeKeys("Shift+End");
    f.driver.nativeKeys("Backspace");
    EXPECT_EQ(f.user->text(), "");
}

TEST(TextField, IntrinsicWidthFollowsWhatTheFieldShows) {
    auto field = TextField::create({0, 0, 200, 30});
    field->setPlaceholder("Email address");
    // Widths are rounded up to whole points. The shown text is passed on failure, since several
    // calls share this check.
    auto expectWidthOf = [&](const std::string& shown, const Font& font) {
        EXPECT_EQ(field->intrinsicContentSize().width, std::ceil(font.widthOfText(shown))) << shown;
    };
    const Font body = Font::systemFont(17), large = Font::boldSystemFont(28);
    expectWidthOf("Email address", body);
    field->setText("me@example.com");
    expectWidthOf("me@example.com", body);
    field->setFont(large);  // the same text, measured again in the new font
    expectWidthOf("me@example.com", large);
    field->setSecureTextEntry(true);  // fourteen dots
    std::string dots;
    for (int i = 0; i < 14; ++i) dots += "\u2022";
    expectWidthOf(dots, large);
    // With no text the placeholder counts again, in the field's current font and in plain letters
    // although the field is secure.
    field->setText("");
    expectWidthOf("Email address", large);
}
