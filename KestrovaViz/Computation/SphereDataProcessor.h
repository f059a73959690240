#pragma once
// The layout step of the sphere: groups the app's accounts, gives every
// account one point of a Fibonacci spiral and every group a contiguous patch
// of neighbouring points, optionally joins them with lines and hull facets,
// and returns a new render-ready model that belongs to the caller. It runs on
// the caller's queue and keeps nothing between calls, so a layout can run off
// the main thread while the main thread draws the previous model. It has no
// randomness: the same accounts and options give the same layout.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/RenderingDataModel.h"
#include "KestrovaViz/Models/VizSet.h"
#include "KestrovaViz/Models/VizUserAccount.h"

namespace viz {

class RenderingStyleModel;

// The layout interface the app programs against; its defaults give empty models.
class KESTROVA_VIZ_API DataProcessor {
public:
    virtual ~DataProcessor() = default;
    // A state object of null stands for a new `DefaultRenderingStateModel`.
    virtual std::shared_ptr<RenderingDataModel> generateDisplayData(
        const std::vector<VizUserAccount>& accounts, std::shared_ptr<RenderingStateModel> stateModel = nullptr);
    virtual std::shared_ptr<RenderingDataModel> renderData(const std::vector<VizUserAccount>& accounts,
                                                           const std::shared_ptr<RenderingStyleModel>& style,
                                                           std::shared_ptr<RenderingStateModel> stateModel = nullptr);
};

class KESTROVA_VIZ_API SphereDataProcessor : public DataProcessor {
public:
    using GroupingFunction = std::function<VizNamedSetCollection<VizUserAccount>(const std::vector<VizUserAccount>&)>;

    static std::shared_ptr<SphereDataProcessor> create();
    SphereDataProcessor();
    SphereDataProcessor(const SphereDataProcessor&) = delete;
    SphereDataProcessor& operator=(const SphereDataProcessor&) = delete;

    std::shared_ptr<RenderingDataModel> generateDisplayData(
        const std::vector<VizUserAccount>& accounts, std::shared_ptr<RenderingStateModel> stateModel = nullptr) final;

    // The ordered groups the layout uses.
    virtual std::vector<VizNamedSet<VizUserAccount>> group(const std::vector<VizUserAccount>& accounts);

    // One group per domain category, keyed by its raw text.
    const GroupingFunction& defaultGroupingFunction() const { return defaultGroupingFunction_; }

    AccountConnectionType accountConnectionType = AccountConnectionType::showGroupConnections;
    bool showFacets = true;
    // Must be positive.
    float radius = 1.0f;
    // With `showFacets`, also keep triangles whose corners lie in different groups.
    bool showNoFacets = true;
    bool renderingSmallToBigGroups = true;
    // The caller's grouping; the default one when empty.
    GroupingFunction groupingFunction;

private:
    GroupingFunction defaultGroupingFunction_;
};

}  // namespace viz
