#pragma once
// Reading the data and identity services' JSON into records with the strict
// keyed-decoding rules: a required member that is missing, null or of another
// kind fails the whole read, an optional one may be missing or null but not of
// another kind, and unnamed members are ignored. A failed read is a value
// (`Decoded<T>` holding a `DecodingError`), never an exception reaching the
// caller. Not for the lenient mapper records, which read with plain lookups.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"

struct KESTROVA_APP_CORE_API DecodingError {
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };
    Kind kind = Kind::dataCorrupted;
    // Where the read failed, as member names and list positions ("brandDetails[2].emailAccount").
    std::string codingPath;
    std::string debugDescription;

    std::string description() const;
    bool operator==(const DecodingError&) const = default;
};

// The outcome of one read: the record, or the reason there is none.
template <typename T>
class Decoded {
public:
    Decoded(T value) : state_(std::move(value)) {}
    Decoded(DecodingError error) : state_(std::move(error)) {}

    bool hasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return hasValue(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const DecodingError& error() const { return std::get<1>(state_); }
    std::optional<T> toOptional() const& { return hasValue() ? std::optional<T>(value()) : std::nullopt; }

private:
    std::variant<T, DecodingError> state_;
};

// Building blocks of the records' readers. They throw `DecodingFailure`, which
// `decoding::run` turns back into a value at the record's public entry point.
namespace decoding {

class KESTROVA_APP_CORE_API DecodingFailure : public std::exception {
public:
    explicit DecodingFailure(DecodingError error) : error_(std::move(error)) {}
    const char* what() const noexcept override { return "decoding failure"; }
    const DecodingError& error() const { return error_; }
    DecodingError& error() { return error_; }

private:
    DecodingError error_;
};

[[noreturn]] KESTROVA_APP_CORE_API void fail(DecodingError::Kind kind, std::string_view key, std::string description);

// The value as a keyed object; anything else is a type mismatch.
KESTROVA_APP_CORE_API const nlohmann::json& requireObject(const nlohmann::json& value, std::string_view what = {});

// The member under `key`, or null when missing or null (for optional members).
KESTROVA_APP_CORE_API const nlohmann::json* member(const nlohmann::json& object, std::string_view key);
// The member under `key`; missing is key-not-found, null is value-not-found.
KESTROVA_APP_CORE_API const nlohmann::json& requiredMember(const nlohmann::json& object, std::string_view key);

// Whole numbers: a JSON number with an integral value within the signed 64-bit range.
KESTROVA_APP_CORE_API std::optional<std::int64_t> integralValue(const nlohmann::json& value);

KESTROVA_APP_CORE_API std::string string(const nlohmann::json& value, std::string_view key);
KESTROVA_APP_CORE_API std::int64_t int64(const nlohmann::json& value, std::string_view key);
KESTROVA_APP_CORE_API bool boolean(const nlohmann::json& value, std::string_view key);
KESTROVA_APP_CORE_API std::vector<std::string> stringList(const nlohmann::json& value, std::string_view key);

KESTROVA_APP_CORE_API std::string requiredString(const nlohmann::json& object, std::string_view key);
KESTROVA_APP_CORE_API std::optional<std::string> optionalString(const nlohmann::json& object, std::string_view key);
KESTROVA_APP_CORE_API std::int64_t requiredInt64(const nlohmann::json& object, std::string_view key);
KESTROVA_APP_CORE_API std::optional<std::int64_t> optionalInt64(const nlohmann::json& object, std::string_view key);
KESTROVA_APP_CORE_API bool requiredBool(const nlohmann::json& object, std::string_view key);
KESTROVA_APP_CORE_API std::optional<bool> optionalBool(const nlohmann::json& object, std::string_view key);

// Runs a nested read and puts `prefix` in front of the coding path of a failure.
template <typename F>
auto nested(std::string_view prefix, F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (DecodingFailure& failure) {
        auto& path = failure.error().codingPath;
        std::string joined(prefix);
        if (!path.empty()) {
            if (path.front() != '[') joined += '.';
            joined += path;
        }
        path = std::move(joined);
        throw;
    }
}

// Runs a record's reader and reports its failure as a value.
template <typename F>
auto run(F&& read) -> Decoded<decltype(read())> {
    try {
        return read();
    } catch (const DecodingFailure& failure) {
        return failure.error();
    }
}

}  // namespace decoding

// The text of an enumeration with text raw values, and the case named by a text
// (exact match; any other text gives no case). Each enumeration specialises these.
template <typename E>
std::optional<E> fromString(std::string_view text);
