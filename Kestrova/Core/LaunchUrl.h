#pragma once
// The launch argument that picks the first screen (and with it the mock back-end): a URL whose query items
// name the screen's storyboard and identifier and a few switches. Any scheme and host; only the query counts.

#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"

struct KESTROVA_APP_CORE_API LaunchUrl {
    std::optional<std::string> storyboardName;
    std::optional<std::string> viewControllerId;
    bool needsNavigationController = false;
    bool isPremiumUser = false;
    bool isUITest = false;
    bool isFirstLaunch = false;

    // Nothing unless the argument is a URL with at least one query item. Switches read yes/no words ("true",
    // "1", "yes" ...); anything else, or a missing item, is false. Unknown items are ignored.
    static std::optional<LaunchUrl> parse(const std::string& argument);

    bool operator==(const LaunchUrl&) const = default;
};
