/*
 * Draws the white card that urges a password change and turns a tap on the link words into a call
 * to the delegate. Cells come from fromNib, which builds the views; loadContents then styles the
 * sentence, makes sure a tap recogniser is attached and works out the link's address from the
 * selected breach. A tap runs through handleTapGesture, which checks that it fell on the link
 * words, to changePasswordLabelTapped, which passes the stored address on. layoutSubviews and
 * sizeThatFits share the same distances and must change together.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/AlertsHomeChangePasswordCell.h"

#include <algorithm>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/TapGestureRecognizerExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Network/URLComponents.h"
#include "Platform/Text/Text.h"

namespace {
constexpr double margin = 16;
// Text sits 24 points inside the panel, so 40 from the row's edge; its top is 28, the panel's 8
// plus 20 of padding.
constexpr double inset = margin + 24;
constexpr double top = 8 + 20;
constexpr double headingHeight = 14;
const ui::Color headingColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.6);
const ui::Color sentenceColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1);
const ui::Color linkColor = ui::Color::rgba(55 / 255.0, 106 / 255.0, 251 / 255.0, 1);

// One dot-separated part of a host name, at most 63 characters as DNS allows. Capitals fail, so
// the caller lowercases first. The empty test must come first, because front() and back() are
// undefined on an empty view.
bool isHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// A name like "shop.example": two or more labels and a top-level label that is not all digits, so neither an
// address with a path, port, user or scheme nor a numeric address passes.
bool isBareHost(const std::string& host) {
    // 253 characters is the longest name DNS can carry in written form.
    if (host.empty() || host.size() > 253) return false;
    std::size_t labels = 0;
    std::string_view last;
    // Walks the labels without copying: "shop.example" gives "shop", then "example" with no dot
    // left, which ends the loop at two labels. A doubled, leading or trailing dot yields an empty
    // label and is refused.
    for (std::size_t start = 0;;) {
        auto dot = host.find('.', start);
        std::string_view label(host.data() + start, (dot == std::string::npos ? host.size() : dot) - start);
        if (!isHostLabel(label)) return false;
        ++labels;
        last = label;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    bool numeric = std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
    return labels >= 2 && !numeric;
}
}  // namespace

std::optional<std::string> AlertsHomeChangePasswordCell::changePasswordAddress(
    const std::optional<std::string>& domain) {
    if (!domain) return std::nullopt;
    auto host = platform::text::lowercased(*domain);
    if (!isBareHost(host)) return std::nullopt;
    platform::URLComponents components;
    components.setScheme("https");
    components.setHost(host);
    return components.string();
}

// The constructor alone leaves the panel and labels null; only this route yields a cell that
// loadContents can be called on.
std::shared_ptr<AlertsHomeChangePasswordCell> AlertsHomeChangePasswordCell::fromNib(
    const std::string& reuseIdentifier) {
    auto cell = std::make_shared<AlertsHomeChangePasswordCell>(reuseIdentifier);
    cell->loadNib();
    return cell;
}

AlertsHomeChangePasswordCell::AlertsHomeChangePasswordCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

void AlertsHomeChangePasswordCell::loadNib() {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setAccessibilityIdentifier("BreachAlertChangePasswordRow");
    panel_ = ui::View::create();
    panel_->setBackgroundColor(ui::Color::whiteColor());
    panel_->layer().cornerRadius = 8;
    // The panel goes in before the labels so that it lies behind them.
    contentView()->addSubview(panel_);
    alertCellLabel_ = ui::Label::create();
    setStyleAndText(*alertCellLabel_, Appearance::Style::corvaneCaption1,
                    localizedString("QK_BreachDetails_ChangePassword_Title"), 0.5, headingColor);
    changePasswordLabel_ = ui::Label::create("We recommend changing your password.");
    // Zero lifts the line limit, so a long translation wraps and the row grows with it.
    changePasswordLabel_->setNumberOfLines(0);
    changePasswordLabel_->setAccessibilityIdentifier("BreachAlertChangePasswordText");
    contentView()->addSubview(alertCellLabel_);
    contentView()->addSubview(changePasswordLabel_);
}

void AlertsHomeChangePasswordCell::loadContents() {
    setAttributesForChangePasswordButton();
    // The recogniser sits on the label itself, so the label has to accept touches.
    changePasswordLabel_->setUserInteractionEnabled(true);
    addTapGestureForChangePasswordLabel();
    auto breach = AccountManager::sharedInstance().selectedBreach();
    // Set on every load, so a reused row never keeps the address of an earlier breach.
    url = breach ? changePasswordAddress(breach->domain) : std::nullopt;
    // The new text may wrap to a different height, and layoutSubviews is where the label is
    // measured.
    setNeedsLayout();
}

// Joins the plain part and the link part with nothing between them, so any space has to come from
// the localized strings. The link is only a colour here; handleTapGesture finds it again by its
// words.
void AlertsHomeChangePasswordCell::setAttributesForChangePasswordButton() {
    auto& appearance = Appearance::shared();
    auto sentence = appearance.styleDefinitionFromStyle(Appearance::Style::corvaneBody, 0, sentenceColor);
    auto link = appearance.styleDefinitionFromStyle(Appearance::Style::corvaneBody, 0, linkColor);
    auto text = appearance.styleText(
        localizedString("QK_BreachDetails_ChangePassword", "change password messgage part one"), sentence);
    text.append(appearance.styleText(
        localizedString("QK_BreachDetails_ChangePassword_Button", "change password messgage part two"), link));
    changePasswordLabel_->setAttributedText(text);
}

void AlertsHomeChangePasswordCell::addTapGestureForChangePasswordLabel() {
    // The page configures the row at every reload; one recogniser for the label's life keeps one tap one call.
    if (!changePasswordLabel_->gestureRecognizers().empty()) return;
    changePasswordLabel_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(platform::bindWeak(this, &AlertsHomeChangePasswordCell::handleTapGesture)));
}

// Locates the link in the displayed text at each tap, so no range has to be kept in step with the
// translation. The first match counts, so the link's words must not also occur in the part before
// it.
void AlertsHomeChangePasswordCell::handleTapGesture(ui::GestureRecognizer& sender) {
    auto* tap = dynamic_cast<ui::TapGestureRecognizer*>(&sender);
    const auto& text = changePasswordLabel_->text();
    if (!tap || text.empty()) return;
    auto linkText = localizedString("QK_BreachDetails_ChangePassword_Button");
    auto at = text.find(linkText);
    // An empty link text would be found at position 0, so it is turned away together with a
    // missing one.
    if (linkText.empty() || at == std::string::npos) return;
    // find() counts bytes while the text range counts UTF-16 units. After "Clé " the link starts
    // at byte 5 but at unit 4, because "é" takes two bytes and one unit.
    auto start = platform::text::utf16Offset(text, at);
    if (!start) return;
    ui::TextRange range{static_cast<int>(*start), static_cast<int>(platform::text::utf16Length(linkText))};
    if (didTapAttributedTextInLabel(*tap, *changePasswordLabel_, range)) changePasswordLabelTapped();
}

void AlertsHomeChangePasswordCell::changePasswordLabelTapped() {
    if (!url) return;
    // The delegate is held weakly and may be gone by the time of the tap; the lock keeps it alive
    // for the call.
    if (auto listener = delegate.lock()) listener->changePasswordButtonTapped(*url);
}

void AlertsHomeChangePasswordCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A cell made by the constructor alone has no views to place.
    if (!changePasswordLabel_) return;
    auto bounds = contentView()->bounds();
    panel_->setFrame({margin, 8, std::max(0.0, bounds.width() - 2 * margin), std::max(0.0, bounds.height() - 16)});
    // In a row 375 points wide the text gets 295; the clamp keeps a very narrow row from giving a
    // negative width.
    double width = std::max(0.0, bounds.width() - 2 * inset);
    alertCellLabel_->setFrame({inset, top, width, headingHeight});
    changePasswordLabel_->setFrame(
        {inset, top + headingHeight + 10, width, changePasswordLabel_->sizeThatFits({width, 0}).height});
}

ui::Size AlertsHomeChangePasswordCell::sizeThatFits(ui::Size size) const {
    if (!changePasswordLabel_) return {size.width, 0};
    double width = std::max(0.0, size.width - 2 * inset);
    // Follows layoutSubviews: text 40 points high gives 28 + 14 + 10 + 40 + 28 = 120. The text
    // then ends at 92 and the panel at 112, leaving the same 20 points below as above.
    return {size.width, top + headingHeight + 10 + changePasswordLabel_->sizeThatFits({width, 0}).height + top};
}
