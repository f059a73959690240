/*
 * Builds category labels in shared ownership, moving the given name into the new object.
 */
#include "KestrovaViz/ViewModels/VizCategoryViewModel.h"

namespace viz {

std::shared_ptr<VizCategoryViewModel> VizCategoryViewModel::create(std::string name, std::int64_t groupIndex) {
    return std::make_shared<VizCategoryViewModel>(std::move(name), groupIndex);
}

}  // namespace viz
