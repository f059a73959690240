/*
 * Shows a card of title, description and action buttons that slides up from the bottom edge over a
 * dimmed screen. The factory stores the content before the view loads; loading then builds the
 * layout, fills it and parks the card just below the screen. Appearing starts a timed chain: first
 * the dim, then the slide up. A tap runs the action's handler and slides the card down, and the
 * end of that slide dismisses the sheet. Both slides work by changing the constant of the one
 * bottom constraint and laying out again inside an animation.
 */
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetController.h"

#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/ApplicationExtensions.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LayoutConstraintExtensions.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
// The card's margins and the gaps between title, description and buttons.
constexpr double cardSideInset = 16;
constexpr double contentInset = 24;
constexpr double labelGap = 12;
constexpr double buttonGap = 16;
// Each step of the showing waits this long after the one before it.
constexpr double stepDelay = 0.1;
// With the two step delays, the dim starts 0.1 s after the sheet is about to appear and the card
// starts to rise at about 0.1 + 0.35 + 0.1 = 0.55 s, settling near 0.9 s.
constexpr double springDuration = 0.35;
// A damping below 1 lets the spring overshoot a little before it settles.
constexpr double springDamping = 0.75;
constexpr double dimmedAlpha = 0.4;

ui::AnimationOptions easeIn() {
    ui::AnimationOptions options;
    options.curve = ui::AnimationOptions::Curve::easeIn;
    return options;
}
}  // namespace

void CustomActionSheetController::registerStoryboard() {
    ui::Storyboard::registerViewController(CUSTOM_ACTION_SHEET, CUSTOM_ACTION_SHEET_CONTROLLER_ID,
                                           [] { return std::make_shared<CustomActionSheetController>(); });
}

std::shared_ptr<CustomActionSheetController> CustomActionSheetController::createCustomActionSheet(
    const std::optional<ui::AttributedString>& title, const std::optional<ui::AttributedString>& description,
    Theme theme, std::vector<std::shared_ptr<CustomActionSheetAction>> actions) {
    // Registers on first use only, so a registration made earlier is kept.
    if (!ui::Storyboard::contains(CUSTOM_ACTION_SHEET, CUSTOM_ACTION_SHEET_CONTROLLER_ID)) registerStoryboard();
    auto sheet = ui::Storyboard::named(CUSTOM_ACTION_SHEET)
                     ->instantiate<CustomActionSheetController>(CUSTOM_ACTION_SHEET_CONTROLLER_ID);
    // Everything is set before the view loads, because viewDidLoad reads the texts, theme and
    // actions once; later changes to them do not rebuild the card.
    sheet->actionSheetTitle = title;
    sheet->actionSheetDescription = description;
    sheet->theme = theme;
    sheet->actions = std::move(actions);
    // Keeps the presenting screen in place beneath the sheet, so that it can show through the
    // dimmed background.
    sheet->modalPresentationStyle = ui::ModalPresentationStyle::overCurrentContext;
    return sheet;
}

ui::Color CustomActionSheetController::themeColor() const {
    switch (theme) {
    case Theme::azure: return palette::azure();
    case Theme::yellowOrange: return palette::yellowOrange();
    case Theme::gold: return palette::gold();
    case Theme::ui1: return palette::ui1();
    case Theme::ui4: return palette::ui4();
    case Theme::ui3: return palette::ui3();
    case Theme::basicBlue: return palette::basicBlue();
    }
    // Reached only by a value outside the enum. The switch has no default case, so a compiler that
    // checks enum switches can point out a new theme without a colour.
    return palette::azure();
}

void CustomActionSheetController::loadView() {
    auto screen = ui::Application::shared().deviceProfile().screenSize;
    auto root = ui::View::create({0, 0, screen.width, screen.height});
    auto card = ui::View::create();
    card->setBackgroundColor(ui::Color::whiteColor());
    auto header = ui::Label::create();
    // Zero means no line limit, so long texts wrap and make the card taller.
    header->setNumberOfLines(0);
    header->setTextAlignment(ui::TextAlignment::center);
    auto description = ui::Label::create();
    description->setNumberOfLines(0);
    description->setTextAlignment(ui::TextAlignment::center);
    // The layout carries a sample button; the sheet replaces it with the caller's actions.
    auto sample = ui::Button::create(ui::Button::Type::system);
    sample->setTitle("Button");
    auto stack = ui::StackView::create({sample});
    stack->setAxis(ui::LayoutAxis::vertical);
    stack->setSpacing(buttonGap);
    root->addSubview(card);
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{header, description, stack}) card->addSubview(view);
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{card, header, description, stack})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    // root.bottom = card.bottom + constant: a positive constant lifts the card off the bottom edge.
    auto bottom = root->bottomAnchor().constraintEqualTo(card->bottomAnchor(), bottomConstraintDefaultValue);
    // The card has no height or top constraint of its own: the vertical chain from header to stack
    // sets its height, and it grows upwards from the bottom. With a title 20 high, a description
    // 40 high and one proceed button, that is 24 + 20 + 12 + 40 + 24 + 63 + 24 = 207.
    ui::LayoutConstraint::activate({
        card->leadingAnchor().constraintEqualTo(root->leadingAnchor(), cardSideInset),
        card->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -cardSideInset),
        bottom,
        header->topAnchor().constraintEqualTo(card->topAnchor(), contentInset),
        header->leadingAnchor().constraintEqualTo(card->leadingAnchor(), contentInset),
        header->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -contentInset),
        description->topAnchor().constraintEqualTo(header->bottomAnchor(), labelGap),
        description->leadingAnchor().constraintEqualTo(card->leadingAnchor(), contentInset),
        description->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -contentInset),
        stack->topAnchor().constraintEqualTo(description->bottomAnchor(), contentInset),
        stack->leadingAnchor().constraintEqualTo(card->leadingAnchor(), contentInset),
        stack->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -contentInset),
        stack->bottomAnchor().constraintEqualTo(card->bottomAnchor(), -contentInset),
    });
    setView(root);
    containerView_ = card;
    headerLabel_ = header;
    descriptionLabel_ = description;
    actionsStackView_ = stack;
    stackViewBottomConstraint_ = bottom;
}

void CustomActionSheetController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgba(0, 0, 0, 1));
    setDefaultValues();
}

// The texts and buttons go in first, because the card's height depends on them and is measured
// right afterwards.
void CustomActionSheetController::setDefaultValues() {
    auto header = headerLabel();
    auto description = descriptionLabel();
    header->setAttributedText(actionSheetTitle);
    description->setAttributedText(actionSheetDescription);
    createButtonForActions();
    auto root = view();
    root->setNeedsLayout();
    // Forces the layout now; without it the card's frame would not yet have the height read below.
    root->layoutIfNeeded();
    auto card = containerView();
    // Parks the card out of sight. The constant is the card's distance above the root's bottom
    // edge, so for a height of 207 a constant of -207 puts its bottom 207 below that edge and its
    // top exactly on it.
    stackViewBottomConstraint()->setConstant(-card->frame().height());
    card->layer().cornerRadius = cornerRadius;
}

void CustomActionSheetController::clearStackView() {
    auto stack = actionsStackView();
    // Loops over a copy, since removing a view from its superview also takes it out of the stack's
    // own list.
    for (auto& view : std::vector(stack->arrangedSubviews())) view->removeFromSuperview();
}

void CustomActionSheetController::createButtonForActions() {
    // Removes whatever the stack holds first, so calling this again replaces the buttons instead
    // of adding to them.
    clearStackView();
    auto stack = actionsStackView();
    // The sheet owns the buttons through its view and the buttons own their closures, so the
    // closures must not own the sheet.
    auto weak = platform::weakSelf(this);
    for (std::size_t index = 0; index < actions.size(); ++index) {
        const auto& action = actions[index];
        auto button = ui::Button::create(ui::Button::Type::system);
        button->layer().cornerRadius = cornerRadius;
        if (action->shadowColor) addShadowedButtonBorder(*button, *action->shadowColor);
        stack->addArrangedSubview(button);
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        button->setAttributedTitle(action->title, ui::ControlState::normal);
        bool proceed = action->style == CustomActionSheetActionStyle::proceed;
        button->setBackgroundColor(proceed ? themeColor() : ui::Color::clearColor());
        // The tag is the action's position in the list and is how a tap finds its action, so the
        // list must keep its order while these buttons are shown.
        button->setTag(static_cast<int>(index));
        button->setTitleColor(proceed ? ui::Color::whiteColor() : themeColor(), ui::ControlState::normal);
        button->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->actionButtonTapped(static_cast<ui::Button&>(sender));
        });
        button->titleLabel()->setFont(appFont(DefaultFont::bold, 14));
        // The height is fixed by the action's style, 63 or 15, and so counts towards the card's
        // height measured in setDefaultValues.
        auto height = constraintForViewWithHeight(button, action->height());
        height->setActive(true);
    }
}

void CustomActionSheetController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    recolourStatusBar(setBlueStatusBarOverlayGradient);
    // The strong reference keeps the sheet alive until the delayed step has run.
    auto self = std::static_pointer_cast<CustomActionSheetController>(platform::strongSelf(this));
    platform::DispatchQueue::main().asyncAfter(stepDelay, [self] { self->animateSuperview(); });
}

void CustomActionSheetController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Replaces the overlay gradient set on appearing, whichever way the sheet goes away.
    recolourStatusBar(setBlueNavBarGradient);
}

void CustomActionSheetController::animateSuperview() {
    auto self = std::static_pointer_cast<CustomActionSheetController>(platform::strongSelf(this));
    auto root = view();
    // Again as the dim begins: a screen that presents the sheet from its own will-appear (the learning center's
    // first visit) colours its bar, and the strip with it, only after the sheet has, which would leave the strip
    // undimmed over the dimmed screen.
    recolourStatusBar(setBlueStatusBarOverlayGradient);
    ui::View::animateWithSpring(
        springDuration, 0, springDamping, 0, easeIn(),
        [root] { root->setBackgroundColor(ui::Color::rgba(0, 0, 0, dimmedAlpha)); },
        [self](bool finished) {
            // Only a dim that ran to its end goes on to raise the card.
            if (!finished) return;
            platform::DispatchQueue::main().asyncAfter(stepDelay, [self] { self->animateActionSheet(true); });
        });
}

void CustomActionSheetController::animateActionSheet(bool shouldShow) {
    auto self = std::static_pointer_cast<CustomActionSheetController>(platform::strongSelf(this));
    auto root = view();
    auto card = containerView();
    // Hiding reads the card's height afresh, so the card clears the edge even if its height has
    // changed since it was loaded.
    stackViewBottomConstraint()->setConstant(shouldShow ? bottomConstraintDefaultValue : -card->frame().height());
    // Setting the constant moves nothing by itself; the layout pass inside the animation block is
    // what makes the card glide to its new place.
    ui::View::animateWithSpring(
        springDuration, 0, springDamping, 0, easeIn(), [root] { root->layoutIfNeeded(); },
        [self, shouldShow](bool finished) {
            // The card is already off the screen by now, so the sheet is dismissed without a
            // further animation. The dim stays until then.
            if (finished && !shouldShow) self->dismiss(false);
        });
}

void CustomActionSheetController::actionButtonTapped(ui::Button& sender) {
    // The handler may release the last other reference to the sheet, which is still needed for the
    // slide down.
    auto keep = platform::strongSelf(this);
    auto index = static_cast<std::size_t>(sender.tag());
    // A negative tag becomes a huge number in the unsigned cast, so this one test rejects it as
    // well as an index past the end.
    if (index >= actions.size()) return;
    // Copying the pointer keeps the action alive even if its handler changes the list.
    auto action = actions[index];
    // The handler runs before the card starts to move, so the sheet is still presented while it
    // works. An action without a handler just closes the sheet.
    if (action->handler) action->handler(*action);
    animateActionSheet(false);
}
