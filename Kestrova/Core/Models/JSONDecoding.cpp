/*
 * Reads members of parsed JSON as strings, whole numbers, booleans and string lists, and stops at
 * the first one that does not fit. The required and optional readers first fetch the member, then
 * hand it with its key to the reader of its kind. Failures go through fail(), which throws;
 * nested() extends the path as the exception travels outward, and run() turns it into a value.
 * Outside run() the exception would reach the caller.
 */
#include "Kestrova/Core/Models/JSONDecoding.h"

#include <cmath>
#include <limits>

std::string DecodingError::description() const {
    const char* kindText = "data corrupted";
    switch (kind) {
    case Kind::typeMismatch: kindText = "type mismatch"; break;
    case Kind::valueNotFound: kindText = "value not found"; break;
    case Kind::keyNotFound: kindText = "key not found"; break;
    case Kind::dataCorrupted: break;
    }
    // A number under "name" where text is expected gives "type mismatch at name: expected a
    // string, found number".
    std::string text = kindText;
    if (!codingPath.empty()) text += " at " + codingPath;
    if (!debugDescription.empty()) text += ": " + debugDescription;
    return text;
}

namespace decoding {

void fail(DecodingError::Kind kind, std::string_view key, std::string description) {
    // The key alone becomes the coding path here; the outer levels are put in front by nested().
    throw DecodingFailure(DecodingError{kind, std::string(key), std::move(description)});
}

namespace {
[[noreturn]] void mismatch(std::string_view key, const char* expected, const nlohmann::json& found) {
    fail(DecodingError::Kind::typeMismatch, key, std::string("expected ") + expected + ", found " + found.type_name());
}
}  // namespace

const nlohmann::json& requireObject(const nlohmann::json& value, std::string_view what) {
    if (!value.is_object()) mismatch(what, "an object", value);
    return value;
}

const nlohmann::json* member(const nlohmann::json& object, std::string_view key) {
    // find() gives end() for a value that is not an object, so such a value reads as a missing
    // member. Call requireObject() first where that has to fail. The returned pointer refers into
    // `object` and lasts no longer than it.
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

const nlohmann::json& requiredMember(const nlohmann::json& object, std::string_view key) {
    auto found = object.find(key);
    if (found == object.end()) fail(DecodingError::Kind::keyNotFound, key, "no value for the key");
    if (found->is_null()) fail(DecodingError::Kind::valueNotFound, key, "null where a value is required");
    return *found;
}

std::optional<std::int64_t> integralValue(const nlohmann::json& value) {
    // is_number_integer() holds for signed and unsigned storage alike. The unsigned kind needs its
    // own test because 9223372036854775808 fits in it but not in the signed result.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto unsignedValue = value.get<std::uint64_t>();
            if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(unsignedValue);
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        // 3.0 gives 3, while 3.5 and 1e19 give nothing. The range test has to come before the
        // cast, which is undefined for a double outside the target's range.
        double number = value.get<double>();
        // 2^63 is the first double past the signed range; anything below it that is whole fits.
        if (std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0) {
            return static_cast<std::int64_t>(number);
        }
    }
    return std::nullopt;
}

std::string string(const nlohmann::json& value, std::string_view key) {
    if (!value.is_string()) mismatch(key, "a string", value);
    return value.get_ref<const std::string&>();
}

std::int64_t int64(const nlohmann::json& value, std::string_view key) {
    auto number = integralValue(value);
    // Text holding digits, such as "12", is not converted and fails here too.
    if (!number) mismatch(key, "a whole number within 64 bits", value);
    return *number;
}

bool boolean(const nlohmann::json& value, std::string_view key) {
    if (!value.is_boolean()) mismatch(key, "a boolean", value);
    return value.get<bool>();
}

std::vector<std::string> stringList(const nlohmann::json& value, std::string_view key) {
    if (!value.is_array()) mismatch(key, "an array", value);
    std::vector<std::string> list;
    list.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        const auto& element = value[index];
        if (!element.is_string()) {
            // A number as the third element of "tags" is reported at "tags[2]". fail() copies the
            // key, so the temporary string need not outlive this statement.
            mismatch(std::string(key) + "[" + std::to_string(index) + "]", "a string", element);
        }
        list.push_back(element.get_ref<const std::string&>());
    }
    return list;
}

std::string requiredString(const nlohmann::json& object, std::string_view key) {
    return string(requiredMember(object, key), key);
}

std::optional<std::string> optionalString(const nlohmann::json& object, std::string_view key) {
    const auto* value = member(object, key);
    if (!value) return std::nullopt;
    return string(*value, key);
}

std::int64_t requiredInt64(const nlohmann::json& object, std::string_view key) {
    return int64(requiredMember(object, key), key);
}

std::optional<std::int64_t> optionalInt64(const nlohmann::json& object, std::string_view key) {
    const auto* value = member(object, key);
    if (!value) return std::nullopt;
    return int64(*value, key);
}

bool requiredBool(const nlohmann::json& object, std::string_view key) {
    return boolean(requiredMember(object, key), key);
}

std::optional<bool> optionalBool(const nlohmann::json& object, std::string_view key) {
    const auto* value = member(object, key);
    if (!value) return std::nullopt;
    return boolean(*value, key);
}

}  // namespace decoding
