#pragma once
// The footprint screen's selection state: the current and the previous state,
// and the rules by which a filter choice or a tap gives the next one. The
// library carries it in the render-ready model it returns, where the style
// model finds it. Not thread-safe: its users keep their calls from overlapping.

#include <memory>
#include <optional>

#include "KestrovaViz/Models/RenderingDataModel.h"
#include "Kestrova/UI/Viz/VizStateType.h"
#include "Platform/Core/Object.h"

class VizStateModel : public platform::Object, public viz::RenderingStateModel {
public:
    static std::shared_ptr<VizStateModel> create() { return std::make_shared<VizStateModel>(); }
    VizStateModel() = default;
    VizStateModel(const VizStateModel&) = delete;
    VizStateModel& operator=(const VizStateModel&) = delete;

    // The render-ready model of the last layout, not owned: it holds this model.
    virtual std::shared_ptr<viz::RenderingDataModel> dataModel() const { return dataModel_.lock(); }
    virtual void setDataModel(const std::shared_ptr<viz::RenderingDataModel>& model) { dataModel_ = model; }
    virtual const VizState& previousState() const { return previousState_; }
    virtual void setPreviousState(VizState state) { previousState_ = std::move(state); }
    virtual const VizState& currentState() const { return currentState_; }
    // The old value becomes `previousState`, also when the new one is equal.
    virtual void setCurrentState(VizState state);

    virtual bool isDoubleSelection() const;
    // From a selected account back to its group; not a change to `none`.
    virtual bool isAccountDeselected() const;

    // Always a group state for the selection, never `none`; its paths are empty
    // without an attached render-ready model.
    std::optional<VizState> newStateForFilter(const FilterSelection& filter) const;
    // The state after a tap on the account at `path` (on no account without
    // one); nothing when the tap changes nothing.
    std::optional<VizState> newStateFor(const VizState& state, const std::optional<viz::IndexPath>& path) const;
    std::optional<VizState> newStateForSelectedAccountAt(const std::optional<viz::IndexPath>& path) const;
    bool hasSameSelectedAccount(const VizState& state) const;
    bool hasSameFilterDifferentAccount(const VizState& state) const;
    bool hasDifferentFilter(const VizState& state) const;
    // The display group whose first account is of the category; nothing
    // without an attached render-ready model.
    std::optional<std::int64_t> section(CorvaneDomainCategory category) const;

private:
    std::optional<VizState> newStateAfterNone(const VizState& state) const;

    std::weak_ptr<viz::RenderingDataModel> dataModel_;
    VizState previousState_ = VizState::none();
    VizState currentState_ = VizState::none();
};
