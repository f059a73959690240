/*
 * Creates connections and compares them by their ends, whichever way round these are stored.
 */
#include "KestrovaViz/ViewModels/VizUserAccountConnectionViewModel.h"

namespace viz {

std::shared_ptr<VizUserAccountConnectionViewModel> VizUserAccountConnectionViewModel::create() {
    return std::make_shared<VizUserAccountConnectionViewModel>();
}

bool operator==(const VizUserAccountConnectionViewModel& lhs, const VizUserAccountConnectionViewModel& rhs) {
    // Locking keeps all four accounts alive during the comparison. A released end makes the answer
    // false, even for a connection compared with itself.
    const auto la = lhs.accountA.lock(), lb = lhs.accountB.lock();
    const auto ra = rhs.accountA.lock(), rb = rhs.accountB.lock();
    if (!la || !lb || !ra || !rb) return false;
    if (*la == *ra && *lb == *rb) return true;
    return *la == *rb && *lb == *ra;
}

}  // namespace viz
