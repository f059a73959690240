/*
 * Builds the rows of the privacy policy page: a greeting with a tappable agreement sentence, a
 * short text read from a rich text resource, and the full document handed in by the caller. The
 * header row colours two phrases as links, and on a tap it looks the same phrases up in the label
 * to decide which one was hit, then tells its delegate. The two document rows show their text in a
 * clear text view with white as its base colour. Row heights come from sizeThatFits, which has to
 * agree with what layoutSubviews places.
 */
#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyCells.h"

#include <algorithm>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/RichTextResources.h"
#include "Kestrova/UI/Extensions/TapGestureRecognizerExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/UI/Legal/LegalDocumentLinks.h"
#include "Kestrova/Core/Models/RegistrationWSModel.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Text/Text.h"

namespace {
// These measures are shared by the header's layoutSubviews and sizeThatFits, so a change here
// moves the labels and the row height together.
constexpr double side = 30;
constexpr double greetingTop = 24;
constexpr double greetingHeight = 30;
constexpr double greetingToSentence = 10;
constexpr double bottomGap = 18;

// The label's UTF-16 range of the first occurrence of `piece`, or none.
std::optional<ui::TextRange> rangeOf(const std::string& text, const std::string& piece) {
    // Searching for an empty string succeeds at offset 0, which would give a zero-length range at
    // the start; it counts as not found instead.
    if (piece.empty()) return std::nullopt;
    auto at = text.find(piece);
    if (at == std::string::npos) return std::nullopt;
    // find counts bytes while label ranges count UTF-16 units. In UTF-8 a phrase after "é, "
    // starts at byte 4 but at UTF-16 offset 3, so using the byte offset would shift the tappable
    // area.
    auto start = platform::text::utf16Offset(text, at);
    if (!start) return std::nullopt;
    return ui::TextRange{static_cast<int>(*start), static_cast<int>(platform::text::utf16Length(piece))};
}

// Links in the documents open only when they are web or mail addresses.
void onlySafeLinks(ui::TextView& view) {
    view.shouldInteractWithURL = [](ui::TextView&, const std::string& url, ui::TextRange) {
        return isOpenableLegalLink(url);
    };
}
}  // namespace

std::shared_ptr<PrivacyPolicyHeaderCell> PrivacyPolicyHeaderCell::fromNib(const std::string& reuseIdentifier) {
    // The row is built wholly in code by its constructor.
    return std::make_shared<PrivacyPolicyHeaderCell>(reuseIdentifier);
}

PrivacyPolicyHeaderCell::PrivacyPolicyHeaderCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)),
      userNameLabel(ui::Label::create()),
      headerlabel(ui::Label::create()) {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    userNameLabel->setAccessibilityIdentifier("PrivacyPolicyGreeting");
    headerlabel->setNumberOfLines(0);
    headerlabel->setAccessibilityIdentifier("PrivacyPolicyAgreement");
    contentView()->addSubview(userNameLabel);
    contentView()->addSubview(headerlabel);
}

// May be called again on a reused row: both texts are replaced and the existing tap recognizer is
// kept.
void PrivacyPolicyHeaderCell::loadContents() {
    setUpUserNameLabel();
    setAttributesForHeaderLabel();
    addTapGestureForTopButton();
}

void PrivacyPolicyHeaderCell::setUpUserNameLabel() {
    const auto& record = KestrovaManager::registrationWSModel();
    // Without a registration record or a first name the greeting is still set, with an empty name
    // passed in.
    std::string firstName = record && record->firstName ? *record->firstName : std::string();
    setStyleAndText(*userNameLabel, Appearance::Style::corvaneTitle2,
                    localizedString("QK_PrivacyPolicy_Header_UserName", "user first name", firstName), 0,
                    palette::t3());
}

void PrivacyPolicyHeaderCell::setAttributesForHeaderLabel() {
    auto& appearance = Appearance::shared();
    auto plain = appearance.styleDefinitionFromStyle(Appearance::Style::corvaneBody, 0, palette::t3());
    auto link = appearance.styleDefinitionFromStyle(Appearance::Style::corvaneBody, 0, palette::ui4());
    ui::AttributedString text;
    text.append(
        appearance.styleText(localizedString("QK_PrivacyPolicy_HeaderLabel_PartOne", "Agreement message"), plain));
    // The link style differs from the plain one in colour alone and makes nothing tappable.
    // handleTapGesture finds this phrase and the policy phrase by looking up the same string keys,
    // so a key changed here must be changed there too.
    text.append(appearance.styleText(localizedString("QK_PrivacyPolicy_HeaderLabel_TandC", "T&C message"), link));
    text.append(appearance.styleText(localizedString("QK_PrivacyPolicy_HeaderLabel_and", "T&C message"), plain));
    text.append(
        appearance.styleText(localizedString("QK_PrivacyPolicy_HeaderLabel_PrivacyPolicy", "Privacy Policy"), link));
    text.append(appearance.styleText(localizedString("QK_PrivacyPolicy_HeaderLabel_FullStop", "T&C message"), plain));
    headerlabel->setAttributedText(text);
    headerlabel->setUserInteractionEnabled(true);
}

// One recognizer for the label's whole life, however often the row is configured again.
void PrivacyPolicyHeaderCell::addTapGestureForTopButton() {
    if (tap_) return;
    // The cell owns the recognizer, so a handler that held the cell strongly would keep both alive
    // in a cycle.
    tap_ = ui::TapGestureRecognizer::create(platform::bindWeak(this, &PrivacyPolicyHeaderCell::handleTapGesture));
    headerlabel->addGestureRecognizer(tap_);
}

void PrivacyPolicyHeaderCell::handleTapGesture(ui::GestureRecognizer&) {
    const auto& text = headerlabel->attributedText() ? headerlabel->attributedText()->string() : headerlabel->text();
    // The first occurrence counts, so neither phrase may also appear earlier in the sentence, or
    // the tappable range would fall on the wrong words.
    auto terms = rangeOf(text, localizedString("QK_PrivacyPolicy_HeaderLabel_TandC"));
    auto policy = rangeOf(text, localizedString("QK_PrivacyPolicy_HeaderLabel_PrivacyPolicy"));
    // Both phrases must be found: if one is missing from the text, neither reacts to a tap.
    if (!terms || !policy || !tap_) return;
    auto listener = delegate.lock();
    if (!listener) return;
    // The terms are tested first, and a tap outside both phrases does nothing.
    if (didTapAttributedTextInLabel(*tap_, *headerlabel, *terms)) {
        listener->navigateToTermsAndConditionsScene();
    } else if (didTapAttributedTextInLabel(*tap_, *headerlabel, *policy)) {
        listener->scrollToDetailPrivacyPolicy();
    }
}

void PrivacyPolicyHeaderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    double width = std::max(0.0, contentView()->bounds().width() - 2 * side);
    userNameLabel->setFrame({side, greetingTop, width, greetingHeight});
    double height = headerlabel->sizeThatFits({width, 0}).height;
    // The sentence starts at 24 + 30 + 10 = 64 points from the top.
    headerlabel->setFrame({side, greetingTop + greetingHeight + greetingToSentence, width, height});
}

ui::Size PrivacyPolicyHeaderCell::sizeThatFits(ui::Size size) const {
    double width = std::max(0.0, size.width - 2 * side);
    // Repeats the sums of layoutSubviews and adds the gap below the sentence: a sentence 60 points
    // tall gives 64 + 60 + 18 = 142. A label moved there without a change here would be cut off or
    // leave a hole.
    return {size.width, greetingTop + greetingHeight + greetingToSentence +
                            headerlabel->sizeThatFits({width, 0}).height + bottomGap};
}

PrivacyPolicyTextCell::PrivacyPolicyTextCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), textView_(ui::TextView::create()) {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    textView_->setBackgroundColor(ui::Color::clearColor());
    // Text that brings no colour of its own is meant to show in this white; the full document's
    // row strips colours to rely on it.
    textView_->setTextColor(ui::Color::whiteColor());
    // The insets come to 26 points on the left and right, 4 less than the header's labels have.
    textView_->textContainerInset = {8, side - 4, 8, side - 4};
    onlySafeLinks(*textView_);
    contentView()->addSubview(textView_);
}

void PrivacyPolicyTextCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto bounds = contentView()->bounds();
    textView_->setFrame({0, 0, bounds.width(), bounds.height()});
}

ui::Size PrivacyPolicyTextCell::sizeThatFits(ui::Size size) const {
    // A text that needs 30 points still gets a row of 44, while one that needs 200 gets 200.
    return {size.width, std::max(44.0, textView_->sizeThatFits({size.width, 0}).height)};
}

std::shared_ptr<PrivacyPolicyInBriefCell> PrivacyPolicyInBriefCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<PrivacyPolicyInBriefCell>(reuseIdentifier);
    cell->textView()->setAccessibilityIdentifier("PrivacyPolicyInBrief");
    return cell;
}

void PrivacyPolicyInBriefCell::loadContents() { loadTextFile(); }

void PrivacyPolicyInBriefCell::loadTextFile() {
    // If the resource cannot be read, the view keeps what it held before, which is nothing in a
    // new cell.
    if (auto text = readFromRTF("PrivacyPolicyPartOne")) textView()->setAttributedText(*text);
}

std::shared_ptr<PrivacyPolicyPartTwoCell> PrivacyPolicyPartTwoCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<PrivacyPolicyPartTwoCell>(reuseIdentifier);
    cell->textView()->setAccessibilityIdentifier("PrivacyPolicyFullDocument");
    // Light enough to read as a link on the darkest and on the lightest blue of the page.
    ui::TextAttributes link;
    link.foregroundColor = palette::ui5();
    link.underlineStyle = 1;
    // Set on the view and not in the text, so the link style stays when loadContents puts in
    // another document.
    cell->textView()->linkTextAttributes = link;
    return cell;
}

// The document is written for a white page (the legal screen shows it so): its own dark colours would vanish into
// this page's blue, so its text takes the row's white and keeps its fonts, sizes and paragraphs.
void PrivacyPolicyPartTwoCell::loadContents(const ui::AttributedString& description) {
    // The changes go into a copy while the loop reads the runs of the untouched original. Only
    // attributes change, never characters, so the original's ranges stay valid in the copy.
    ui::AttributedString onBlue = description;
    for (const auto& run : description.runs()) {
        // A run with neither colour needs no change and keeps its attributes as they are.
        if (!run.attributes().foregroundColor && !run.attributes().backgroundColor) continue;
        // Starts from the run's full set, because setAttributes puts the given set in place of the
        // old one; passing a fresh set would lose the fonts and paragraph styles.
        auto attributes = run.attributes();
        attributes.foregroundColor.reset();
        // The background goes as well, since a pale one left behind white text would make it
        // unreadable.
        attributes.backgroundColor.reset();
        onBlue.setAttributes(attributes, run.range);
    }
    textView()->setAttributedText(onBlue);
}
