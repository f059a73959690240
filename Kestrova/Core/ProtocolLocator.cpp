#include "Kestrova/Core/ProtocolLocator.h"

#include "Kestrova/Core/Extensions/DateExtensions.h"
#include "Platform/Core/Console.h"
#include "Platform/Core/ClassRegistry.h"

std::vector<std::string> ProtocolLocator::getClasssesConformingToProtocol(const std::string& protocol) {
    platform::consoleLine(std::to_string(timeInMillis()));
    auto classes = getClassList();
    platform::consoleLine("Class Count:  " + std::to_string(classes.size()));
    std::vector<std::string> conforming;
    const auto& registry = ui::ClassRegistry::shared();
    for (const auto& name : classes) {
        if (registry.declares(name, protocol)) conforming.push_back(name);
    }
    platform::consoleLine(std::to_string(timeInMillis()));
    return conforming;
}

// A copy, so a class registered by a receiver while a link is dispatched is not seen by that dispatch.
std::vector<std::string> ProtocolLocator::getClassList() { return ui::ClassRegistry::shared().allClasses(); }
