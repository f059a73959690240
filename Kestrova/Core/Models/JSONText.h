#pragma once
// A service reply's JSON kept as the text that arrived, parsed into a JSON value only when someone asks for one.
// An accounts reply runs to megabytes, and building the whole value costs several times what reading the records
// straight from the text does; readers that know their record read the text (see AccountDiscoveryResponseModel),
// everyone else asks for `json()` and sees exactly what parsing the text gives.
//
// Text is only ever kept after it has been checked to be one JSON value, by rules no looser than the JSON
// library's: where the check is unsure, the library parses the text and the value is kept instead. Copies share
// the text. The lazily parsed value is not guarded: one value is used on one thread at a time.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API JSONText final {
public:
    // The body as one JSON value (fragments allowed), or nothing when it is not JSON.
    static std::optional<JSONText> parse(std::string text);

    // A value that is already parsed; it has no text.
    JSONText(nlohmann::json json);

    // The value; parsed from the text at the first call.
    const nlohmann::json& json() const;
    // The checked text of the value, while it has one.
    std::optional<std::string_view> text() const;

    bool isObject() const;
    // The member's value when this is an object that has the key (the last one when the key repeats, as the
    // parsed value has it).
    std::optional<JSONText> member(std::string_view key) const;

    // The text with the value of every member whose key names a secret replaced by "<hidden>"; for a log line.
    std::string redactedText(bool (*isSecretKey)(std::string_view key)) const;
    // The value redacted the same way, from its text or from the parsed value, cut to about `maximumLength`
    // bytes (see jsontext::cutForLog). Any depth of nesting is fine.
    std::string logText(bool (*isSecretKey)(std::string_view key), std::size_t maximumLength) const;

private:
    JSONText(std::shared_ptr<const std::string> source, std::size_t offset, std::size_t length);

    std::shared_ptr<const std::string> source_;
    std::size_t offset_ = 0;
    std::size_t length_ = 0;
    mutable std::shared_ptr<const nlohmann::json> json_;
};

// Reading checked JSON text. The functions that take checked text assume it was checked and never read past
// its end; they are not for unchecked input.
namespace jsontext {

// True only when the text is certainly one JSON value with nothing but white space around it that the JSON
// library parses without error; false when it is not, and when this check cannot tell (an exponent, very deep
// nesting, a byte-order mark ...).
KESTROVA_APP_CORE_API bool isCertainlyValid(std::string_view text);

// Past any white space from `at`.
KESTROVA_APP_CORE_API std::size_t skipWhitespace(std::string_view text, std::size_t at);
// Past the value that starts at `at` (checked text).
KESTROVA_APP_CORE_API std::size_t skipValue(std::string_view text, std::size_t at);
// The string that starts at `at` (checked text) with its escapes undone, and the position after it. `scratch`
// holds the decoded text when the string has escapes; otherwise the answer points into `text`.
KESTROVA_APP_CORE_API std::string_view readString(std::string_view text, std::size_t& at, std::string& scratch);

// A value as compact JSON text for a log line, written without recursion (a reply may nest thousands of
// levels): the value of every member whose key names a secret is "<hidden>", text that is not UTF-8 is
// replaced, and writing stops soon after `maximumLength` bytes; the line is then cut as cutForLog cuts it.
KESTROVA_APP_CORE_API std::string redactedLogText(const nlohmann::json& value,
                                                  bool (*isSecretKey)(std::string_view key), std::size_t maximumLength);
// The text when it is at most `maximumLength` bytes; otherwise its first `maximumLength` bytes (never half a
// UTF-8 character) and a note that it was cut.
KESTROVA_APP_CORE_API std::string cutForLog(std::string text, std::size_t maximumLength);

}  // namespace jsontext
