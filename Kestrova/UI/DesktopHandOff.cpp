/*
 * Turns contact links into readable text and reports on screen what became of a call or a mail. A
 * call's number is taken from its link before Utils starts the call, and travels in the completion
 * to showCallOutcome, which chooses between a notice on the key window and an alert on the top
 * screen. Mails join their recipients and use the same notice. Nothing is stored between calls:
 * the window holds a notice until that notice's own timer removes it.
 */
#include "Kestrova/UI/DesktopHandOff.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Utils.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Views/Label.h"

namespace handoff {
namespace {
// The notice sits above the tab bar and clear of the screen's edges, where it covers no control for long.
constexpr double noticeSide = 24;
constexpr double noticeBottom = 96;
constexpr double noticePadding = 12;

void showNotice(const std::string& text) {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    const auto bounds = window->bounds();
    auto notice = ui::View::create();
    notice->setAccessibilityIdentifier(noticeIdentifier);
    notice->setBackgroundColor(ui::Color::rgba(0.06, 0.05, 0.2, 0.94));
    notice->layer().cornerRadius = 12;
    // The notice lies over the window's content, so touches have to pass through it to the
    // controls beneath.
    notice->setUserInteractionEnabled(false);
    auto label = ui::Label::create();
    label->setAccessibilityIdentifier(std::string(noticeIdentifier) + "Text");
    label->setText(text);
    label->setFont(appFont(DefaultFont::medium, 15));
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::center);
    label->setNumberOfLines(0);
    const double width = std::max(0.0, bounds.width() - 2 * noticeSide);
    // Measured at the width the label gets below; another width could wrap the text differently
    // and cut off its last line.
    const double textHeight = label->sizeThatFits({width - 2 * noticePadding, 0}).height;
    const double height = textHeight + 2 * noticePadding;
    // The lower edge stays fixed and longer text grows upward. In a window of 390 by 844 with text
    // 20 high, the width is 390 - 48 = 342, the height 20 + 24 = 44 and the top 844 - 96 - 44 =
    // 704.
    notice->setFrame({noticeSide, bounds.height() - noticeBottom - height, width, height});
    label->setFrame({noticePadding, noticePadding, width - 2 * noticePadding, textHeight});
    notice->addSubview(label);
    window->addSubview(notice);
    // The timer holds no ownership: if the notice has gone with its window by then, there is
    // nothing to remove.
    std::weak_ptr<ui::View> weak = notice;
    platform::DispatchQueue::main().asyncAfter(noticeDuration, [weak] {
        if (auto shown = weak.lock()) shown->removeFromSuperview();
    });
}
}  // namespace

std::string shownTarget(const std::string& link) {
    for (const char* scheme : {"tel://", "tel:", "mailto:"}) {
        const std::string prefix(scheme);
        if (link.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), link.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            auto rest = link.substr(prefix.size());
            // Drops a mail link's parameters: "mailto:help?subject=Hi" gives "help". Without a '?'
            // the search returns npos and the whole rest is kept.
            return rest.substr(0, rest.find('?'));
        }
    }
    return link;
}

void call(const std::string& telephoneLink, const std::optional<std::string>& taggingScreenName) {
    Utils::callFraudSpecialist(telephoneLink, taggingScreenName,
                               [number = shownTarget(telephoneLink)](bool taken) { showCallOutcome(number, taken); });
}

void showCallOutcome(const std::string& number, bool taken) {
    if (taken) {
        showNotice(localizedString("QK_HandOff_Call_Taken", "Your phone app is calling %@", number));
        return;
    }
    auto top = AppHelper::topViewController();
    // With no screen to present over, a refused call passes without a message.
    if (!top) return;
    auto alert =
        ui::AlertController::create(localizedString("QK_HandOff_Call_Refused_Title", "No app took the call"),
                                    localizedString("QK_HandOff_Call_Refused", "Call %@ from your phone.", number),
                                    ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create(localizedString("QK_HandOff_Copy_Number", "Copy Number"),
                                             ui::AlertAction::Style::defaultStyle,
                                             [number](ui::AlertAction&) { ui::Pasteboard::setString(number); }));
    alert->addAction(ui::AlertAction::create(localizedString("QK_Ok", "Ok"), ui::AlertAction::Style::cancel));
    top->present(alert, true);
}

void showMailHandedOff(const std::vector<std::string>& recipients) {
    std::string to;
    // The separator goes in once there is text before it, so "a" and "b" give "a, b" with no comma
    // at either end.
    for (const auto& recipient : recipients) to += (to.empty() ? "" : ", ") + recipient;
    showNotice(localizedString("QK_HandOff_Mail_Taken", "Your mail app has your message to %@", to));
}

}  // namespace handoff
