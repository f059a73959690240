/*
 * Puts the platform crash reporter behind a replaceable interface. Callers fetch the current
 * object with shared(), begin a transaction, and pass the identifier it returned to either the
 * ending or the failing call, which both stop that transaction.
 */
#include "Kestrova/Shared/Messaging/CrashReporterTransactions.h"

#include "Platform/Analytics/CrashReporter.h"

namespace {

// The app's crash reporter, with the extra-data record its transactions carry.
class CrashReporterBridge final : public CrashReporterTransactions {
public:
    std::string beginTransaction(const std::string& name) override {
        return platform::CrashReporter::shared().startTransaction(name);
    }
    void endTransaction(const std::string& identifier, int statusCode) override {
        platform::LimitedExtraData extraData;
        extraData.setValue(std::to_string(statusCode), "statusCode");
        platform::CrashReporter::shared().stopTransaction(identifier, extraData);
    }
    // Stops the transaction just as endTransaction does; only the extra data, a description and a
    // code in place of a status code, marks it as failed.
    void failTransaction(const std::string& identifier, const platform::Error& error) override {
        platform::LimitedExtraData extraData;
        extraData.setValue(error.localizedDescription, "errorDescription");
        extraData.setValue(std::to_string(error.code), "errorCode");
        platform::CrashReporter::shared().stopTransaction(identifier, extraData);
    }
};

// Main thread only, like the identity client that reaches it.
std::shared_ptr<CrashReporterTransactions>& registered() {
    static std::shared_ptr<CrashReporterTransactions> transactions = std::make_shared<CrashReporterBridge>();
    return transactions;
}

}  // namespace

std::shared_ptr<CrashReporterTransactions> CrashReporterTransactions::shared() { return registered(); }

// Null brings the crash reporter bridge back, so shared() does not return null.
void CrashReporterTransactions::setShared(std::shared_ptr<CrashReporterTransactions> transactions) {
    registered() = transactions ? std::move(transactions) : std::make_shared<CrashReporterBridge>();
}
