#pragma once
// The sphere visualization library's programming interface to the app.

namespace viz {

// The library's version, for the app's about and support texts.
const char* libraryVersion();

}  // namespace viz
