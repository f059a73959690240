#pragma once
// What the login tap and the main tab screen read and decode the first time (the sphere library's faces, the
// sphere screen's background, the tab and bar images, the service's date form and the log's time stamp), made
// ready on a background queue while the person is still on the login screen, so neither the tap nor the turn
// that opens the main tab screen reads files or decodes them; the learning center's object store is opened there
// too. Once a process; whatever is not ready yet when a screen needs it is made there, as before.

namespace mainscreen {

void prepareResources();

}  // namespace mainscreen
