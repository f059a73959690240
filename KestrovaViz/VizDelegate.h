#pragma once
// How the sphere reports the user's touches and the progress of a data display
// to the app. The renderer holds its delegate weakly and calls it on the main
// thread. Only the double taps must be answered; everything else defaults to
// doing nothing.

#include <memory>
#include <optional>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/VizUserAccount.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"

namespace viz {

class MarkerNode;
class SKGlobeViewController;

// The library's module name, and the name of its resource bundle.
inline constexpr const char* vizResourceBundleName = "KestrovaViz";

class KESTROVA_VIZ_API VizDelegate {
public:
    virtual ~VizDelegate() = default;

    virtual void didSelectNode(const std::shared_ptr<MarkerNode>& node,
                               const std::shared_ptr<VizUserAccountViewModel>& account) {}
    virtual void didDoubleTap(const std::optional<VizUserAccount>& account) = 0;
    virtual void didSelectLabelForAccount(const std::optional<VizUserAccount>& account) {}
    virtual void didDoubleTapOnGlobeVC() = 0;
    virtual void didDoubleFingerDoubleTap(const std::optional<VizUserAccount>& account) = 0;
    virtual void globeDidChangeZoomLevel(SKGlobeViewController& globe, float zoomLevel) {}
    virtual void globeDidStartDragging(SKGlobeViewController& globe) {}
    virtual void globeDidEndDragging(SKGlobeViewController& globe) {}
    virtual void globeDidEndDecelerating(SKGlobeViewController& globe) {}
    virtual void shouldAutoCenterAccount() {}
    virtual void dataWillLoad() {}
    virtual void dataDidLoad() {}
    virtual void dataWillAppear() {}
    virtual void dataDidAppear() {}
};

}  // namespace viz
