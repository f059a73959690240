// The footprint screen's warning about connected mailboxes that must be signed in again, and its settings button.

#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/App/AppDelegate.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/PackageResources.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Window.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}  // namespace

// The list is built afresh from the account manager on each call, so the check, the alert's text
// and the Reconnect tap each see the mailboxes as they are at that moment. Null entries are
// dropped here, which lets callers dereference every element without a test.
std::vector<std::shared_ptr<EmailAccountsResponseModel>> FootprintViewController::mailboxesToReconnect() const {
    std::vector<std::shared_ptr<EmailAccountsResponseModel>> found;
    for (const auto& mailbox : AccountManager::sharedInstance().getConnectedEmailAddressArray()) {
        if (mailbox && mailbox->status == EmailAccountStatus::reAuthenticate) found.push_back(mailbox);
    }
    return found;
}

// The flag acts as a request for the alert: it must be true for anything to happen, and it is
// lowered just before the alert is built so that the next check does not build another. When no
// mailbox needs reconnecting the flag is left raised, and a later check can still act on it.
void FootprintViewController::checkScanStatus() {
    if (!GlobalVariables::isScanFailedAlertShown()) return;
    if (mailboxesToReconnect().empty()) return;
    GlobalVariables::isScanFailedAlertShown() = false;
    displayScanStatusAlert();
}

void FootprintViewController::displayScanStatusAlert() {
    const auto title = localizedString("QK_Login_Alert_Title", "Alert Title");
    const auto reconnect = localizedString("QK_Reconnect", "Reconnect");
    const auto notNow = localizedString("QK_NotNow", "Not Now");
    // Tagged when the alert is built, not when it appears, so an alert that has to wait for the
    // screen is still counted once.
    siteCatalystTagForWeCannotConnectAlert();
    dimmingView_ = ui::VisualEffectView::create(ui::BlurEffect{ui::BlurEffect::Style::dark});
    dimmingView_->setAlpha(0.8);
    auto delegate = AppDelegate::shared();
    // Without an app window the frame stays unset here; presentScanStatusAlertWhenShown fills it
    // in when it finds the width at zero.
    if (delegate && delegate->window) dimmingView_->setFrame(delegate->window->frame());
    std::vector<std::optional<std::string>> addresses;
    for (const auto& mailbox : mailboxesToReconnect()) addresses.push_back(mailbox->emailAddress);
    // The addresses stand between the two localized pieces: for mailboxes A and B the middle of
    // the message reads "A, B. ".
    const auto message = localizedString("QK_FootprintScreen_Alert_Trouble_Connecting", "We're having problem ") + " " +
                         getCompleteEmailsAsCommaSeparatedString(addresses) + ". " +
                         localizedString("QK_FootprintScreen_Alert_Trouble_Reconnect", "Reconnect");
    auto weak = platform::weakSelf<FootprintViewController>(this);
    // Both buttons run this first. It takes the dimming away and returns a strong reference that
    // keeps the screen alive for the rest of the handler, or null when the screen is gone, in
    // which case the tap does nothing. The capture is weak because the screen holds the pending
    // alert, whose handlers would otherwise hold the screen.
    auto removeDimming = [weak] {
        auto self = weak.lock();
        if (!self) return std::shared_ptr<FootprintViewController>();
        if (self->dimmingView_) self->dimmingView_->removeFromSuperview();
        self->dimmingView_.reset();
        return self;
    };
    // Mind the order: the titles go in as Not Now, then Reconnect, but the Reconnect handler comes
    // before the Not Now handler.
    pendingScanStatusAlert_ = createGenericAlert(
        title, message, notNow, reconnect,
        [removeDimming] {
            if (auto self = removeDimming()) self->reconnectButtonTapped();
        },
        [removeDimming] {
            if (auto self = removeDimming()) self->notNowButtonTapped();
        });
    presentScanStatusAlertWhenShown();
}

// The check runs while the view loads, before the screen is on screen, where nothing can be presented: the alert
// and its dimming wait for the screen's appearance.
void FootprintViewController::presentScanStatusAlertWhenShown() {
    // Leaving here keeps the pending alert in its member, so a later call can try again. With
    // nothing pending the call has no effect.
    if (!pendingScanStatusAlert_ || !isViewLoaded() || !view()->window()) return;
    auto alert = std::move(pendingScanStatusAlert_);
    // The member is emptied before present(), so a call that comes back in during the presentation
    // finds nothing to show twice.
    pendingScanStatusAlert_.reset();
    present(alert, true);
    // The dimming comes and goes with the alert: an alert refused because something else is being shown leaves no
    // dimming over the sphere, and both wait for the screen's next appearance.
    if (!alert->presentingViewController()) {
        pendingScanStatusAlert_ = std::move(alert);
        return;
    }
    if (dimmingView_) {
        if (dimmingView_->frame().size.width <= 0) dimmingView_->setFrame(view()->window()->bounds());
        view()->addSubview(dimmingView_);
    }
}

std::string FootprintViewController::getCompleteEmailsAsCommaSeparatedString(
    const std::vector<std::optional<std::string>>& emails) {
    // An empty address keeps its place in the list, separator and all.
    std::string joined;
    // A flag rather than a test for an empty result, because a leading empty address leaves the
    // result empty too: "" and "b" give ", b". A null address is skipped without a separator, so
    // "a", null, "b" give "a, b".
    bool first = true;
    for (const auto& email : emails) {
        if (!email) continue;
        if (!first) joined += ", ";
        joined += *email;
        first = false;
    }
    return joined;
}

// The mailboxes are looked up again at the tap. If none needs reconnecting by then, neither branch
// runs and the tap ends there.
void FootprintViewController::reconnectButtonTapped() {
    auto mailboxes = mailboxesToReconnect();
    if (mailboxes.size() == 1) {
        const auto& mailbox = mailboxes.front();
        if (!mailbox->emailAddress) return;
        auto provider = emailAddressDomain(*mailbox->emailAddress);
        if (!provider) return;
        if (isValidEmailDomain(*provider) && interactor) {
            interactor->setupEmailProvider(*provider);
            interactor->handleReconnect(std::static_pointer_cast<ui::ViewController>(shared_from_this()),
                                        *mailbox->emailAddress);
        }
        if (*provider == "yahoo" && router) {
            router->navigateToSignupSyncInboxScene(std::static_pointer_cast<ui::ViewController>(shared_from_this()),
                                                   EmailProvider::yahoo, mailbox, true);
        }
    } else if (mailboxes.size() > 1 && router) {
        // With several mailboxes there is no single one to reconnect, so the connected-email
        // screen is opened without naming any.
        router->navigateToConnectedEmailScene();
    }
}

// Only the refusal is recorded: the mailboxes keep their status, so mailboxesToReconnect would
// still list them.
void FootprintViewController::notNowButtonTapped() {
    siteCatalystTagForNotNowAlertButton();
    GlobalVariables::userOptedNotNow() = true;
}

void FootprintViewController::siteCatalystTagForWeCannotConnectAlert() {
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop29 = "KESTROVA:T:WeCannotConnect";
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                siteCatalystPageName + "/WeCannotConnect", tags);
}

// Uses the same page name as the alert's page-view tag, so the tap is reported under the alert.
// The action name and prop13 are the button's localized title.
void FootprintViewController::siteCatalystTagForNotNowAlertButton() {
    const auto notNow = localizedString("QK_NotNow");
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop12 = siteCatalystPageName + "/WeCannotConnect";
    tags.prop13 = notNow;
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, notNow, tags);
}

// Unlike the Not Now tag, this one sends a fixed "Settings" whatever the language. It is sent
// before navigating, and also when there is no router.
void FootprintViewController::settingsButtonTapped() {
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "Settings",
                                                {{"prop12", siteCatalystPageName}, {"prop13", "Settings"}});
    if (router) router->navigateToSettingsScene();
}
