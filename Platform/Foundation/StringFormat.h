#pragma once
// The formatter for the string table's printf-style texts ("Hi %@", "%d accounts", "%2$@ and %1$@"). Formats come
// from the string table and from service settings, so they are treated as outside input: the formatter only ever
// reads the typed arguments it is given, never a C varargs list, and a bad format cannot make it read memory.
// It is not a general printf: no widths, precisions, flags or locale.
//
// What it understands:
// - "%%" gives "%", also when there are no arguments.
// - "%@" puts in any argument as text (integers in decimal, doubles in their shortest form with a "." point).
// - "%d", "%i", "%u" with the length modifiers "l" and "ll" put in an integer. The value is shown as it is:
//   an unsigned specifier never wraps a negative number, and no value is cut to 32 bits. A double is cut
//   toward zero (clamped, NaN gives 0); a text gives its leading decimal integer, or 0.
// - Positional forms "%1$@", "%2$d": numbered from 1. Unnumbered specifiers take the arguments in order,
//   counting only unnumbered specifiers.
// - A specifier whose argument is missing gives the empty text; arguments no specifier uses are ignored.
// - Anything else after a "%" ("%s", "%n", "%x", "%3D", "%0$@", a "%" at the end) is copied as it stands.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/Core/Export.h"

namespace platform {

// One typed argument: text, a signed or unsigned integer, or a floating-point number.
struct PLATFORM_CORE_API FormatArgument {
    using Value = std::variant<std::string, std::int64_t, std::uint64_t, double>;

    FormatArgument(std::string text) : value(std::move(text)) {}
    FormatArgument(std::string_view text) : value(std::string(text)) {}
    FormatArgument(const char* text) : value(std::string(text ? text : "")) {}
    template <std::signed_integral T>
    FormatArgument(T number) : value(static_cast<std::int64_t>(number)) {}
    template <std::unsigned_integral T>
    FormatArgument(T number) : value(static_cast<std::uint64_t>(number)) {}
    template <std::floating_point T>
    FormatArgument(T number) : value(static_cast<double>(number)) {}

    Value value;
    bool operator==(const FormatArgument&) const = default;
};

PLATFORM_CORE_API std::string format(const std::string& format, const std::vector<FormatArgument>& arguments);

template <typename... Arguments>
requires(std::constructible_from<FormatArgument, Arguments>&&...) std::string
    format(const std::string& text, Arguments&&... arguments) {
    return format(text, std::vector<FormatArgument>{FormatArgument(std::forward<Arguments>(arguments))...});
}

}  // namespace platform
