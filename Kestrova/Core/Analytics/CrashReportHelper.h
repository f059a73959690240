#pragma once
// Named crash-reporter transactions for the identity client's calls: started when a call begins, stopped
// with the reply's status or the transport error. Only a status code, an error's description and its code
// go into the extra data, never a request or reply value. Holds no state of its own.

#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Platform/Analytics/CrashReporter.h"
#include "Platform/Core/Error.h"

class KESTROVA_APP_CORE_API CrashReportHelper final {
public:
    static CrashReportHelper& sharedInstance();

    CrashReportHelper(const CrashReportHelper&) = delete;
    CrashReportHelper& operator=(const CrashReportHelper&) = delete;

    // The identifier to stop the transaction with.
    std::string startTransaction(const std::string& name, const std::optional<platform::LimitedExtraData>& extraData);
    void stopTransaction(const std::string& identifier, const std::optional<platform::LimitedExtraData>& extraData);
    void cancelTransaction(const std::string& identifier, const std::string& reason);
    // "statusCode" for a given status; "errorDescription" and "errorCode" for a given error.
    platform::LimitedExtraData limitedExtraData(std::optional<int> statusCode,
                                                const std::optional<platform::Error>& error) const;

private:
    CrashReportHelper() = default;
};
