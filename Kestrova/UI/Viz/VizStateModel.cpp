/*
 * Works out the next selection state from a given state and the render-ready model, and answers
 * questions about the last change. The newState methods only return a state; it takes effect when
 * it is passed to setCurrentState. isDoubleSelection and isAccountDeselected compare the current
 * state with the previous one, so they describe a change only after that call.
 */
#include "Kestrova/UI/Viz/VizStateModel.h"

#include <algorithm>

void VizStateModel::setCurrentState(VizState state) {
    // The old state must be moved out first, before the new one overwrites it.
    previousState_ = std::move(currentState_);
    currentState_ = std::move(state);
}

bool VizStateModel::isDoubleSelection() const {
    const auto& current = currentState().selectedAccount();
    const auto& previous = previousState().selectedAccount();
    // Holds after a second tap on the selected account, for which newStateFor returns a state with
    // the same path rather than nothing.
    return current && previous && *current == *previous;
}

bool VizStateModel::isAccountDeselected() const {
    const auto& previous = previousState();
    const auto& current = currentState();
    return previous.hasSelectedAccount() && previous.isGroup() && current.isGroup() && !current.hasSelectedAccount();
}

std::optional<VizState> VizStateModel::newStateForFilter(const FilterSelection& filter) const {
    // The shared pointer held here keeps the model alive until the paths are copied; the member
    // itself is only a weak reference.
    auto model = dataModel();
    if (!model) return VizState::selectGroup(filter, {});
    const auto& type = filter.type();
    switch (type.kind()) {
    case FilterType::Kind::category: {
        std::vector<viz::IndexPath> paths;
        // A category without a display group gives a group state with no paths, not an absent
        // state.
        if (auto index = section(*type.category())) {
            if (auto group = model->groupAt(*index)) paths = group->paths();
        }
        return VizState::selectGroup(filter, std::move(paths));
    }
    case FilterType::Kind::all: return VizState::stateFor(filter, model->paths());
    case FilterType::Kind::new_:
    case FilterType::Kind::breached:
    case FilterType::Kind::favorite:
    case FilterType::Kind::personalData: {
        const auto accepts = type.filterMethod();
        std::vector<viz::IndexPath> paths;
        for (const auto& path : model->paths()) {
            auto placed = model->accountViewModelAt(path);
            // Paths with no account behind them are left out, so the filter method is not called
            // for them.
            if (!placed || !placed->account()) continue;
            if (accepts(*placed->account())) paths.push_back(path);
        }
        return VizState::selectGroup(filter, std::move(paths));
    }
    }
    return VizState::selectGroup(filter, {});
}

std::optional<VizState> VizStateModel::newStateFor(const VizState& state,
                                                   const std::optional<viz::IndexPath>& path) const {
    if (!path) return newStateAfterNone(state);
    if (state.isNone()) return std::nullopt;
    const auto& paths = state.paths();
    // With the group paths P1 and P2, a tap on P2 selects it, a tap on P3 clears a selection made
    // before, and a tap on P3 with nothing selected changes nothing.
    const bool inside = std::find(paths.begin(), paths.end(), *path) != paths.end();
    if (inside) return VizState::selectGroupAndAccount(state.filterSelection(), paths, *path);
    if (state.hasSelectedAccount()) return VizState::selectGroup(state.filterSelection(), paths);
    return std::nullopt;
}

std::optional<VizState> VizStateModel::newStateForSelectedAccountAt(const std::optional<viz::IndexPath>& path) const {
    return newStateFor(currentState(), path);
}

bool VizStateModel::hasSameSelectedAccount(const VizState& state) const {
    return currentState().hasSameSelectedAccount(state);
}

bool VizStateModel::hasSameFilterDifferentAccount(const VizState& state) const {
    return currentState().hasSameFilterDifferentAccount(state);
}

bool VizStateModel::hasDifferentFilter(const VizState& state) const { return currentState().hasDifferentFilter(state); }

std::optional<std::int64_t> VizStateModel::section(CorvaneDomainCategory category) const {
    auto model = dataModel();
    if (!model) return std::nullopt;
    const auto lens = domainLens(category);
    for (std::size_t index = 0; index < model->displayGroups.size(); ++index) {
        const auto& group = model->displayGroups[index];
        // Empty groups are passed over but still counted, so the result is a position in
        // displayGroups itself.
        if (!group || group->accounts.empty()) continue;
        if (group->accounts.front()->domainCategory() == lens) return static_cast<std::int64_t>(index);
    }
    return std::nullopt;
}

std::optional<VizState> VizStateModel::newStateAfterNone(const VizState& state) const {
    if (state.hasSelectedAccount()) return VizState::selectGroup(state.filterSelection(), state.paths());
    return std::nullopt;
}
