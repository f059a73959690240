#pragma once
// The system's alert and action sheet: a title, a message and actions shown
// over the current screen (which does not disappear). Actions keep the order
// they were added in; in a two-button alert the cancel action sits on the left,
// in an action sheet apart at the bottom. A tapped action's handler runs after
// the alert has closed.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

class PLATFORM_UI_API AlertAction final : public platform::Object {
public:
    enum class Style { defaultStyle, cancel, destructive };
    using Handler = std::function<void(AlertAction&)>;
    static std::shared_ptr<AlertAction> create(std::optional<std::string> title, Style style, Handler handler = {});

    const std::optional<std::string>& title() const { return title_; }
    Style style() const { return style_; }
    bool isEnabled = true;
    // The handler as given (tests and hooks run it directly).
    const Handler& handler() const { return handler_; }

    AlertAction(std::optional<std::string> title, Style style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

private:
    std::optional<std::string> title_;
    Style style_;
    Handler handler_;
};

class PLATFORM_UI_API AlertController : public ViewController {
public:
    enum class Style { actionSheet, alert };
    static std::shared_ptr<AlertController> create(std::optional<std::string> title, std::optional<std::string> message,
                                                   Style style);
    AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style);

    const std::optional<std::string>& alertTitle() const { return alertTitle_; }
    void setAlertTitle(std::optional<std::string> title);
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    Style preferredStyle() const { return style_; }
    void addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    std::shared_ptr<AlertAction> preferredAction;

    // The actions' indices in the order the buttons are laid out (left to right, then top to bottom).
    std::vector<std::size_t> displayOrder() const;
    // Taps the button of the action at `index` (in `actions()` order): the alert
    // closes, then the handler runs. False for a missing or disabled action.
    bool tapAction(std::size_t index);
    std::shared_ptr<Button> buttonForAction(std::size_t index) const;

    void loadView() override;
    void viewWillLayoutSubviews() override;
    std::string className() const override { return "AlertController"; }

private:
    void rebuild();
    std::optional<std::string> alertTitle_;
    std::optional<std::string> message_;
    Style style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<View> dimming_;
    std::shared_ptr<View> box_;
    std::shared_ptr<View> cancelBox_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;  // by action index
    bool closing_ = false;
};

}  // namespace ui
