#pragma once
// The labelled text input of the sign-up and password screens: a header above a text field, a separator line
// under it, an optional button at its trailing end (press and hold to show a password, or an information button)
// and a table of message rows below. It owns its look through four colour states (neutral, active, completed,
// error) and moves the header into the field as a grey placeholder while the field is empty and idle. Everything
// screen-specific goes to its delegate. Not a form: it validates nothing itself. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/CustomMessage.h"
#include "Kestrova/Core/PasswordScreenMode.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Views/View.h"

class CustomTextInputComponentView;

// What the input tells its host screen. Every screen provides the text-change call; the others have defaults,
// so a screen implements only those that differ for it. Held weakly by the input.
class CustomTextInputComponentViewDelegate {
public:
    virtual ~CustomTextInputComponentViewDelegate() = default;
    virtual void customTextInputDidChangeText(CustomTextInputComponentView& input) = 0;
    // Whether to apply an edit of the field; range and replacement as the field reports them.
    virtual bool customTextInputShouldChangeCharactersIn(CustomTextInputComponentView& input, ui::TextRange range,
                                                         const std::string& replacementString);
    virtual void customTextFieldDidBeginEditing(CustomTextInputComponentView& input);
    virtual void customTextFieldDidEndEditing(CustomTextInputComponentView& input);
    virtual bool customTextInputShouldReturn(CustomTextInputComponentView& input);
    virtual void customTextInputInfoButtonTapped(CustomTextInputComponentView& input);
    // By default the input's own colouring rules.
    virtual void customTextInputUpdateColors(CustomTextInputComponentView& input);
    // By default the show-password analytics action, by the input's screen mode.
    virtual void customTextInputInfoButtonTouchDown(CustomTextInputComponentView& input);
    virtual void customTextInputInfoButtonTouchUpOutside(CustomTextInputComponentView& input);
    // After every reload of the message rows, with the height the input needs to show them all.
    virtual void customTextInputMinRequiredHeight(CustomTextInputComponentView& input, double minRequiredHeight);
};

class CustomTextInputComponentView final : public ui::View,
                                           public ui::TextFieldDelegate,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
public:
    enum class TextFieldType { general, secure, extraInfoAccess };

    static constexpr const char* nibName = "CustomTextInputComponentView";
    // The plain cell that stands in for a message row that cannot be dequeued.
    static constexpr const char* plainCellIdentifier = "cell";

    // Header and separator colours of the four states.
    static ui::Color activeBlue() { return ui::Color::rgba(100 / 255.0, 155 / 255.0, 1); }
    static ui::Color errorRed() { return ui::Color::rgba(1, 105 / 255.0, 105 / 255.0); }
    static ui::Color completedWhite() { return ui::Color::rgba(1, 1, 1); }
    static ui::Color neutralGrey() { return ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0); }

    // Builds the input and its layout, then sets itself up (outlets, rows, delegates).
    static std::shared_ptr<CustomTextInputComponentView> create(const ui::Rect& frame = {});
    explicit CustomTextInputComponentView(const ui::Rect& frame = {});

    std::weak_ptr<CustomTextInputComponentViewDelegate> delegate;
    const std::optional<TextFieldType>& inputType() const { return inputType_; }

    // Every assignment, also of an equal list, reloads the rows, reports the height and recomputes the colours.
    const std::vector<CustomMessage>& messageLists() const { return messageLists_; }
    void setMessageLists(std::vector<CustomMessage> messages);
    void setCheckList(std::vector<CustomMessage> messages) { setMessageLists(std::move(messages)); }

    // The outlets of the layout.
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    std::shared_ptr<ui::TextField> textField() const { return textField_.lock(); }
    std::shared_ptr<ui::Label> headerLabel() const { return headerLabel_.lock(); }
    std::shared_ptr<ui::ImageView> separatorImageView() const { return separatorImageView_.lock(); }
    std::shared_ptr<ui::Button> infoButton() const { return infoButton_.lock(); }

    // Text colour of the message rows, read each time a row is filled.
    ui::Color textColor = ui::Color::whiteColor();
    // Set by the host screen; only the default show-password analytics read it.
    PasswordScreenMode screenMode = PasswordScreenMode::changePassword;

    // The field's text. Writing changes the text only: header, placeholder and colours follow at the next
    // editing event, configuration or list change.
    std::optional<std::string> text() const;
    void setText(const std::optional<std::string>& text);
    bool isSecureTextEntry() const;
    // Turning secure entry back on keeps the text, with the caret at its end.
    void setSecureTextEntry(bool secure);
    // The table's top edge within the input plus the height of the rows.
    double minRequiredHeight();

    bool canBecomeFirstResponder() const override { return true; }

    // Type, header text and delegate; absent arguments leave the current values alone.
    void configureWithInputType(TextFieldType type = TextFieldType::general,
                                const std::optional<std::string>& headerLabel = std::nullopt,
                                const std::shared_ptr<CustomTextInputComponentViewDelegate>& delegate = nullptr);
    // Empties the field and hides its characters.
    void clearAndSecure();

    // The button's events: press and hold shows a secure input's text.
    void infoButtonTapped(ui::Button& sender);
    void infoButtonTouchDown(ui::Button& sender);
    void infoButtonTouchUpOutside(ui::Button& sender);

    // The four colour states, for hosts that replace the default colouring.
    void makeHeaderAndSeparatorBlueOnActiveTextField();
    void makeHeaderAndSeparatorWhiteOnCompletedTextField();
    void makeHeaderAndSeparatorRedOnError();
    // A failure row wins, then focus, then text; an empty idle field gets a grey separator.
    void enforceDefaultViewColoringRules();

    // The message table.
    int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // The field.
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersIn(ui::TextField& field, ui::TextRange range,
                                           const std::string& replacement) override;
    void textFieldDidChange(ui::TextField& field);
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    void layoutSubviews() override;
    std::string className() const override { return "CustomTextInputComponentView"; }

private:
    void viewSetup();
    void loadNib();
    void reloadData();
    void showPlaceholder();
    void setHeaderAndSeparatorColor(const ui::Color& color);
    std::shared_ptr<CustomTextInputComponentViewDelegate> liveDelegate() const { return delegate.lock(); }

    std::optional<TextFieldType> inputType_;
    std::vector<CustomMessage> messageLists_;
    double measuredWidth_ = -1;
    std::shared_ptr<ui::View> contentView_;
    std::weak_ptr<ui::TableView> tableView_;
    std::weak_ptr<ui::TextField> textField_;
    std::weak_ptr<ui::Label> headerLabel_;
    std::weak_ptr<ui::ImageView> separatorImageView_;
    std::weak_ptr<ui::Button> infoButton_;
};
