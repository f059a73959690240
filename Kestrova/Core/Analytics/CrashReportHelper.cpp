/*
 * Forwards transactions to the shared crash reporter and builds the extra data that can go with
 * them. The caller must keep the identifier returned by the start and pass it to the stop or the
 * cancel, because the helper remembers no open transaction.
 */
#include "Kestrova/Core/Analytics/CrashReportHelper.h"

CrashReportHelper& CrashReportHelper::sharedInstance() {
    static CrashReportHelper shared;
    return shared;
}

std::string CrashReportHelper::startTransaction(const std::string& name,
                                                const std::optional<platform::LimitedExtraData>& extraData) {
    return platform::CrashReporter::shared().startTransaction(name, extraData);
}

void CrashReportHelper::stopTransaction(const std::string& identifier,
                                        const std::optional<platform::LimitedExtraData>& extraData) {
    platform::CrashReporter::shared().stopTransaction(identifier, extraData);
}

void CrashReportHelper::cancelTransaction(const std::string& identifier, const std::string& reason) {
    platform::CrashReporter::shared().cancelTransaction(identifier, reason);
}

platform::LimitedExtraData CrashReportHelper::limitedExtraData(std::optional<int> statusCode,
                                                               const std::optional<platform::Error>& error) const {
    platform::LimitedExtraData extraData;
    // Status and error are independent. Status 404 without an error sets only "statusCode" to
    // "404"; with neither given, no value is set.
    if (statusCode) extraData.setValue(std::to_string(*statusCode), "statusCode");
    if (error) {
        extraData.setValue(error->localizedDescription, "errorDescription");
        extraData.setValue(std::to_string(error->code), "errorCode");
    }
    return extraData;
}
