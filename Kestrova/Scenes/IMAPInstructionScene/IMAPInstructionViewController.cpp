/*
 * Shows the mailbox provider's name and icon above two instruction texts, with frames computed by
 * hand. loadView creates the views and sets the texts, viewDidLoad then adapts them to the
 * provider of the session mailbox, and each layout pass measures and stacks the labels again. The
 * provider is read once, at load, so a later change of the session mailbox does not reach a screen
 * already loaded. The router leads forward, and the header's back button leads back.
 */
#include "Kestrova/Scenes/IMAPInstructionScene/IMAPInstructionViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/MailboxIcons.h"
#include "Kestrova/UI/Extensions/MailboxProviderHeader.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/Logging.h"
#include "Kestrova/Core/SessionMailbox.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/BackIndicator.h"

namespace {
using mailboxheader::sideInset;

// Replaces from left to right and resumes after the inserted text, so a replacement that contains
// the pattern is not matched again. With "Yahoo, Yahoo" and "Aol", the first match at 0 gives
// "Aol, Yahoo", the search goes on from 3 and finds the second at 5. The pattern must not be
// empty: it would match at every position and the loop would not end.
std::string replacingAll(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The instructions wrap onto as many lines as they need.
std::shared_ptr<ui::Label> whiteInstructionLabel(double size, ui::Font::Weight weight, const std::string& identifier) {
    auto label = mailboxheader::whiteLabel(size, weight, identifier);
    label->setNumberOfLines(0);
    return label;
}
}  // namespace

std::shared_ptr<IMAPInstructionViewController> IMAPInstructionViewController::getInstance() {
    return ui::Storyboard::named(IMAP_LOGIN_STORYBOARD_ID)
        ->instantiate<IMAPInstructionViewController>(IMAP_INSTRUCTION_VC_ID);
}

std::shared_ptr<IMAPInstructionViewController> IMAPInstructionViewController::create() {
    return platform::Factory::make<IMAPInstructionViewController>();
}

void IMAPInstructionViewController::setup() {
    screen::wire<IMAPInstructionInteractor, IMAPInstructionPresenter, IMAPInstructionRouter>(*this);
}

void IMAPInstructionViewController::loadView() {
    auto header = mailboxheader::make("IMAPInstruction");
    auto root = header.root;
    setView(root);
    backButton = header.backButton;
    imapIconImageView = header.icon;
    imapNameLabel = header.name;
    instructionLabel = whiteInstructionLabel(17, ui::Font::Weight::regular, "IMAPInstructionText");
    instructionLabel->setText(localizedString("QK_IMAP_Instruction_Text"));
    stepOne = whiteInstructionLabel(17, ui::Font::Weight::semibold, "IMAPInstructionStepOne");
    stepOne->setText(localizedString("QK_IMAP_Instruction_Step_One"));
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{instructionLabel, stepOne}) root->addSubview(view);
}

void IMAPInstructionViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    backButton->addAction(ui::ControlEvent::touchUpInside,
                          platform::bindWeak(this, &IMAPInstructionViewController::backButtonTapped));
    ui::setBackButtonInView(*this, backButton);  // the bar is hidden: the keyboard's way back presses this
    // Has to follow loadView, since it edits the label texts set there in place.
    updateUIWithImapProvider();
}

void IMAPInstructionViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Repeated on each appearance, because the bar belongs to the whole stack and another screen
    // may have shown it in the meantime.
    if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
}

void IMAPInstructionViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    double top = safeAreaInsets().top;
    // Bounds narrower than the two insets, such as a view not yet sized, give a width of zero
    // instead of a negative one.
    double width = std::max(0.0, bounds.width() - 2 * sideInset);
    mailboxheader::layout({view(), backButton, imapIconImageView, imapNameLabel}, bounds.width(), top);
    // The labels start 212 below the safe area, leaving room for the header laid out above. With a
    // top inset of 47, y begins at 259; an instruction text 66 high then puts the step at 259 + 66
    // + 24 = 349.
    double y = top + 212;
    auto place = [&](ui::Label& label) {
        // The large height lets the text wrap freely within the width, so the result is the height
        // it really needs.
        double height = label.sizeThatFits({width, 10000}).height;
        label.setFrame({sideInset, y, width, height});
        y += height + 24;
    };
    // Each call moves y down for the next, so the order of these calls is the order on screen.
    place(*instructionLabel);
    place(*stepOne);
}

void IMAPInstructionViewController::updateUIWithImapProvider() {
    auto* model = sessionMailboxProviderModel();
    // With no session mailbox or no provider chosen, the header and the texts stay as loadView
    // left them.
    if (!model || !model->emailProvider) return;
    auto raw = toString(*model->emailProvider);
    switch (*model->emailProvider) {
    case EmailProvider::yahoo:
        imapNameLabel->setText(platform::text::uppercased(raw));
        imapIconImageView->setImage(mailboxIcon("imap_yahoo"));
        return;
    case EmailProvider::aol:
        imapNameLabel->setText(capitalizingFirstLetter(raw));
        imapIconImageView->setImage(mailboxIcon("imap_aol"));
        // The localized texts are reused with the provider's name swapped. The match is
        // case-sensitive, so only the exact spelling "Yahoo" is replaced.
        for (auto* label : {instructionLabel.get(), stepOne.get()})
            if (!label->text().empty()) label->setText(replacingAll(label->text(), "Yahoo", "Aol"));
        return;
    default:
        // A provider without its own case shows neither name nor icon, while the instruction texts
        // stay unchanged.
        imapNameLabel->setText(std::string());
        imapIconImageView->setImage(nullptr);
        DLogMessageOnly("Unknown IMAP provider");
        return;
    }
}

CustomInputAccessoryView::InputAccessoryAttributes IMAPInstructionViewController::createInputAccessoryAttributes() {
    CustomInputAccessoryView::InputAccessoryAttributes attributes(std::nullopt,
                                                                  toAttributedString(localizedString("QK_Next")));
    attributes.theme = CustomInputAccessoryView::Theme::light;
    return attributes;
}

void IMAPInstructionViewController::bottomButtonTapped() {
    // A tap does nothing while no router is set.
    if (router) router->navigateToIMAPWebView();
}

void IMAPInstructionViewController::backButtonTapped() { navigateToPreviousViewController(*this); }
