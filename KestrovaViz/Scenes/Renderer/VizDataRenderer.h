#pragma once
// What the app asks of a renderer: show a whole model, turn one model into
// another with animation, re-render chosen markers and their images, zoom,
// centre, and turn accounts to the front. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/IndexPath.h"
#include "KestrovaViz/Models/RenderingDataModel.h"
#include "KestrovaViz/Models/RenderingStyleModel.h"
#include "KestrovaViz/Models/VizUserAccount.h"
#include "Platform/UI/Layout/Geometry.h"

namespace viz {

class KESTROVA_VIZ_API VizDataRenderer {
public:
    virtual ~VizDataRenderer() = default;

    virtual void displayData(const std::shared_ptr<RenderingDataModel>& data,
                             const std::shared_ptr<RenderingStyleModel>& style) = 0;
    virtual void transform(const std::shared_ptr<RenderingDataModel>& data,
                           const std::shared_ptr<RenderingStyleModel>& style,
                           std::function<void()> completionBlock = {}) = 0;
    virtual void reloadNodes(const std::vector<IndexPath>& paths, bool animate = false) = 0;
    virtual void reloadImages(const IndexPath& item) = 0;
    virtual void zoom(float level, double duration, std::function<void()> completion = {}) = 0;
    virtual void centerVertically(ui::Point position, double duration = 0.1) = 0;
    virtual void rotateTo(const std::vector<VizUserAccount>& accounts, std::optional<ui::Point> position,
                          bool rotateToClusterCenter = true, double duration = 0.1) = 0;
    virtual void rotate(const VizUserAccount& account, std::optional<ui::Point> position = ui::Point{0.5, 0.5},
                        double duration = 0.1) = 0;
    virtual void rotateToClosestAccount(const std::vector<VizUserAccount>& accounts, ui::Point position) = 0;
};

}  // namespace viz
