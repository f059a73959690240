#pragma once
// The JSON coding helpers through which records become request bodies and reply bytes become records, and the
// distinct elements of a list. Records take part through their nlohmann::json to_json/from_json functions.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace detail {
// The JSON encoder refuses what JSON cannot carry; nlohmann would write NaN and infinities as null.
inline bool isEncodable(const nlohmann::json& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value)
            if (!isEncodable(element)) return false;
    }
    return true;
}
}  // namespace detail

// The value as a JSON tree (single values included); absent when it cannot be encoded (a non-finite number,
// text that is not UTF-8, a writer that throws).
template <typename T>
std::optional<nlohmann::json> toJSON(const T& value) {
    try {
        nlohmann::json tree = value;
        if (!detail::isEncodable(tree)) return std::nullopt;
        // Writing checks the text for UTF-8, as the encoder does.
        (void)tree.dump();
        return tree;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The value as pretty-printed JSON bytes. Throws nlohmann::json::exception (or std::domain_error for a
// non-finite number) when the value cannot be encoded.
template <typename T>
std::vector<std::uint8_t> encode(const T& value) {
    nlohmann::json tree = value;
    if (!detail::isEncodable(tree)) throw std::domain_error("a number JSON cannot carry");
    auto text = tree.dump(2);
    return {text.begin(), text.end()};
}

// A record of type T read from JSON bytes. Throws nlohmann::json::exception when the bytes are no JSON or the
// record's reader refuses them (a missing or mistyped required member).
template <typename T>
T decoded(const std::vector<std::uint8_t>& data) {
    return nlohmann::json::parse(data.begin(), data.end()).template get<T>();
}

// Every distinct element once, in no particular order.
template <typename T>
std::vector<T> unique(const std::vector<T>& elements) {
    std::unordered_set<T> distinct(elements.begin(), elements.end());
    return {distinct.begin(), distinct.end()};
}
