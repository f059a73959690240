#pragma once
// A success callback that fits every service operation, for tests that drive several operations through one
// helper: it hands the reply record it gets to a sink as a `std::any`, with an empty optional, a null record and
// a `void` reply all given as an empty `std::any` (no value), and an optional that holds one as the value itself.
//
//   std::any reply;
//   client->tracksGet(testsupport::AnySuccess([&](std::any value) { reply = std::move(value); }), onError);
//   const auto* tracks = testsupport::replyAs<nlohmann::json>(reply);

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Models/JSONText.h"

namespace testsupport {

namespace anysuccess {
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsShared : std::false_type {};
template <typename T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
}  // namespace anysuccess

class AnySuccess {
public:
    AnySuccess() = default;
    explicit AnySuccess(std::function<void(std::any)> sink) : sink_(std::move(sink)) {}

    template <typename... Reply>
    void operator()(Reply&&... reply) const {
        static_assert(sizeof...(Reply) <= 1, "a success callback takes at most one reply");
        if (!sink_) return;
        if constexpr (sizeof...(Reply) == 0) {
            sink_(std::any());
        } else {
            sink_(kept(std::forward<Reply>(reply)...));
        }
    }

private:
    template <typename Reply>
    static std::any kept(Reply&& reply) {
        using Kept = std::remove_cvref_t<Reply>;
        if constexpr (anysuccess::IsOptional<Kept>::value) {
            return reply ? std::any(*reply) : std::any();
        } else if constexpr (anysuccess::IsShared<Kept>::value) {
            return reply ? std::any(reply) : std::any();
        } else {
            return std::any(std::forward<Reply>(reply));
        }
    }

    std::function<void(std::any)> sink_;
};

// The reply as a record of that type, or nothing when it is another or none.
template <typename Record>
const Record* replyAs(const std::any& reply) {
    return std::any_cast<Record>(&reply);
}

// The reply's JSON, for the operations whose reply is the JSON as received (and the pipeline's own reply).
inline const nlohmann::json* replyJSON(const std::any& reply) {
    if (const auto* json = replyAs<nlohmann::json>(reply)) return json;
    if (const auto* text = replyAs<JSONText>(reply)) return &text->json();
    return nullptr;
}

}  // namespace testsupport
