/*
 * Passes the identity client's timed calls on to the crash reporter through one replaceable
 * object. The bridge holds no state of its own: the identifier given by the begin call is what the
 * end or fail call hands back to the helper.
 */
#include "Kestrova/Core/Messaging/CrashReporterTransactions.h"

#include "Kestrova/Core/Analytics/CrashReportHelper.h"

namespace {

// The app's crash reporter, with the extra-data record its transactions carry.
class CrashReporterBridge final : public CrashReporterTransactions {
public:
    std::string beginTransaction(const std::string& name) override {
        return CrashReportHelper::sharedInstance().startTransaction(name, std::nullopt);
    }
    void endTransaction(const std::string& identifier, int statusCode) override {
        auto& helper = CrashReportHelper::sharedInstance();
        // An ended transaction records a status and no error; a failed one records the error and
        // no status.
        helper.stopTransaction(identifier, helper.limitedExtraData(statusCode, std::nullopt));
    }
    void failTransaction(const std::string& identifier, const platform::Error& error) override {
        auto& helper = CrashReportHelper::sharedInstance();
        helper.stopTransaction(identifier, helper.limitedExtraData(std::nullopt, error));
    }
};

// Main thread only, like the identity client that reaches it.
std::shared_ptr<CrashReporterTransactions>& registered() {
    static std::shared_ptr<CrashReporterTransactions> transactions = std::make_shared<CrashReporterBridge>();
    return transactions;
}

}  // namespace

std::shared_ptr<CrashReporterTransactions> CrashReporterTransactions::shared() { return registered(); }

void CrashReporterTransactions::setShared(std::shared_ptr<CrashReporterTransactions> transactions) {
    // Null is replaced by a new bridge, so the stored pointer is never null and callers of
    // shared() need no check.
    registered() = transactions ? std::move(transactions) : std::make_shared<CrashReporterBridge>();
}
