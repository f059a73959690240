/*
 * Opens the folder above the main bundle's path and looks there for the resource bundle, keeping
 * the bundle already at hand whenever a step fails, so callers need no failure branch.
 */
#include "KestrovaViz/Extensions/BundleExtensions.h"

#include "KestrovaViz/VizDelegate.h"

namespace viz {

platform::Bundle vizBundle() {
    const auto& main = platform::Bundle::main();
    if (auto folder = platform::Bundle::atPath(main.bundlePath().parent_path())) return *folder;
    return main;
}

platform::Bundle vizResourcesBundle(const platform::Bundle& codeBundle) {
    if (auto path = codeBundle.path(vizResourceBundleName, "bundle"))
        if (auto resources = platform::Bundle::atPath(*path)) return *resources;
    return codeBundle;
}

platform::Bundle vizResourcesBundle() { return vizResourcesBundle(vizBundle()); }

}  // namespace viz
