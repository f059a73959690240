#pragma once
// Puts the app's scenes into the storyboard registry (and the screens that accept links into the class registry),
// so screens can be made by storyboard name and identifier. Called at launch, before the first screen is made. A
// storyboard entry that is already registered is left as it is, so a screen put there first (a test's stand-in)
// keeps its place.

#include <vector>

#include "Kestrova/Scenes/ScreenScaffold.h"

// Every screen of this build, one line each.
const std::vector<screen::Entry>& sceneTable();

void registerScenes();
