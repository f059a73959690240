#pragma once
// A back-end for the app's tests: every operation is recorded with its request record and callbacks, and answers
// only when the test says so (or never, as a data-service call meeting an expired token does). `succeed` and
// `fail` answer the oldest unanswered call of an operation, then let what the answer starts run on the virtual
// run loop. A success given as JSON is read into the operation's reply record as the other back-ends read
// theirs; `reply` hands over a record as it stands.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Kestrova/Core/Messaging/MessagingInstance.h"
#include "Tests/Support/TestSupport.h"

class RecordingMessaging final : public MessagingInstance {
public:
    struct Call {
        std::string operation;
        // The request record's JSON form, for the records that have one (null otherwise); for a login, the body it
        // sends.
        nlohmann::json body;
        // Answers with the reply's JSON (nothing: an empty body), read into the operation's record.
        std::function<void(std::optional<nlohmann::json>)> success;
        MessagingErrorCompletion error;
        std::any request;
        std::any typedSuccess;

        // The request record of that operation; nothing (and a test failure) for a call of another.
        template <typename Operation>
        const typename Operation::Request* requestOf() const {
            const auto* request = std::any_cast<typename Operation::Request>(&this->request);
            if (!request) ADD_FAILURE() << operation << " is not " << Operation::name;
            return request;
        }
        // Answers with the record as it stands; an operation whose reply is optional takes its record too.
        template <typename Record>
        void reply(Record record) const {
            if (const auto* exact = std::any_cast<std::function<void(Record)>>(&typedSuccess)) {
                if (*exact) (*exact)(std::move(record));
            } else if (const auto* optional =
                           std::any_cast<std::function<void(std::optional<Record>)>>(&typedSuccess)) {
                if (*optional) (*optional)(std::move(record));
            } else {
                ADD_FAILURE() << operation << " does not answer with that record";
            }
        }
    };

    std::vector<Call> calls;

    std::vector<Call> callsOf(const std::string& operation) const {
        std::vector<Call> found;
        for (const auto& call : calls)
            if (call.operation == operation) found.push_back(call);
        return found;
    }
    // The operations still waiting for an answer, oldest first.
    std::vector<std::string> pending() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.operation);
        return names;
    }

    // Removes and answers the oldest unanswered call of the operation (a test failure when there is none).
    Call take(const std::string& operation) {
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            if (it->operation != operation) continue;
            auto call = *it;
            calls.erase(it);
            return call;
        }
        ADD_FAILURE() << "no call of " << operation;
        return {operation, {}, [](std::optional<nlohmann::json>) {}, [](std::optional<platform::Error>) {}, {}, {}};
    }
    void succeed(const std::string& operation, std::optional<nlohmann::json> reply = std::nullopt) {
        take(operation).success(std::move(reply));
        testsupport::runLoop().runUntilIdle();
    }
    void fail(const std::string& operation, const platform::Error& error) {
        take(operation).error(error);
        testsupport::runLoop().runUntilIdle();
    }

    void perform(AnyMessagingCall call) override {
        std::visit([this](auto& each) { record(std::move(each)); }, call);
    }

private:
    template <typename Operation>
    void record(MessagingCall<Operation> call) {
        using Request = typename Operation::Request;
        Call recorded;
        recorded.operation = std::string(Operation::name);
        if constexpr (std::is_same_v<Request, LoginRequest>) {
            recorded.body = call.request.requestBody().value_or(nlohmann::json::object());
        } else if constexpr (std::is_constructible_v<nlohmann::json, const Request&>) {
            recorded.body = nlohmann::json(call.request);
        }
        recorded.request = call.request;
        recorded.typedSuccess = call.successCompletion;
        recorded.success = [success = call.successCompletion,
                            error = call.errorCompletion](std::optional<nlohmann::json> reply) {
            std::optional<JSONText> text;
            if (reply) text = JSONText(std::move(*reply));
            answerWithReply<typename Operation::Reply>(text, success, error);
        };
        recorded.error = call.errorCompletion;
        calls.push_back(std::move(recorded));
    }
};
