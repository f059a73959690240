// The footprint screen's reload pipeline and the one road by which its selection changes.

#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"

#include <set>

#include "Kestrova/Core/AccountManager.h"

namespace {
FilterSelection newSortedAz() { return FilterSelection::any(FilterType::new_(), SortType::az); }
FilterSelection allSortedAz() { return FilterSelection::any(FilterType::all(), SortType::az); }

// Equal states for a reload's purpose: the same case, paths, selection and filter.
bool sameState(const VizState& lhs, const VizState& rhs) {
    // The explicit filter check makes a switch between two filters that happen to list the same
    // paths count as a change, so commitReload then chooses again.
    return lhs == rhs && lhs.filterSelection() == rhs.filterSelection();
}

// One outcome of chooseReloadState. forceReload is handed on to computeStateApplication.
// showsNewAccounts makes commitReload set startupDidShowNewAccounts_, and only when the choice is
// applied, so a choice discarded on the way does not use up the one showing of the new accounts.
struct StateChoice {
    VizState state;
    bool forceReload;
    bool showsNewAccounts;
};

// The state a reload shows: the new accounts (once per screen) or all accounts at the first load, afterwards
// the filter the panel shows, keeping the selected account when it is still in the group. The selected account
// is followed by its identity, since its path in the new model may hold another account.
std::optional<StateChoice> chooseReloadState(const VizStateModel& states, const FilterSelection& panelFilter,
                                             bool startupDidShowNewAccounts,
                                             const std::optional<viz::VizUserAccount>& selectedAccount) {
    auto model = states.dataModel();
    // With no state shown yet there is nothing to preserve, so the panel's filter and the selected
    // account play no part in this branch.
    if (states.currentState().isNone()) {
        if (!startupDidShowNewAccounts) {
            auto newAccounts = states.newStateForFilter(newSortedAz());
            if (newAccounts && newAccounts->count() > 0) return StateChoice{*newAccounts, false, true};
        }
        // Reached when the new accounts were shown before or their group is missing or empty.
        // Without a model the group simply gets no paths.
        return StateChoice{VizState::selectGroup(allSortedAz(), model ? model->paths() : std::vector<viz::IndexPath>{}),
                           false, false};
    }
    auto group = states.newStateForFilter(panelFilter);
    // An empty result means that the states stay as they are; commitReload still swaps in the new
    // model and displays it.
    if (!group) return std::nullopt;
    if (selectedAccount && model) {
        // An account that moved from path 3 to path 5 is found at 5 and the state is built for 5.
        // If it has left the model, or no state in the group can be made for it, the plain group
        // below is used.
        if (auto placed = model->dataForAccount(*selectedAccount)) {
            if (auto selected = states.newStateFor(*group, placed->path())) return StateChoice{*selected, true, false};
        }
    }
    return StateChoice{*group, true, false};
}
}  // namespace

// What a reload read on the main thread and worked out on the layout queue.
struct FootprintViewController::ReloadResult {
    // Stays false when there was no interactor to convert the accounts; commitReload then leaves
    // the model and states alone and only displays what the screen already holds.
    bool converted = false;
    std::vector<viz::VizUserAccount> userAccounts;
    std::shared_ptr<viz::RenderingDataModel> model;
    // The states, panel filter and selected account the state choice started from.
    VizState current = VizState::none();
    VizState previous = VizState::none();
    FilterSelection panelFilter = FilterSelection::any(FilterType::all(), SortType::az);
    bool startupDidShowNewAccounts = false;
    std::optional<viz::VizUserAccount> selectedAccount;
    std::optional<StateChoice> choice;
    // Filled only when a choice was made, so a present application implies a present choice;
    // commitReload relies on that when it reads choice->showsNewAccounts.
    std::optional<FootprintStateApplication> application;
};

// Returns before the new data is in place: commitReload sets dataModel in a later main-queue turn,
// so a caller must not expect the new model straight after the call. A request made before the
// screen is ready to reload is dropped, while requests made before the parts exist are merged into
// one flag.
void FootprintViewController::reloadData() {
    if (dataReady != FootprintViewState::readyToReload) return;
    if (!partsReady_) {
        reloadWhenPartsReady_ = true;
        return;
    }
    // Shared by the blocks below and used by one step after another: filled here, completed on
    // displayQueue, then read in commitReload. That order is what lets it do without a lock.
    auto result = std::make_shared<ReloadResult>();
    result->current = stateModel->currentState();
    result->previous = stateModel->previousState();
    result->panelFilter = detailViewController->filterHeader->currentSelection();
    result->startupDidShowNewAccounts = startupDidShowNewAccounts_;
    // The path has to be turned into an account here, while the model it belongs to is still in
    // place.
    if (const auto& selected = result->current.selectedAccount(); selected && dataModel) {
        result->selectedAccount = dataModel->accountAt(*selected);
    }
    auto input = snapshots(accounts, AccountManager::sharedInstance());
    auto conversion = interactor;
    auto processor = dataProcessor();
    auto states = stateModel;
    // Held for the whole reload, since updateVizStyle may replace renderingStyle_ while the block
    // is running.
    auto style = renderingStyle_;
    // The screen is held weakly, so a running reload does not keep it alive; the objects the block
    // needs are captured on their own.
    auto weak = platform::weakSelf<FootprintViewController>(this);
    displayQueue->async([weak, result, input = std::move(input), conversion, processor, states, style] {
        if (conversion) {
            result->converted = true;
            result->userAccounts = conversion->performAccountConversion(input);
            result->model = processor->generateDisplayData(result->userAccounts, states);
            // The choice is worked out on a private state model over the new layout; the screen's own one is
            // only touched on the main thread.
            auto scratch = VizStateModel::create();
            scratch->setDataModel(result->model);
            scratch->setCurrentState(result->current);
            scratch->setPreviousState(result->previous);
            result->choice = chooseReloadState(*scratch, result->panelFilter, result->startupDidShowNewAccounts,
                                               result->selectedAccount);
            if (result->choice) {
                // No earlier list order is passed in, because listOrder_ belongs to the model
                // being replaced and is used on the main thread.
                result->application = computeStateApplication(result->choice->state, result->choice->forceReload,
                                                              result->current, result->previous, result->model);
            }
        }
        // The commit waits for the startup images but not for the full set, which is drawn on a
        // separate queue. The callback's flag is not looked at, so the commit is queued whatever
        // its value.
        style->imageCreator()->createStartupBasicImages(style, [weak, result, style](bool) {
            // A queue of its own for each reload; its block holds it, so it lives until the images are drawn.
            auto images = platform::DispatchQueue::makeSerial("images");
            images->async([images, style] { style->imageCreator()->createAllBasicImages(style); });
            platform::DispatchQueue::main().async([weak, result] {
                if (auto self = weak.lock()) self->commitReload(result);
            });
        });
    });
}

// Puts the new model into the style, the state model and the list panel before a state is applied,
// because the paths in the new state refer to that model. It moves the accounts out of the result,
// so a result can be committed only once.
void FootprintViewController::commitReload(const std::shared_ptr<ReloadResult>& result) {
    if (result->converted) {
        userAccounts = std::move(result->userAccounts);
        // The argument is the number of accounts, not a radius: 40 accounts pass 40.
        renderingStyle_->setMarkerRadius(static_cast<std::int64_t>(userAccounts.size()));
        const auto& globe = *sphereViewController->globeVC;
        renderingStyle_->setLowZoomMinZoomLevel(globe.minZoomLevel, globe.maxZoomLevel());
        dataModel = result->model;
        renderingStyle_->setDataModel(dataModel);
        stateModel->setDataModel(dataModel);
        detailViewController->dataModel = dataModel;
        // The state worked out on the queue is valid only for the states and filter that
        // reloadData recorded. If a marker was tapped during the layout, the current state
        // differs, and the prepared application is discarded instead of overwriting the tap.
        const bool untouched = sameState(stateModel->currentState(), result->current) &&
                               sameState(stateModel->previousState(), result->previous) &&
                               detailViewController->filterHeader->currentSelection() == result->panelFilter;
        if (untouched) {
            if (result->application) {
                if (result->choice->showsNewAccounts) startupDidShowNewAccounts_ = true;
                applyStateApplication(*result->application);
            }
        } else {
            // The user changed the selection while the layout ran: choose again from what is shown now.
            std::optional<viz::VizUserAccount> selected;
            if (const auto& path = stateModel->currentState().selectedAccount(); path && result->selectedAccount) {
                selected = result->selectedAccount;
            }
            auto choice = chooseReloadState(*stateModel, detailViewController->filterHeader->currentSelection(),
                                            startupDidShowNewAccounts_, selected);
            if (choice) {
                if (choice->showsNewAccounts) startupDidShowNewAccounts_ = true;
                updateStateForVizAndList(choice->state, choice->forceReload);
            }
        }
    }
    // Comes after the state has been applied, and also runs when nothing was converted.
    sphereViewController->displayData(dataModel, renderingStyle_);
}

void FootprintViewController::setVizStyle(VizStyleOptions style) {
    if (style == currentVizStyle_) return;
    currentVizStyle_ = style;
    updateVizStyle(style);
}

// Switches to another style object, which must be given the marker radius, zoom limits and model
// again because it may not have received them. The reload at the end picks up renderingStyle_ for
// its images, so the assignment has to come first.
void FootprintViewController::updateVizStyle(VizStyleOptions vizStyle) {
    renderingStyle_ = styleModel(vizStyle, beta5StyleRadius);
    // Before the sphere is made there is nothing shown to restyle; its first reload uses the new style.
    if (!partsReady_) return;
    renderingStyle_->setMarkerRadius(static_cast<std::int64_t>(userAccounts.size()));
    const auto& globe = *sphereViewController->globeVC;
    renderingStyle_->setLowZoomMinZoomLevel(globe.minZoomLevel, globe.maxZoomLevel());
    renderingStyle_->setDataModel(dataModel);
    updateStateForVizAndList(VizState::stateFor(stateModel->currentState().filterSelection(), dataModel->paths()),
                             false);
    reloadData();
}

// Puts a computed change into effect. With the shortcut, only the sphere's state changes and the
// list panel and listOrder_ keep what they have. Markers are not redrawn here, so callers follow
// up with reloadNodes or, in commitReload, displayData.
void FootprintViewController::applyStateApplication(const FootprintStateApplication& application) {
    if (application.shortcut) {
        stateModel->setCurrentState(application.sphereState);
        return;
    }
    listOrder_ = application.order;
    detailViewController->update(application.listState, application.listData);
    stateModel->setCurrentState(application.sphereState);
}

void FootprintViewController::updateStateForVizAndList(const VizState& state, bool forceReload) {
    applyStateApplication(computeStateApplication(state, forceReload, stateModel->currentState(),
                                                  stateModel->previousState(), dataModel, &listOrder_));
}

// Does nothing when the state model offers no state for the path. The markers are reloaded after
// the change because both the state left behind and the new one are read back from stateModel.
void FootprintViewController::updateState(const viz::IndexPath& forSelectedAccountAt) {
    auto state = stateModel->newStateForSelectedAccountAt(forSelectedAccountAt);
    if (!state) return;
    updateStateForVizAndList(*state, false);
    reloadNodes(stateModel->previousState(), stateModel->currentState(), false);
}

// Reloads the selected marker by itself, so that it alone can animate, then the others of both
// states without animation. With paths 1, 2, 3 before and 2, 3, 4 now, and 3 selected, it reloads
// 3 first and then 1, 2 and 4. Including the previous paths also refreshes markers that have left
// the group.
void FootprintViewController::reloadNodes(const VizState& previousState, const VizState& newState,
                                          bool animateNewSelectedState) {
    const auto& selected = newState.selectedAccount();
    if (selected) sphereViewController->reloadNodes({*selected}, animateNewSelectedState);
    std::set<viz::IndexPath> rest(previousState.paths().begin(), previousState.paths().end());
    rest.insert(newState.paths().begin(), newState.paths().end());
    if (selected) rest.erase(*selected);
    sphereViewController->reloadNodes(std::vector<viz::IndexPath>(rest.begin(), rest.end()), false);
}

void FootprintViewController::reloadNodes(const std::vector<viz::IndexPath>& paths) {
    sphereViewController->reloadNodes(paths, false);
}

// Turns the sphere to the selected account or, without one, to the accounts of the group; in other
// states it stays where it is. The turn lasts 0.3 + 0.1 = 0.4 seconds.
void FootprintViewController::center() {
    const auto& state = stateModel->currentState();
    constexpr double duration = animationDurationShort + 0.1;
    const ui::Point middle{0.5, 0.5};
    if (state.hasSelectedAccount()) {
        auto placed = dataModel->accountViewModelAt(*state.selectedAccount());
        if (placed && placed->account()) sphereViewController->rotate(*placed->account(), middle, duration);
    } else if (state.isGroup()) {
        sphereViewController->rotateTo(dataModel->accountsAt(state.paths()), middle, true, duration);
    }
}

// Shows a filter with its first account selected and then changes the panel's appearance. A
// request that comes too early, or whose group is empty, is dropped whole, so the panel's
// appearance stays unchanged too.
void FootprintViewController::updateFilterAndAppearance(const FilterSelection& filter,
                                                        FootprintDetailAppearance appearance) {
    if (dataReady != FootprintViewState::readyToReload || !partsReady_) return;
    auto group = stateModel->newStateForFilter(filter);
    if (!group || group->paths().empty()) return;
    // front() is valid only because empty groups were turned away above.
    auto selected = stateModel->newStateFor(*group, group->paths().front());
    if (!selected) return;
    updateStateForVizAndList(*selected, false);
    reloadNodes(stateModel->previousState(), stateModel->currentState(), true);
    center();
    detailViewController->setAppearance(appearance, 0.2, {}, false, true);
}
