/*
 * Reads the launch argument as a URL and copies its query items into the record that picks the
 * first screen, in one pass over the items.
 */
#include "Kestrova/Core/LaunchUrl.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Network/URLComponents.h"

std::optional<LaunchUrl> LaunchUrl::parse(const std::string& argument) {
    auto components = platform::URLComponents::fromString(argument);
    if (!components || !components->scheme()) return std::nullopt;
    auto items = components->queryItems();
    if (!items || items->empty()) return std::nullopt;
    LaunchUrl launchUrl;
    // An item without a value and a word that boolValue cannot read both end as false.
    auto flag = [](const std::optional<std::string>& value) { return value && boolValue(*value).value_or(false); };
    for (const auto& item : *items) {
        // Names must match exactly, case included. A repeated name overwrites the earlier value,
        // so the last one wins.
        if (item.name == "storyboardName") launchUrl.storyboardName = item.value;
        else if (item.name == "viewControllerId") launchUrl.viewControllerId = item.value;
        else if (item.name == "needsNavigationController") launchUrl.needsNavigationController = flag(item.value);
        else if (item.name == "isPremiumUser") launchUrl.isPremiumUser = flag(item.value);
        else if (item.name == "isUITest") launchUrl.isUITest = flag(item.value);
        else if (item.name == "isFirstLaunch") launchUrl.isFirstLaunch = flag(item.value);
    }
    return launchUrl;
}
