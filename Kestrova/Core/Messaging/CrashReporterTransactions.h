#pragma once
// The crash reporter's named transactions as the identity client times its
// calls: begun when the call starts, ended with the reply's HTTP status or
// failed with the transport error, exactly once. Only the status, the error's
// description and its code go to the reporter, never a request or reply value.

#include <memory>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Platform/Core/Error.h"

class KESTROVA_APP_CORE_API CrashReporterTransactions {
public:
    virtual ~CrashReporterTransactions() = default;

    // The identifier that ends or fails the transaction.
    virtual std::string beginTransaction(const std::string& name) = 0;
    // Extra data "statusCode".
    virtual void endTransaction(const std::string& identifier, int statusCode) = 0;
    // Extra data "errorDescription" and "errorCode".
    virtual void failTransaction(const std::string& identifier, const platform::Error& error) = 0;

    // The app's crash reporter unless another was set (tests set a spy).
    static std::shared_ptr<CrashReporterTransactions> shared();
    // Null goes back to the app's crash reporter.
    static void setShared(std::shared_ptr<CrashReporterTransactions> transactions);
};
