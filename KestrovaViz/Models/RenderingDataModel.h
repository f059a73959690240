#pragma once
// The render-ready model that a layout run produces and the renderer draws:
// display groups of placed accounts (section = group position, row = position
// in the group), connection lines and hull facets that belong to no group,
// free text nodes and the caller's state object. Built on one queue, then
// handed over whole; it has no locks, and every query walks it anew.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/IndexPath.h"
#include "KestrovaViz/Models/VizSet.h"
#include "KestrovaViz/ViewModels/FacetViewModel.h"
#include "KestrovaViz/ViewModels/VizUserAccountConnectionViewModel.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"

namespace scene {
class Node;
}

namespace viz {

enum class AccountConnectionType { none = 0, showGroupConnections = 1, showAllConnection = 2 };

KESTROVA_VIZ_API std::optional<AccountConnectionType> accountConnectionTypeFromRawValue(std::int64_t rawValue);

// The app's opaque state object; the library only stores it and hands it back.
class KESTROVA_VIZ_API RenderingStateModel {
public:
    virtual ~RenderingStateModel() = default;
};

// The state object used when a caller gives none.
class KESTROVA_VIZ_API DefaultRenderingStateModel final : public RenderingStateModel {
public:
    static std::shared_ptr<DefaultRenderingStateModel> create() {
        return std::make_shared<DefaultRenderingStateModel>();
    }
};

// One display group: its placed accounts in display order, the lines and facets
// inside it, and the nodes the renderer made for it. It has no name: its
// position among the display groups identifies it.
class KESTROVA_VIZ_API RenderingGroupModel {
public:
    static std::shared_ptr<RenderingGroupModel> create() { return std::make_shared<RenderingGroupModel>(); }
    RenderingGroupModel() = default;
    RenderingGroupModel(const RenderingGroupModel&) = delete;
    RenderingGroupModel& operator=(const RenderingGroupModel&) = delete;
    virtual ~RenderingGroupModel() = default;

    std::vector<std::shared_ptr<VizUserAccountViewModel>> accounts;
    std::vector<std::shared_ptr<VizUserAccountConnectionViewModel>> accountConnections;
    std::vector<std::shared_ptr<FacetViewModel>> facets;
    std::vector<std::shared_ptr<scene::Node>> groupNodes;

    // The stored path of each placed account, in `accounts` order.
    virtual std::vector<IndexPath> paths() const;
};

// A personal-data category's position among the categories by size, and its name.
struct KESTROVA_VIZ_API PolicyKey {
    std::int64_t index = 0;
    std::string name;
    friend bool operator==(const PolicyKey&, const PolicyKey&) = default;
};

class KESTROVA_VIZ_API RenderingDataModel {
public:
    static std::shared_ptr<RenderingDataModel> create(std::shared_ptr<RenderingStateModel> stateModel);
    explicit RenderingDataModel(std::shared_ptr<RenderingStateModel> stateModel) : stateModel_(std::move(stateModel)) {}
    RenderingDataModel(const RenderingDataModel&) = delete;
    RenderingDataModel& operator=(const RenderingDataModel&) = delete;
    virtual ~RenderingDataModel() = default;

    std::vector<std::shared_ptr<RenderingGroupModel>> displayGroups;
    std::vector<std::shared_ptr<VizUserAccountConnectionViewModel>> grouplessConnections;
    std::vector<std::shared_ptr<FacetViewModel>> grouplessFacets;
    std::vector<std::shared_ptr<scene::Node>> textNodes;

    const std::shared_ptr<RenderingStateModel>& stateModel() const { return stateModel_; }

    // Every group's nodes in group order; the text nodes are not among them.
    virtual std::vector<std::shared_ptr<scene::Node>> allNodes() const;
    virtual std::vector<IndexPath> paths() const;
    // Positions outside the lists (negative ones too) give none.
    virtual std::shared_ptr<RenderingGroupModel> groupAt(std::int64_t index) const;
    // The earliest placed account, in (section, row) order, with that account.
    virtual std::shared_ptr<VizUserAccountViewModel> dataForAccount(const VizUserAccount& account) const;
    virtual std::shared_ptr<VizUserAccountViewModel> accountViewModelAt(const IndexPath& path) const;
    virtual std::vector<std::shared_ptr<VizUserAccountViewModel>> accountViewModelsAt(
        const std::vector<IndexPath>& paths) const;
    virtual std::optional<VizUserAccount> accountAt(const IndexPath& path) const;
    virtual std::vector<VizUserAccount> accountsAt(const std::vector<IndexPath>& paths) const;

    // The placed accounts grouped by personal-data category, largest first.
    std::vector<VizNamedSet<VizUserAccount>> policyCategories() const;
    // Each category's position in `policyCategories()` with its name, by name.
    std::vector<PolicyKey> policyKeys() const;
    // This model's placed accounts that the other model lacks, or has.
    std::vector<std::shared_ptr<VizUserAccountViewModel>> missingAccounts(const RenderingDataModel& other) const;
    std::vector<std::shared_ptr<VizUserAccountViewModel>> intersectedAccounts(const RenderingDataModel& other) const;

private:
    std::vector<std::shared_ptr<VizUserAccountViewModel>> flattened() const;

    std::shared_ptr<RenderingStateModel> stateModel_;
};

}  // namespace viz
