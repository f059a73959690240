#pragma once
// What the main tab screen reads and decodes as it first shows (the sphere library's faces, the sphere screen's
// background, the tab and bar images, the service's date form), made ready on a background queue while the
// person is still on the login screen, so the turn that opens the main tab screen neither reads files nor
// decodes them. Once a process; whatever is not ready yet when a screen needs it is made there, as before.

namespace mainscreen {

void prepareResources();

}  // namespace mainscreen
