#pragma once
// Where the library finds its own resources (its font files): the bundle
// "KestrovaViz.bundle" next to the library's code, or, when there is none,
// the folder of the code itself.

#include "KestrovaViz/Export.h"
#include "Platform/Foundation/Bundle.h"

namespace viz {

// The folder holding the library's code. The library is installed beside the
// executable, so that is the executable's folder.
KESTROVA_VIZ_API platform::Bundle vizBundle();
// The resource bundle inside `codeBundle`, or `codeBundle` itself when it has
// none that can be opened; never nothing.
KESTROVA_VIZ_API platform::Bundle vizResourcesBundle(const platform::Bundle& codeBundle);
KESTROVA_VIZ_API platform::Bundle vizResourcesBundle();

}  // namespace viz
