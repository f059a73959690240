#pragma once
// The analytics environments of the package's "Analytics" property list, and the choice of the crash
// reporter's key for one environment. The keys are settings: each environment's comes from that list, the
// default one from the package information ("CrashReportDefaultKey"); none is written into the code.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Config/Environment.h"
#include "Kestrova/Core/Export.h"
#include "Platform/Foundation/Bundle.h"

class KESTROVA_APP_CORE_API AnalyticsModel final {
public:
    static inline const std::string analyticsModelFileName = "Analytics";

    // From the bundle's "Analytics.plist"; nothing when the file is missing or does not decode. Silent.
    static std::shared_ptr<AnalyticsModel> getInstance(const platform::Bundle& bundle = platform::Bundle::main());
    // "Environment" is a required list of entries; one entry that fails fails the whole read.
    static Decoded<AnalyticsModel> decode(const nlohmann::json& json);

    // The first entry of that type that carries a key; the default key when there is none.
    std::string getCrashReportUserKey(EnvironmentTypes environmentType) const;

    std::string crashReportDefaultKey;
    std::vector<Environment> analyticsEnvironmentsArray;
};
