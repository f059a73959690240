/*
 * Works out what the list and the sphere should show for a requested state. An unchanged selection
 * leaves early; otherwise the group's accounts come from a known order or a fresh sort, each gets
 * a row while the selected one is looked for, and the last step picks both states. The order used
 * is returned too, so the caller can hand it in for the next request.
 */
#include "Kestrova/Scenes/FootprintScene/FootprintStateSync.h"

#include <cstddef>

namespace {
using ViewModels = std::vector<std::shared_ptr<viz::VizUserAccountViewModel>>;

// A stable merge sort that never reads outside its ranges, whatever the comparator answers.
void mergeSort(ViewModels& items, ViewModels& buffer, std::size_t begin, std::size_t end, const SortPredicate& before) {
    // Ranges are half open, so this also covers the empty list.
    if (end - begin < 2) return;
    const std::size_t middle = begin + (end - begin) / 2;
    mergeSort(items, buffer, begin, middle, before);
    mergeSort(items, buffer, middle, end, before);
    std::size_t left = begin;
    std::size_t right = middle;
    std::size_t out = begin;
    auto ordered = [&before](const auto& first, const auto& second) {
        // An item without an account counts as equal to everything, so the one from the left half
        // goes first.
        if (!first->account() || !second->account()) return false;
        return before(*first->account(), *second->account());
    };
    while (left < middle && right < end) {
        // Right goes first only when it is strictly ordered before left, which keeps equal items in place.
        if (ordered(items[right], items[left])) buffer[out++] = items[right++];
        else buffer[out++] = items[left++];
    }
    while (left < middle) buffer[out++] = items[left++];
    while (right < end) buffer[out++] = items[right++];
    // The merged run goes back to items, where the level above reads its two halves.
    for (std::size_t index = begin; index < end; ++index) items[index] = std::move(buffer[index]);
}
}  // namespace

bool FootprintListOrder::fits(const viz::RenderingDataModel& other, const VizState& state) const {
    // The model is compared by address, so a rebuilt one never fits. The order keeps its own model
    // alive, which stops a new model from reusing that address.
    return model.get() == &other && filter == state.filterSelection() && paths == state.paths();
}

ViewModels sortedForList(ViewModels viewModels, SortType sort) {
    ViewModels buffer(viewModels.size());
    mergeSort(viewModels, buffer, 0, viewModels.size(), sortFunction(sort));
    return viewModels;
}

FootprintStateApplication computeStateApplication(const VizState& state, bool forceReload, const VizState& current,
                                                  const VizState& previous,
                                                  const std::shared_ptr<viz::RenderingDataModel>& model,
                                                  const FootprintListOrder* knownOrder) {
    FootprintStateApplication application;
    application.sphereState = state;
    // Rows, list state and order keep their defaults here, so they must not be read as an empty
    // list.
    if (!forceReload && state.hasSameSelectedAccount(current)) {
        application.shortcut = true;
        return application;
    }
    const bool sameFilterOtherAccount = state.hasSameFilterDifferentAccount(current);
    const auto& filter = state.filterSelection();

    if (knownOrder && model && knownOrder->fits(*model, state)) {
        application.order = *knownOrder;
    } else {
        application.order.filter = filter;
        application.order.paths = state.paths();
        application.order.model = model;
        if (model) application.order.sorted = sortedForList(model->accountViewModelsAt(state.paths()), filter.sort());
    }
    const auto& sorted = application.order.sorted;

    std::vector<viz::IndexPath> rows;
    rows.reserve(sorted.size());
    application.listData.reserve(sorted.size());
    std::optional<std::int64_t> foundRow;
    for (std::size_t index = 0; index < sorted.size(); ++index) {
        const auto& viewModel = sorted[index];
        rows.push_back(viz::IndexPath{0, static_cast<std::int64_t>(index)});
        if (viewModel->account()) application.listData.push_back(*viewModel->account());
        if (!foundRow && state.selectedAccount() && viewModel->path() == *state.selectedAccount()) {
            foundRow = static_cast<std::int64_t>(index);
        }
    }

    // An account that is not found leaves the group selected in this case, while the next case
    // sets the list state to none.
    if (sameFilterOtherAccount) {
        application.listState = foundRow ? VizState::selectGroupAndAccount(filter, rows, {0, *foundRow})
                                         : VizState::selectGroup(filter, rows);
    } else if (state.hasSelectedAccount()) {
        application.listState =
            foundRow ? VizState::selectGroupAndAccount(filter, rows, {0, *foundRow}) : VizState::none();
    } else if (!sorted.empty() && !previous.isNone()) {
        // With nothing selected, the first account in list order is picked for both. The list
        // names it by row {0, 0}, the sphere by its own path, which can differ because sorting
        // moves accounts.
        application.listState = VizState::selectGroupAndAccount(filter, rows, {0, 0});
        application.sphereState = VizState::selectGroupAndAccount(filter, state.paths(), sorted.front()->path());
    } else {
        application.listState = VizState::selectGroup(filter, rows);
        application.sphereState = VizState::selectGroup(filter, state.paths());
    }
    return application;
}
