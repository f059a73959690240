#pragma once
// The service interface that every back-end implements: the real client of the two services, the in-process
// mock and the tests' recording back-end. Workers get the current back-end from `Messaging::instance()` and call
// one operation with its request record and two callbacks; the operations are those of MessagingOperations.h,
// and each entry here only hands its call to `perform`, where the back-end answers it.
//
// The contract of every operation:
// - its outcome arrives on the main queue, as a rule later; the mock answers inside the call while the app is
//   not active, so callers must be ready for a callback that runs before the call returns;
// - exactly one of the two callbacks runs, except that a data-service call meeting an expired access token
//   runs neither (the session-expired prompt appears instead);
// - the success callback receives the operation's reply record (MessagingReplies.h), or nothing where the record
//   is `void`;
// - the error callback receives a service error (domain "QK", a `MessagingError` code and the message to
//   show as its localized description), the error of a reply that cannot be read into its record, or, for a lost
//   or failed secure connection on a data-service call, the platform's own error with the same code (-1009,
//   -1200).
//
// Request records are passed by const reference and copied into the call. The terms and app-version operations
// take the same error callback as the others: here one error type serves both the service error and the general
// error kind.

#include <utility>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingOperations.h"

class KESTROVA_APP_CORE_API MessagingInstance {
public:
    MessagingInstance() = default;
    MessagingInstance(const MessagingInstance&) = delete;
    MessagingInstance& operator=(const MessagingInstance&) = delete;
    virtual ~MessagingInstance() = default;

    // Answers one call of any operation.
    virtual void perform(AnyMessagingCall call) = 0;

#define KESTROVA_MESSAGING_ENTRY_request(NAME)                                                                        \
    void NAME(const messaging::NAME::Request& request, MessagingSuccessCompletion<messaging::NAME> successCompletion, \
              MessagingErrorCompletion errorCompletion) {                                                             \
        perform(MessagingCall<messaging::NAME>{request, std::move(successCompletion), std::move(errorCompletion)});   \
    }
#define KESTROVA_MESSAGING_ENTRY_none(NAME)                                                                    \
    void NAME(MessagingSuccessCompletion<messaging::NAME> successCompletion,                                   \
              MessagingErrorCompletion errorCompletion) {                                                      \
        perform(MessagingCall<messaging::NAME>{{}, std::move(successCompletion), std::move(errorCompletion)}); \
    }
#define KESTROVA_MESSAGING_ENTRY(NAME, TAKES, ...) KESTROVA_MESSAGING_ENTRY_##TAKES(NAME)
    KESTROVA_MESSAGING_OPERATIONS(KESTROVA_MESSAGING_ENTRY)
#undef KESTROVA_MESSAGING_ENTRY
#undef KESTROVA_MESSAGING_ENTRY_none
#undef KESTROVA_MESSAGING_ENTRY_request
};
