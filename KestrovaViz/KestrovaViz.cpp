/*
 * Hands out the version as a string literal, which callers must not free.
 */
#include "KestrovaViz/KestrovaViz.h"

namespace viz {

const char* libraryVersion() { return "1.0"; }

}  // namespace viz
