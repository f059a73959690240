/*
 * Creates facet view models and compares them by their three accounts, in whatever order these are
 * stored.
 */
#include "KestrovaViz/ViewModels/FacetViewModel.h"

namespace viz {

std::shared_ptr<FacetViewModel> FacetViewModel::create() { return std::make_shared<FacetViewModel>(); }

bool operator==(const FacetViewModel& lhs, const FacetViewModel& rhs) {
    const auto a = lhs.accountA.lock(), b = lhs.accountB.lock(), c = lhs.accountC.lock();
    const auto A = rhs.accountA.lock(), B = rhs.accountB.lock(), C = rhs.accountC.lock();
    // The accounts are held weakly: once one is gone, a facet equals nothing, not even itself.
    if (!a || !b || !c || !A || !B || !C) return false;
    // The six possible orders of the right-hand accounts. The raw pointers stay valid because the
    // locked pointers above live until the return.
    const VizUserAccountViewModel* orderings[6][3] = {{A.get(), B.get(), C.get()}, {A.get(), C.get(), B.get()},
                                                      {B.get(), A.get(), C.get()}, {B.get(), C.get(), A.get()},
                                                      {C.get(), A.get(), B.get()}, {C.get(), B.get(), A.get()}};
    for (const auto& ordering : orderings)
        if (*a == *ordering[0] && *b == *ordering[1] && *c == *ordering[2]) return true;
    return false;
}

}  // namespace viz
