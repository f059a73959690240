#pragma once
// Finds the classes of the running program that themselves declare an interface, from the explicit class
// registry. Keeps nothing between calls; main thread.

#include <string>
#include <vector>

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API ProtocolLocator final {
public:
    ProtocolLocator() = delete;

    // The registered classes that declare `protocol`, in registration order. Writes the time in milliseconds,
    // "Class Count:  " with the number of registered classes, and the time again, so the console shows what
    // each lookup costs.
    static std::vector<std::string> getClasssesConformingToProtocol(const std::string& protocol);

private:
    static std::vector<std::string> getClassList();
};
