/*
 * Checks helpers that style, clean and restrict a text field. The fixture puts one field on a
 * shown screen, because typing, focus and the caret need a window to act on. The style tests set a
 * look through a named style and read it back from the field's font, its colour and the attributes
 * of its text or placeholder. The last test also installs the editing rule as a hook on the text
 * field class, which affects every field until it is taken out again.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Platform/UI/Testing/UITestDriver.h"

using Style = Appearance::Style;

namespace {
// Sets the underline and nothing else, so a test can see whether custom attributes survive beside
// the font, colour and kern that the style provides.
ui::TextAttributes underlined() {
    ui::TextAttributes attributes;
    attributes.underlineStyle = 1;
    return attributes;
}
}  // namespace

namespace {
class TextFieldExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto screen = ui::ViewController::create();
        // The field goes into the view before the screen is shown, so it is already part of a
        // window when a test starts.
        field = ui::TextField::create({{20, 100}, {300, 40}});
        screen->view()->addSubview(field);
        driver.emplace(ui::testing::UITestDriver::show(screen));
    }

    std::shared_ptr<ui::TextField> field;
    // Optional because a driver comes from showing a screen, which happens in SetUp and not when
    // the fixture is constructed.
    std::optional<ui::testing::UITestDriver> driver;
};
}  // namespace

TEST_F(TextFieldExtensionsTest, NamedStyleBecomesTheFontOfTypedText) {
    setStyleAndText(*field, Style::corvaneBody, "ann", 0, ui::Color::blueColor());
    EXPECT_EQ(field->font(), ui::Font::named("CorvaneObjektivApp-Regular", 15));
    EXPECT_EQ(field->textColor(), ui::Color::blueColor());
    EXPECT_EQ(field->attributedText()->attributesAt(0).foregroundColor, ui::Color::blueColor());

    field->becomeFirstResponder();
    // Puts the caret behind the three letters of "ann", so that the typed text is appended and
    // takes on the font checked below.
    field->setSelectedRange({3, 0});
    driver->type("@mail.com");
    EXPECT_EQ(field->text(), "ann@mail.com");
    EXPECT_EQ(field->font(), ui::Font::named("CorvaneObjektivApp-Regular", 15));

    // The placeholder has a look of its own: it turns to bold at size 10 while the font for typed
    // text remains at 15.
    setStyleAndTextForPlaceHolder(*field, Style::corvaneCaption1, "E-mail", ui::Color::redColor());
    EXPECT_EQ(field->font(), ui::Font::named("CorvaneObjektivApp-Regular", 15));
    EXPECT_EQ(field->attributedPlaceholder()->attributesAt(0).font, appFont(DefaultFont::bold, 10));
    EXPECT_EQ(field->attributedPlaceholder()->string(), "E-mail");
}

TEST_F(TextFieldExtensionsTest, DefaultStyleTakesTheFieldsOwnLookAndCustomAttributes) {
    field->setFont(appFont(DefaultFont::medium, 19));
    field->setTextColor(ui::Color::greenColor());
    // With the default style the field's own medium font and green colour win over the red passed
    // in, and the kern reads 0 although 5 is passed. The underline from the custom attributes is
    // still added.
    setStyleAndText(*field, Style::defaultStyle, "x", 5, ui::Color::redColor(), underlined());
    auto attributes = field->attributedText()->attributesAt(0);
    EXPECT_EQ(attributes.font, appFont(DefaultFont::medium, 19));
    EXPECT_EQ(attributes.foregroundColor, ui::Color::greenColor());
    EXPECT_EQ(attributes.kern, 0.0);
    EXPECT_EQ(attributes.underlineStyle, 1);

    // The style can also be given by name as a string. This one is not the default, so it replaces
    // the field's font and turns the green text black.
    setStyle(*field, "corvaneTitle2");
    EXPECT_EQ(field->font(), appFont(DefaultFont::medium, 24));
    EXPECT_EQ(field->attributedText()->attributesAt(0).foregroundColor, ui::Color::blackColor());

    setLocalizedPlaceHolder(*field, "QK_Password_Complexity_Checker_Match");
    EXPECT_EQ(field->placeholder(), "Passwords must match");
}

TEST_F(TextFieldExtensionsTest, ClearAndSecureHidesAndEmptiesTheField) {
    field->setText("secret");
    clearAndSecure(*field);
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldExtensionsTest, TrimCursorWhiteSpaceKeepsTheWordCaretAndKeyboard) {
    field->setText("  word \n");
    // Spaces and the newline go from both ends. The caret lands at 4, the length of "word", and
    // the field has the focus afterwards although nothing in this test gave it any before.
    trimCursorWhiteSpace(*field);
    EXPECT_EQ(field->text(), "word");
    EXPECT_EQ(field->selectedRange(), (ui::TextRange{4, 0}));
    EXPECT_EQ(driver->firstResponder(), field);

    field->setText("");
    // An empty text has nothing to trim, and the call must neither fail nor drop the focus.
    trimCursorWhiteSpace(*field);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(driver->firstResponder(), field);
}

TEST_F(TextFieldExtensionsTest, EditMenuAllowsCopyAndPasteButNeverLetsASecretOut) {
    using ui::EditAction;
    struct Case {
        EditAction action;
        bool plain;
        bool secure;
    };
    // Copy is the one action whose answer depends on secure entry. Pasting into a secure field is
    // fine because it brings text in, while cut, delete, share and look-up are refused in both
    // modes.
    for (auto c : {Case{EditAction::select, true, true}, Case{EditAction::selectAll, true, true},
                   Case{EditAction::paste, true, true}, Case{EditAction::copy, true, false},
                   Case{EditAction::cut, false, false}, Case{EditAction::deleteText, false, false},
                   Case{EditAction::share, false, false}, Case{EditAction::lookUp, false, false}}) {
        field->setSecureTextEntry(false);
        EXPECT_EQ(canPerformAction(*field, c.action), c.plain) << static_cast<int>(c.action);
        field->setSecureTextEntry(true);
        EXPECT_EQ(canPerformAction(*field, c.action), c.secure) << static_cast<int>(c.action);
    }

    // Installed for every field, the answer stops a cut from the keyboard too.
    ui::TextField::canPerformAction = canPerformAction;
    field->setSecureTextEntry(false);
    field->setText("keep me");
    field->becomeFirstResponder();
    // Selecting "keep" gives the cut something to remove, so the refusal below comes from the
    // installed rule and not from an empty selection.
    field->setSelectedRange({0, 4});
    EXPECT_FALSE(field->cut());
    EXPECT_EQ(field->text(), "keep me");
    EXPECT_TRUE(field->copy());
    // The hook is a static member shared by all text fields, so it is removed here to keep later
    // tests on the default behaviour.
    ui::TextField::canPerformAction = nullptr;
}
