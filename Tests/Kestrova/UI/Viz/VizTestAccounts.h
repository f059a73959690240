/*
 * Builds single accounts from a set of defaults that a test overrides where it matters, and wraps
 * lists of accounts into a rendering model without running a layout. Options go through account(),
 * the results are nested in vectors, and model() gives each one a view model and a path. The
 * functions are inline, so several test sources can include them without duplicate definitions.
 */
#pragma once
// Small account records and render-ready models for the visualization tests.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Models/RenderingDataModel.h"
#include "KestrovaViz/Models/VizUserAccount.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"
#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"
#include "Kestrova/UI/Viz/CorvaneEmailCategory.h"
#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"

namespace viztest {

struct AccountOptions {
    // An empty optional means no name at all, which is distinct from an empty string; named()
    // passes either through unchanged.
    std::optional<std::string> name = "account";
    CorvaneDomainCategory category = CorvaneDomainCategory::finances;
    CorvaneStatusCategory state = CorvaneStatusCategory::safe;
    std::vector<viz::PersonalData> personalData;
    bool favorite = false;
    std::optional<platform::Date> created;
};

// Domain list and email are fixed, so accounts built from equal options differ only by objectId.
inline viz::VizUserAccount account(const AccountOptions& given, const std::string& objectId = "1") {
    viz::VizUserAccount result(objectId, given.name, CorvaneStatusDataCategory::make(given.state), {"example.com"},
                               makeDataCategory(given.category), given.personalData, "me@example.com",
                               CorvaneEmailCategory::email(0, "me@example.com").makeDataCategory(), given.favorite);
    result.setCreatedDate(given.created);
    return result;
}

inline viz::VizUserAccount named(const std::optional<std::string>& name) {
    AccountOptions given;
    given.name = name;
    return account(given);
}

// One display group per inner list, in order, with paths set as the layout sets them.
inline std::shared_ptr<viz::RenderingDataModel> model(const std::vector<std::vector<viz::VizUserAccount>>& groups,
                                                      std::shared_ptr<viz::RenderingStateModel> state = nullptr) {
    auto result = viz::RenderingDataModel::create(state ? state : viz::DefaultRenderingStateModel::create());
    for (std::size_t section = 0; section < groups.size(); ++section) {
        auto group = viz::RenderingGroupModel::create();
        for (std::size_t row = 0; row < groups[section].size(); ++row) {
            // make() takes the row first and the section second, the reverse of the {section, row}
            // braces in the tests: the second account of the third group gets make(1, 2).
            group->accounts.push_back(viz::VizUserAccountViewModel::create(
                groups[section][row],
                viz::IndexPath::make(static_cast<std::int64_t>(row), static_cast<std::int64_t>(section))));
        }
        result->displayGroups.push_back(group);
    }
    return result;
}

}  // namespace viztest
