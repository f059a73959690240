#pragma once
// The base of the library's renderer controllers: it owns and embeds the globe
// controller, holds the app's delegate (weakly), the model shown and its
// style, turns one placed account into its styled marker, draws a group of
// accounts, attaches labels to markers and takes everything drawn for the
// current model off the globe. Deciding what to show, touches and the
// delegate's callbacks belong to the subclass. Main thread only.

#include <memory>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/IndexPath.h"
#include "KestrovaViz/Models/RenderingDataModel.h"
#include "KestrovaViz/Models/RenderingStyleModel.h"
#include "KestrovaViz/Scenes/Sphere/SKGlobeViewController.h"
#include "KestrovaViz/VizDelegate.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace viz {

class KESTROVA_VIZ_API RendererViewController : public ui::ViewController {
public:
    RendererViewController(float radius = 1.0f, ui::Point centerOffset = {0, 0}, float cameraDistance = 20.0f);
    ~RendererViewController() override;

    std::shared_ptr<SKGlobeViewController> globeVC;
    std::weak_ptr<VizDelegate> delegate;
    // An empty model and the default style of radius 5 until the subclass shows a model.
    std::shared_ptr<RenderingDataModel> dataModel;
    std::shared_ptr<RenderingStyleModel> renderingStyle;

    void viewDidLoad() override;
    std::string className() const override { return "RendererViewController"; }

    // Takes the current model's text, group, connection and facet nodes off the
    // globe; the model's lists and the view models' nodes stay as they are.
    virtual void clearAll();
    // One new marker per account of the group, in row order; empty for a
    // section without a group.
    std::vector<std::shared_ptr<scene::Node>> displaySection(std::int64_t section,
                                                             const std::shared_ptr<RenderingDataModel>& model);
    // The account's new marker, styled with `renderingStyle`; a new empty node
    // in no scene when the model has no such account.
    std::shared_ptr<scene::Node> displayPath(const IndexPath& path, const std::shared_ptr<RenderingDataModel>& model);
    // The base draws no connections and no facets: an empty node in no scene for each.
    std::vector<std::shared_ptr<scene::Node>> displayConnections(
        const std::vector<std::shared_ptr<VizUserAccountConnectionViewModel>>& connections);
    std::shared_ptr<scene::Node> displayConnection(
        const std::shared_ptr<VizUserAccountConnectionViewModel>& connection);
    std::vector<std::shared_ptr<scene::Node>> displayFacets(const std::vector<std::shared_ptr<FacetViewModel>>& facets);
    std::shared_ptr<scene::Node> displayFacet(const std::shared_ptr<FacetViewModel>& facet);
    // The accounts whose markers face the viewer inside the globe's view, in the model's order, each named by its
    // label where its marker shows: what assistive technology reads of the globe.
    std::vector<scene::AccessibilityElement> shownAccounts() const;
    // A selectable label node under the account's marker; null without a marker.
    std::shared_ptr<TouchableSceneLabelNode> displayLabel(const std::shared_ptr<SceneLabel>& label,
                                                          const std::shared_ptr<VizUserAccountViewModel>& account);
};

}  // namespace viz
