/*
 * Builds and lays out a modal alert or action sheet: a dimmed backdrop, a box with the texts and
 * buttons, and a second box for a sheet's cancel buttons. Title, message and actions may be given
 * before the view exists; each change goes through rebuild(), which makes the buttons anew, and
 * viewWillLayoutSubviews() then gives them their frames. A button knows its action only by index,
 * so buttons_ and actions_ must stay in the same order. A tap runs through tapAction(), which
 * dismisses first and calls the handler from the completion.
 */
#include "Platform/UI/Navigation/AlertController.h"

#include <algorithm>

#include "Platform/Core/BindWeak.h"
#include "Platform/UI/App/Application.h"

namespace ui {

namespace {
constexpr double alertWidth = 270;
constexpr double buttonHeight = 44;
constexpr double sheetButtonHeight = 57;
constexpr double margin = 16;
}  // namespace

std::shared_ptr<AlertAction> AlertAction::create(std::optional<std::string> title, Style style, Handler handler) {
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

std::shared_ptr<AlertController> AlertController::create(std::optional<std::string> title,
                                                         std::optional<std::string> message, Style style) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style)
    : alertTitle_(std::move(title)), message_(std::move(message)), style_(style) {
    // The backdrop is only 40% black, so the screen beneath has to stay in place to show through.
    modalPresentationStyle = ModalPresentationStyle::overFullScreen;
}

void AlertController::setAlertTitle(std::optional<std::string> title) {
    alertTitle_ = std::move(title);
    rebuild();
}

void AlertController::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    rebuild();
}

void AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
    // Null actions stop here, so the loops over actions_ can dereference their entries without a
    // check.
    if (!action) return;
    actions_.push_back(action);
    rebuild();
}

// Sorts indices and leaves actions_ as it is. With Delete, Cancel and Save at 0, 1 and 2 the
// result is 0, 2, 1; an alert with just Delete and Cancel gives 1, 0.
std::vector<std::size_t> AlertController::displayOrder() const {
    std::vector<std::size_t> order, cancels;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        (actions_[i]->style() == AlertAction::Style::cancel ? cancels : order).push_back(i);
    if (style_ == Style::alert && actions_.size() == 2) {
        // Side by side: cancel on the left.
        order.insert(order.begin(), cancels.begin(), cancels.end());
    } else {
        order.insert(order.end(), cancels.begin(), cancels.end());
    }
    return order;
}

// Also null while the view is not loaded, since buttons_ is filled only by rebuild().
std::shared_ptr<Button> AlertController::buttonForAction(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

bool AlertController::tapAction(std::size_t index) {
    // closing_ turns away further taps until the dismissal completes, so two quick taps run one
    // handler.
    if (index >= actions_.size() || !actions_[index]->isEnabled || closing_) return false;
    closing_ = true;
    auto action = actions_[index];
    auto self = platform::strongSelf(this);
    // The lambda owns the controller and the action, so both last until the handler returns even
    // if the presenter has let go of them. closing_ is cleared before the handler, so the
    // controller takes taps again if the handler presents it once more.
    dismiss(true, [action, self] {
        self->closing_ = false;
        if (action->handler()) action->handler()(*action);
    });
    return true;
}

void AlertController::loadView() {
    Size screen = Application::shared().deviceProfile().screenSize;
    setView(View::create({0, 0, screen.width, screen.height}));
    dimming_ = View::create();
    dimming_->setBackgroundColor(Color::rgba(0, 0, 0, 0.4));
    view()->addSubview(dimming_);
    box_ = View::create();
    box_->setBackgroundColor(Color::white(0.97));
    box_->layer().cornerRadius = 13;
    box_->setClipsToBounds(true);
    view()->addSubview(box_);
    cancelBox_ = View::create();
    cancelBox_->setBackgroundColor(Color::whiteColor());
    cancelBox_->layer().cornerRadius = 13;
    cancelBox_->setClipsToBounds(true);
    view()->addSubview(cancelBox_);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::systemFont(style_ == Style::alert ? 17 : 13, Font::Weight::semibold));
    titleLabel_->setTextAlignment(TextAlignment::center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setTextAlignment(TextAlignment::center);
    messageLabel_->setNumberOfLines(0);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    // Texts and actions set earlier were only stored, because rebuild() returns while box_ is
    // null; this call brings them into the view.
    rebuild();
}

void AlertController::rebuild() {
    if (!box_) return;
    titleLabel_->setText(alertTitle_.value_or(""));
    messageLabel_->setText(message_.value_or(""));
    // The boxes hold the old buttons as subviews too, so clearing the list alone would leave them
    // on screen beside the new ones.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        auto& action = actions_[i];
        auto button = Button::create(Button::Type::system);
        button->setTitle(action->title().value_or(""));
        bool bold = action->style() == AlertAction::Style::cancel || action == preferredAction;
        button->titleLabel()->setFont(
            Font::systemFont(style_ == Style::alert ? 17 : 20, bold ? Font::Weight::semibold : Font::Weight::regular));
        if (action->style() == AlertAction::Style::destructive) button->setTitleColor(Color::systemRed());
        button->setEnabled(action->isEnabled);
        button->layer().borderColor = Color::rgba(0, 0, 0, 0.15);
        // The bound index stays right because actions are only ever appended. The controller owns
        // the button, so a strong binding back to it would make a cycle.
        button->addAction(ControlEvent::touchUpInside, platform::bindWeak(this, &AlertController::tapAction, i));
        // This must agree with the inCancel split in viewWillLayoutSubviews(), as a button's frame
        // is relative to the box it was put in.
        bool separate = style_ == Style::actionSheet && action->style() == AlertAction::Style::cancel;
        (separate ? cancelBox_ : box_)->addSubview(button);
        buttons_.push_back(button);
    }
    view()->setNeedsLayout();
}

void AlertController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    auto root = view();
    Rect b = root->bounds();
    dimming_->setFrame(b);
    bool sheet = style_ == Style::actionSheet;
    double width = sheet ? b.width() - 16 : alertWidth;
    double rowHeight = sheet ? sheetButtonHeight : buttonHeight;
    // y runs down the box and ends as its height. In an alert with a title 20 high and a message
    // 16 high, it starts at 20, goes to 44 and 64, and the closing gap of 12 puts the buttons at
    // 76; one row of 44 makes the box 120 high.
    double y = alertTitle_ || message_ ? margin + 4 : 0;
    double textWidth = width - 2 * margin;
    for (auto& label : {titleLabel_, messageLabel_}) {
        label->setHidden(label->text().empty());
        if (label->text().empty()) continue;
        Size s = label->sizeThatFits({textWidth, 0});
        label->setFrame({margin, y, textWidth, s.height});
        y += s.height + 4;
    }
    if (alertTitle_ || message_) y += margin - 4;
    auto order = displayOrder();
    std::vector<std::size_t> inBox, inCancel;
    for (auto i : order) (sheet && actions_[i]->style() == AlertAction::Style::cancel ? inCancel : inBox).push_back(i);
    bool sideBySide = !sheet && inBox.size() == 2;
    if (sideBySide) {
        for (std::size_t k = 0; k < 2; ++k) {
            auto& button = buttons_[inBox[k]];
            button->setFrame({k * width / 2, y, width / 2, rowHeight});
        }
        y += rowHeight;
    } else {
        for (auto i : inBox) {
            buttons_[i]->setFrame({0, y, width, rowHeight});
            y += rowHeight;
        }
    }
    double boxHeight = y;
    double cancelHeight = inCancel.empty() ? 0 : rowHeight * static_cast<double>(inCancel.size());
    double bottomInset = Application::shared().deviceProfile().safeAreaInsets.bottom;
    if (sheet) {
        // The sheet is stacked upwards from the bottom. With a height of 800 and an inset of 34,
        // bottom is 758; one cancel button takes 701 to 758, and the main box then ends at 693,
        // leaving a gap of 8.
        double bottom = b.height() - 8 - bottomInset;
        cancelBox_->setHidden(inCancel.empty());
        if (!inCancel.empty()) {
            cancelBox_->setFrame({8, bottom - cancelHeight, width, cancelHeight});
            double cy = 0;
            for (auto i : inCancel) {
                buttons_[i]->setFrame({0, cy, width, rowHeight});
                cy += rowHeight;
            }
            bottom -= cancelHeight + 8;
        }
        box_->setFrame({8, bottom - boxHeight, width, boxHeight});
    } else {
        cancelBox_->setHidden(true);
        box_->setFrame({(b.width() - width) / 2, (b.height() - boxHeight) / 2, width, boxHeight});
    }
}

}  // namespace ui
