#pragma once
// How one requested sphere state becomes the account list's rows and the state the sphere keeps: the group's
// accounts in the list's sort order, the list state of their rows, and which account ends up selected. A pure
// computation over a render-ready model and the current and previous states, so a reload can work it out on the
// layout queue and the main thread only applies it. The list order of a group can be handed in again when only
// the selection changes, which spares the sort.

#include <memory>
#include <vector>

#include "KestrovaViz/Models/RenderingDataModel.h"
#include "Kestrova/UI/Viz/VizStateType.h"

struct FootprintListOrder {
    FilterSelection filter = FilterSelection::any(FilterType::all(), SortType::az);
    std::vector<viz::IndexPath> paths;
    std::vector<std::shared_ptr<viz::VizUserAccountViewModel>> sorted;
    std::shared_ptr<viz::RenderingDataModel> model;

    // The order fits a state of this model, filter and paths.
    bool fits(const viz::RenderingDataModel& other, const VizState& state) const;
};

struct FootprintStateApplication {
    // Same filter and same selected account, not forced: only the sphere's current state is assigned again.
    bool shortcut = false;
    VizState sphereState = VizState::none();
    VizState listState = VizState::none();
    std::vector<viz::VizUserAccount> listData;
    FootprintListOrder order;
};

// The group's placed accounts in the sort's order. Safe for any comparator: the sorts are not strict orderings.
std::vector<std::shared_ptr<viz::VizUserAccountViewModel>> sortedForList(
    std::vector<std::shared_ptr<viz::VizUserAccountViewModel>> viewModels, SortType sort);

FootprintStateApplication computeStateApplication(const VizState& state, bool forceReload, const VizState& current,
                                                  const VizState& previous,
                                                  const std::shared_ptr<viz::RenderingDataModel>& model,
                                                  const FootprintListOrder* knownOrder = nullptr);
