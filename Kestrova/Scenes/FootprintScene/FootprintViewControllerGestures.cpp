// The footprint screen's answers to the sphere's touches and to the account-list panel.

#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"

#include <algorithm>

#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Time/Date.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

// Whole milliseconds, the unit of repeatedTapWindow; the fraction is cut off, so 12.3456 seconds
// become 12345.
std::int64_t millisecondsSince1970() {
    return static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970() * 1000);
}
}  // namespace

// Starts a wait instead of clearing the selection at once, so that a marker tap or a double tap
// can still cancel it through cancelEmptySpaceTimer. Further taps during the wait neither restart
// nor extend it.
void FootprintViewController::didTapVizContainer() {
    if (emptySpaceTimer) return;
    const auto& state = stateModel->currentState();
    // With neither a selected account nor a group there is nothing to clear.
    if (!state.hasSelectedAccount() && !state.isGroup()) return;
    emptySpaceTimer = platform::Timer::scheduledTimer(
        emptySpaceDelay, false, platform::bindWeak(this, &FootprintViewController::didTapEmptySpace));
}

void FootprintViewController::didTapEmptySpace() {
    // Passing no path asks for a state without a selected account.
    if (auto state = stateModel->newStateForSelectedAccountAt(std::nullopt)) {
        updateStateForVizAndList(*state, false);
        reloadNodes(stateModel->previousState(), stateModel->currentState(), false);
    }
    // Must happen even when no new state was found, because didTapVizContainer ignores taps for as
    // long as this pointer is set.
    emptySpaceTimer.reset();
}

void FootprintViewController::cancelEmptySpaceTimer() {
    // The timer is invalidated before the pointer is dropped, so stopping it does not depend on
    // who else may hold it.
    if (emptySpaceTimer) emptySpaceTimer->invalidate();
    emptySpaceTimer.reset();
}

// Selects the tapped marker, and opens the account's details when the state model then reports a
// double selection. The pending empty-space tap is cancelled before the account is checked, so a
// marker without an account cancels it too.
void FootprintViewController::didSelectNode(const std::shared_ptr<viz::MarkerNode>&,
                                            const std::shared_ptr<viz::VizUserAccountViewModel>& account) {
    cancelEmptySpaceTimer();
    hideFilterAfterVizActivity();
    if (!account) return;
    const auto now = millisecondsSince1970();
    const auto& path = account->path();
    // Taps on one marker at 0 and 600 ms count once. A tap at 1200 ms counts again, because the
    // ignored tap did not update the stored time. A different marker is accepted at once.
    if (accountTappedAt_ && accountTappedAt_->path == path && now - accountTappedAt_->at < repeatedTapWindow) return;
    accountTappedAt_ = TappedAccount{now, path};
    updateState(path);
    if (!stateModel->isDoubleSelection()) return;
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Click on Account Sphere",
        {{"prop12", std::string(APP_HEADER) + "/Home/Visualization"},
         {"prop13", "View " + account->name() + " Details"},
         {"eVar41", "Kestrova|VisualizationAccountDetails|" + account->name()}});
    showAccountCenter();
}

void FootprintViewController::didDoubleTap(const std::optional<viz::VizUserAccount>&) { didDoubleTapOnGlobeVC(); }

void FootprintViewController::didSelectLabelForAccount(const std::optional<viz::VizUserAccount>& account) {
    hideFilterAfterVizActivity();
    // Passing false for byUser selects and centres the account without opening its details.
    if (account && detailViewController) didSelectAccount(*detailViewController, *account, false);
}

// Zooms in by one step. The timer is cancelled because the taps of this gesture may have started
// it, and the selection would otherwise be cleared half a second later.
void FootprintViewController::didDoubleTapOnGlobeVC() {
    hideFilterAfterVizActivity();
    cancelEmptySpaceTimer();
    const auto& globe = *sphereViewController->globeVC;
    const float low = renderingStyle_->lowZoom();
    const float zoom = globe.zoomLevel;
    const float maximum = globe.maxZoomLevel();
    const auto duration = animationDurationShort;
    // From below the low-zoom limit, one double tap goes just past it; the extra 0.01 avoids
    // landing exactly on the limit. Beyond it, steps are 0.5 and stop at the maximum: from 1.8
    // with a maximum of 2.0 the result is 2.0.
    if (low > zoom) {
        sphereViewController->zoom(low + 0.01f, duration);
    } else if (zoom < maximum) {
        sphereViewController->zoom(std::min(zoom + 0.5f, maximum), duration);
    }
}

// Zooms out by 0.5 and stops at the minimum: from 1.3 with a minimum of 1.0 the result is 1.0.
// Unlike zooming in, it makes no special step at the low-zoom limit.
void FootprintViewController::didDoubleFingerDoubleTap(const std::optional<viz::VizUserAccount>&) {
    hideFilterAfterVizActivity();
    cancelEmptySpaceTimer();
    const auto& globe = *sphereViewController->globeVC;
    const float zoom = globe.zoomLevel;
    if (zoom > globe.minZoomLevel)
        sphereViewController->zoom(std::max(zoom - 0.5f, globe.minZoomLevel), animationDurationShort);
}

void FootprintViewController::globeDidChangeZoomLevel(viz::SKGlobeViewController&, float) {
    hideFilterAfterVizActivity();
}

void FootprintViewController::globeDidStartDragging(viz::SKGlobeViewController&) {
    // Counts drags as they start; sendAndClearGestureCounts reports the total and resets it.
    panCount += 1;
    hideFilterAfterVizActivity();
}

void FootprintViewController::dataDidAppear() {
    // Limits the automatic selection to the first display: an earlier state or an account already
    // selected rules it out.
    if (!stateModel->previousState().isNone() || stateModel->currentState().hasSelectedAccount()) return;
    auto weak = platform::weakSelf<FootprintViewController>(this);
    platform::DispatchQueue::main().asyncAfter(firstAccountSelectionDelay, [weak] {
        auto self = weak.lock();
        // The screen may have gone during the delay, so it is held weakly and checked again here.
        if (!self || !self->detailViewController) return;
        if (auto first = self->detailViewController->firstAccount()) {
            self->didSelectAccount(*self->detailViewController, *first, false);
        }
    });
}

// Sends nothing when both counts are zero. Each count appears under two names, so three drags and
// no zooms add "/Pinch 0/Zoom 0/Swipe 3/Pan 3" to the page name. Clearing afterwards makes the
// next report cover only newer gestures.
void FootprintViewController::sendAndClearGestureCounts() {
    if (panCount == 0 && zoomCount == 0) return;
    const auto zooms = std::to_string(zoomCount);
    const auto pans = std::to_string(panCount);
    const auto report = siteCatalystPageName + "/Pinch " + zooms + "/Zoom " + zooms + "/Swipe " + pans + "/Pan " + pans;
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, "Gesture tracking",
                                                {{"prop53", report}});
    panCount = 0;
    zoomCount = 0;
}

// The appearance passed in is not used: toggleListView asks the panel for its current one, so the
// panel must already have changed when it calls this.
void FootprintViewController::didChangeAppearance(FootprintDetailViewController&, FootprintDetailAppearance) {
    toggleListView();
}

void FootprintViewController::toggleListView() {
    if (!detailViewController) return;
    switch (detailViewController->currentAppearance()) {
    case FootprintDetailAppearance::header:
    case FootprintDetailAppearance::headerFilter: return;
    case FootprintDetailAppearance::headerFilterList:
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, "View Account List",
            {{"prop12", siteCatalystPageName}, {"prop13", "View Account List"}});
        // Opening the list together with the filter is reported and also raises the panel; the
        // list without the filter only raises it.
        [[fallthrough]];
    case FootprintDetailAppearance::headerList: view()->bringSubviewToFront(*detailViewController->view()); return;
    }
}

// Looks the account up in the present model and does nothing if it is not there. Details open only
// for a choice made by the user, so label taps and the automatic first selection stay on the
// sphere.
void FootprintViewController::didSelectAccount(FootprintDetailViewController&, const viz::VizUserAccount& account,
                                               bool byUser) {
    auto placed = dataModel->dataForAccount(account);
    if (!placed) return;
    updateState(placed->path());
    if (const auto& selected = stateModel->currentState().selectedAccount()) {
        // updateState has already reloaded this marker without animation; this second reload
        // animates the selection.
        sphereViewController->reloadNodes({*selected}, true);
        center();
    }
    if (byUser) showAccountCenter();
}

void FootprintViewController::didSelect(const FilterSelection& filter) {
    auto group = stateModel->newStateForFilter(filter);
    if (!group) return;
    updateStateForVizAndList(*group, false);
    // Reloads the markers of the whole model, not just those of the old and new groups.
    reloadNodes(dataModel->paths());
    center();
}

// The filter, the account and their combined state are all worked out before anything is changed,
// so a failure at any step leaves the sphere and list as they were.
void FootprintViewController::didSelectWithAccount(const FilterSelection& filter, const viz::VizUserAccount& account) {
    auto group = stateModel->newStateForFilter(filter);
    if (!group) return;
    auto placed = dataModel->dataForAccount(account);
    if (!placed) return;
    auto state = stateModel->newStateFor(*group, placed->path());
    if (!state) return;
    updateStateForVizAndList(*state, false);
    reloadNodes(dataModel->paths());
    center();
}

void FootprintViewController::didFavorite(const viz::VizUserAccount& account, bool favorite) {
    auto stored = accountModel(account);
    // An account without a stored counterpart is ignored, since the interactor works on the stored
    // object and not on the sphere's record.
    if (stored && interactor) interactor->changeFavoriteStatus(stored, favorite);
}

void FootprintViewController::showAccountCenter() {
    const auto& selected = stateModel->currentState().selectedAccount();
    if (!selected) return;
    if (auto placed = dataModel->accountViewModelAt(*selected)) showAccountCenter(placed);
}

// Goes from the sphere's record to the stored account, which is what the router takes; without a
// match there is no navigation.
void FootprintViewController::showAccountCenter(const std::shared_ptr<viz::VizUserAccountViewModel>& forAccount) {
    if (!forAccount || !forAccount->account()) return;
    auto stored = accountModel(*forAccount->account());
    if (stored && router) router->navigateToAccountDetails(stored);
}

void FootprintViewController::hideFilterAfterVizActivity() {
    if (dataReady != FootprintViewState::readyToReload || !detailViewController) return;
    const auto appearance = detailViewController->currentAppearance();
    // Needed because toggledFilter switches the filter part: without this check, a gesture made
    // while the filter is hidden would bring it up.
    if (!showingFilter(appearance)) return;
    detailViewController->setAppearance(toggledFilter(appearance));
}

std::shared_ptr<AccountModel> FootprintViewController::accountModel(const viz::VizUserAccount& account) const {
    for (const auto& stored : accounts) {
        // Both fields are dereferenced below to build the identity, so accounts lacking either are
        // skipped.
        if (!stored || !stored->brandId || !stored->emailAccount) continue;
        if (sphereObjectId(*stored->emailAccount, *stored->brandId) == account.objectId()) return stored;
    }
    // Callers must check for null, as no stored account may match the record.
    return nullptr;
}
