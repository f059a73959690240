/*
 * Builds, fills and lays out a scrolling question and answer. loadView() creates the views,
 * viewDidLoad() fills them from supportItem, and viewDidLayoutSubviews() measures the finished
 * texts and stacks them, so the entry has to be in place before the view loads. A subclass can set
 * belowAnswer to have a view laid out and scrolled with the rest. The bar button goes to the
 * interactor, whose composer or error comes back through the two displayMailViewController()
 * overloads.
 */
#include "Kestrova/Scenes/SupportDetails/SupportDetailsViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
constexpr double sideInset = 24;
constexpr double topInset = 28;
constexpr double titleToAnswer = 16;
// Room for the bottom bar, which floats over the screen's lower edge.
constexpr double detailsBottomBarRoom = 120;

ui::Color answerColor() { return ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1); }
}  // namespace

std::shared_ptr<SupportDetailsViewController> SupportDetailsViewController::create() {
    return platform::Factory::make<SupportDetailsViewController>();
}

SupportDetailsViewController::SupportDetailsViewController() : faqDetailsFont(appFont(DefaultFont::regular, 15)) {}

// The screen owns the interactor and router, while the presenter and router point back weakly, so
// these links form no ownership cycle.
void SupportDetailsViewController::setup() {
    screen::wire<SupportDetailsInteractor, SupportDetailsPresenter, SupportDetailsRouter>(*this);
}

void SupportDetailsViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    scrollView = ui::ScrollView::create();
    scrollView->alwaysBounceVertical = true;
    root->addSubview(scrollView);
    supportDetailTitleLabel = ui::Label::create();
    // Zero means no line limit, so the layout pass can measure the height of the wrapped text.
    supportDetailTitleLabel->setNumberOfLines(0);
    supportDetailTitleLabel->setAccessibilityIdentifier("SupportDetailsTitleLabel");
    supportDetailDescriptionLabel = ui::Label::create();
    supportDetailDescriptionLabel->setNumberOfLines(0);
    supportDetailDescriptionLabel->setFont(faqDetailsFont);
    supportDetailDescriptionLabel->setTextColor(answerColor());
    supportDetailDescriptionLabel->setAccessibilityIdentifier("SupportDetailsDescriptionLabel");
    scrollView->addSubview(supportDetailTitleLabel);
    scrollView->addSubview(supportDetailDescriptionLabel);
    setStandardBackArrow(*this, platform::bindWeak(this, &SupportDetailsViewController::backButtonTapped));
}

void SupportDetailsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupBoldTextForDescription();
    setStyleAndText(*supportDetailTitleLabel, ::Appearance::Style::corvaneHeadline,
                    supportItem ? supportItem->itemName.value_or("") : std::string());
}

void SupportDetailsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setLargeTitlesToFalse(*this);
}

// Undoes what viewWillAppear() set, since the navigation bar is shared by the screens on the
// stack; without a stack there is nothing to restore.
void SupportDetailsViewController::viewWillDisappear(bool animated) {
    if (auto stack = navigationController()) enableLargeTitle(*stack);
    ui::ViewController::viewWillDisappear(animated);
}

// Stacks the views with a running y. At a width of 320 the texts get 320 - 48 = 272; a title 40
// high at y 28 puts the answer at 84, and an answer 100 high ends at 184. Option rows 60 high then
// start at 200 and end at 260, so the content is 260 + 120 = 380 high. The clamps keep sizes from
// going negative when the bounds are smaller than the insets.
void SupportDetailsViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    double top = safeAreaInsets().top;
    scrollView->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
    double width = std::max(0.0, bounds.width() - 2 * sideInset);
    double y = topInset;
    double titleHeight = supportDetailTitleLabel->sizeThatFits({width, 0}).height;
    supportDetailTitleLabel->setFrame({sideInset, y, width, titleHeight});
    y += titleHeight + titleToAnswer;
    double answerHeight = supportDetailDescriptionLabel->sizeThatFits({width, 0}).height;
    supportDetailDescriptionLabel->setFrame({sideInset, y, width, answerHeight});
    y += answerHeight;
    if (belowAnswer) {
        double height = belowAnswer->sizeThatFits({width, 0}).height;
        belowAnswer->setFrame({sideInset, y + titleToAnswer, width, height});
        y += titleToAnswer + height;
    }
    scrollView->setContentSize({bounds.width(), y + detailsBottomBarRoom});
}

// Splits at each period, drops empty pieces and puts a period after each piece kept. "A. B." gives
// "A" and " B"; its last period leaves start equal to the size, where one more pass adds nothing
// and ends the loop. The space after a period stays with the next piece, so spacing survives. A
// text without a closing period gains one.
ui::AttributedString SupportDetailsViewController::boldSettingsAnswer(const std::string& description,
                                                                      const ui::Font& font) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= description.size()) {
        auto stop = description.find('.', start);
        if (stop == std::string::npos) stop = description.size();
        if (stop > start) parts.push_back(description.substr(start, stop - start));
        start = stop + 1;
    }
    static const std::vector<std::string> boldWords = {"Settings", "Email Accounts", "Add another email"};
    ui::AttributedString text;
    const ui::AttributedString period(".");
    for (std::size_t index = 0; index < parts.size(); ++index) {
        // The first piece stays plain even when it holds a bold word: of "Open Settings. Tap Email
        // Accounts." only " Tap Email Accounts" goes to the bolding helper.
        text.append(index == 0 ? ui::AttributedString(parts[index])
                               : attributedBoldText(parts[index], boldWords, font));
        text.append(period);
    }
    return text;
}

// The search is case-sensitive and looks for the English word, so an answer without exactly that
// word takes the plain body style. Without a description the label is left untouched.
void SupportDetailsViewController::setupBoldTextForDescription() {
    if (!supportItem || !supportItem->itemDescription) return;
    const auto& description = *supportItem->itemDescription;
    if (description.find("Settings") == std::string::npos) {
        setStyleAndText(*supportDetailDescriptionLabel, ::Appearance::Style::corvaneBody, description);
        return;
    }
    supportDetailDescriptionLabel->setAttributedText(boldSettingsAnswer(description, faqDetailsFont));
}

void SupportDetailsViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

CustomInputAccessoryView::InputAccessoryAttributes SupportDetailsViewController::createInputAccessoryAttributes() {
    CustomInputAccessoryView::InputAccessoryAttributes attributes(
        std::nullopt, toAttributedString(localizedString("QK_Support_ButtonCell_Button_Title")));
    attributes.theme = CustomInputAccessoryView::Theme::light;
    return attributes;
}

// Reports first, so the tap is counted even when the interactor opens no mail. prop13 carries the
// localized button title and so varies with the language; an entry without a name ends prop12 at
// the last slash.
void SupportDetailsViewController::bottomButtonTapped() {
    auto title = localizedString("QK_Support_ButtonCell_Button_Title");
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData, title,
        {{"prop12", std::string(APP_HEADER) + "/Settings/FAQs/" +
                        (supportItem ? supportItem->itemName.value_or("") : std::string())},
         {"prop13", title}});
    if (interactor) interactor->composeMailViewController();
}

void SupportDetailsViewController::displayMailViewController(
    const std::shared_ptr<ui::MailComposeViewController>& mailViewController) {
    present(mailViewController, true);
}

// The help list and the settings screen say when a mail could not be handed on; so does the answer.
void SupportDetailsViewController::displayMailViewController(const platform::Error& error) {
    // The title is empty, so the error's own text is the alert's whole message.
    present(createAlert(std::string(), error.localizedDescription), true);
}
