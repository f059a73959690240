/*
 * Turns a failed mailbox scan into a one-button alert with localized texts, shown over whichever
 * screen is on top when the notification arrives; if there is none, the alert is dropped and not
 * kept for later.
 */
#include "Kestrova/UI/GlobalViews/ConnectedEmailsAlert.h"

#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/UI/Navigation/AlertController.h"

void ConnectedEmailsAlert::connectionError(const platform::Notification&) {
    auto alert = ui::AlertController::create(localizedString("QK_ConnectedEmail_ConnectionError_Title"),
                                             localizedString("QK_ConnectedEmail_ConnectionError_Message"),
                                             ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create(localizedString("QK_Ok", "Ok"), ui::AlertAction::Style::defaultStyle));
    if (auto top = AppHelper::topViewController()) top->present(alert, true);
}
