/*
 * Fills printf-style texts from typed arguments in one pass over the format. Each "%" is parsed
 * ahead without consuming anything, and only a form the loop knows is replaced; otherwise the "%"
 * is copied and scanning goes on with the next character. Integer specifiers go through asInteger
 * and "%@" through asText, which look at the kind the argument really holds, so the format never
 * decides how memory is read.
 */
#include "Platform/Foundation/StringFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string decimal(std::int64_t number) { return std::to_string(number); }
std::string decimal(std::uint64_t number) { return std::to_string(number); }

std::string shortestText(double number) {
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number < 0 ? "-inf" : "inf";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

// The leading decimal integer of a text, as the phone platform's integer value of a string reads it.
std::int64_t leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    // from_chars takes a minus sign but no plus, so the plus is skipped by hand.
    if (i < text.size() && text[i] == '+') ++i;
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), number);
    // Too many digits clamp to the limit on the side of the sign.
    if (error == std::errc::result_out_of_range) {
        return text[i] == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return error == std::errc() ? number : 0;
}

std::string asText(const FormatArgument& argument) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<T, double>) {
                return shortestText(value);
            } else {
                return decimal(value);
            }
        },
        argument.value);
}

std::string asInteger(const FormatArgument& argument) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return decimal(leadingInteger(value));
            } else if constexpr (std::is_same_v<T, double>) {
                if (std::isnan(value)) return "0";
                // 2^63 is exact in a double; anything at or beyond it does not fit.
                constexpr double limit = 9223372036854775808.0;
                // Casting a value outside the range is undefined, so both ends are clamped first.
                // The lower test is strict because -2^63 itself fits.
                if (value >= limit) return decimal(std::numeric_limits<std::int64_t>::max());
                if (value < -limit) return decimal(std::numeric_limits<std::int64_t>::min());
                return decimal(static_cast<std::int64_t>(std::trunc(value)));
            } else {
                return decimal(value);
            }
        },
        argument.value);
}

}  // namespace

std::string format(const std::string& format, const std::vector<FormatArgument>& arguments) {
    std::string result;
    result.reserve(format.size());
    std::size_t nextArgument = 0;
    const std::size_t length = format.size();
    std::size_t i = 0;
    while (i < length) {
        if (format[i] != '%') {
            result += format[i++];
            continue;
        }
        std::size_t j = i + 1;
        if (j < length && format[j] == '%') {
            result += '%';
            i = j + 1;
            continue;
        }

        std::optional<std::size_t> position;
        std::size_t k = j;
        std::size_t number = 0;
        // Digits count as a position only if "$" follows. Otherwise j stays on the first digit,
        // which is no conversion, so "%3D" is copied.
        while (k < length && isDigit(format[k])) {
            // Saturates well below overflow; any such position is simply past the last argument.
            if (number < 1'000'000) number = number * 10 + static_cast<std::size_t>(format[k] - '0');
            ++k;
        }
        bool valid = true;
        if (k > j && k < length && format[k] == '$') {
            valid = number > 0;
            // For "%0$@" this wraps around, but valid is false then and the position is not used.
            position = number - 1;
            j = k + 1;
        }
        int longs = 0;
        // A third "l" is left as the conversion character and makes the form unknown.
        while (j < length && format[j] == 'l' && longs < 2) {
            ++longs;
            ++j;
        }
        char conversion = j < length ? format[j] : '\0';
        bool isObject = conversion == '@' && longs == 0;
        bool isInteger = conversion == 'd' || conversion == 'i' || conversion == 'u';
        if (!valid || !(isObject || isInteger)) {
            // Not a specifier we fill: the "%" and what follows stay as written.
            result += '%';
            ++i;
            continue;
        }

        // Only an unnumbered specifier advances nextArgument: "%2$@ %@" with "a" and "b" gives "b
        // a".
        std::size_t index = position ? *position : nextArgument++;
        if (index < arguments.size()) {
            result += isObject ? asText(arguments[index]) : asInteger(arguments[index]);
        }
        i = j + 1;
    }
    return result;
}

}  // namespace platform
