#pragma once
// The value a service operation hands to its success callback: "one value of any type". As a rule it is the
// reply's JSON as received (kept as its text until someone asks for the parsed value); a few identity operations hand over a reply record instead (an
// `EnrollPhoneResponse`, an `UpdateUserResponseModel` ...), and the operation's documentation says which.
// Callers ask for the kind they expect and get nothing when the reply is of another kind.
//
// No value at all (an empty reply body, an operation that answers with nothing) is an empty
// `std::optional<MessagingReply>`, never an empty reply.

#include <any>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONText.h"

class KESTROVA_APP_CORE_API MessagingReply final {
public:
    // The reply's JSON as received.
    MessagingReply(nlohmann::json json) : value_(JSONText(std::move(json))) {}
    MessagingReply(JSONText json) : value_(std::move(json)) {}

    // A reply record (or any other value an operation documents) kept as its own type.
    template <typename Record>
        requires(!std::is_same_v<std::decay_t<Record>, MessagingReply> &&
                 !std::is_same_v<std::decay_t<Record>, nlohmann::json> &&
                 !std::is_same_v<std::decay_t<Record>, JSONText>)
    static MessagingReply record(Record&& record) {
        return MessagingReply(std::any(std::decay_t<Record>(std::forward<Record>(record))));
    }

    // The JSON value, or nothing when the reply is a record.
    const nlohmann::json* json() const {
        const auto* text = jsonText();
        return text ? &text->json() : nullptr;
    }
    // The JSON as received, for readers that read records straight from its text; nothing for a record.
    const JSONText* jsonText() const { return std::any_cast<JSONText>(&value_); }
    // The record of that type, or nothing when the reply is JSON or another record.
    template <typename Record>
    const Record* as() const {
        return std::any_cast<Record>(&value_);
    }
    template <typename Record>
    bool holds() const {
        return as<Record>() != nullptr;
    }

private:
    explicit MessagingReply(std::any value) : value_(std::move(value)) {}
    std::any value_;
};
