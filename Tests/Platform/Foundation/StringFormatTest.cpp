/*
 * Pins down how platform::format fills %@, integer and numbered specifiers from typed arguments.
 * Tables of cases go through the form that takes a list, and the last test covers the variadic
 * form. Arguments carry their own types, so a specifier that doesn't match its argument, or has
 * none, gives a defined text where printf would have undefined behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/Foundation/StringFormat.h"

using platform::FormatArgument;

namespace {
struct FormatCase {
    // Used only to label the row in a failure message.
    const char* name;
    std::string format;
    std::vector<FormatArgument> arguments;
    std::string expected;
};
}  // namespace

TEST(StringFormat, FillsSpecifiersFromTypedArguments) {
    // Numbered specifiers don't move the counter of the unnumbered ones: with x and y, "%2$@ %@
    // %@" gives y, then x, then y. Inserted text is not scanned again for specifiers.
    const std::vector<FormatCase> cases = {
        {"text", "Hi %@", {"Ada"}, "Hi Ada"},
        {"integers", "%d of %i, %ld and %lld, %u %lu", {1, 2, -3, 4, 5u, std::size_t{6}}, "1 of 2, -3 and 4, 5 6"},
        {"sixty-four bits kept", "%d", {std::int64_t{9'000'000'000}}, "9000000000"},
        {"largest unsigned", "%lu", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"positional reorder", "%2$@ before %1$@", {"one", "two"}, "two before one"},
        {"positional reused", "%1$@-%1$@ %2$d", {"a", 7}, "a-a 7"},
        {"unnumbered count apart from numbered", "%2$@ %@ %@", {"x", "y"}, "y x y"},
        {"percent", "100%% of %d%%", {5}, "100% of 5%"},
        {"percent without arguments", "50%%", {}, "50%"},
        {"utf-8 passes through", "Grüße, %@ – 🙂", {"Zoë 日本"}, "Grüße, Zoë 日本 – 🙂"},
        {"no placeholders", "plain text", {"ignored"}, "plain text"},
        {"base URL with endpoint", "https://host.test/v1/%@", {"EmailAccounts"}, "https://host.test/v1/EmailAccounts"},
        {"argument holding specifiers is not a format", "%@", {"%d %@ %n"}, "%d %@ %n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::format(c.format, c.arguments), c.expected) << c.name;
    }
}

TEST(StringFormat, MissingExtraAndMismatchedArgumentsNeverFail) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Text read as an integer gives its leading number, or 0 if it has none. Values that are too
    // large stop at 9223372036854775807, the 64-bit maximum, and NaN gives 0. A negative argument
    // keeps its sign under %u.
    const std::vector<FormatCase> cases = {
        {"missing gives empty text", "Hi %@!", {}, "Hi !"},
        {"second missing", "%@ and %@", {"a"}, "a and "},
        {"positional past the end", "[%3$@]", {"a", "b"}, "[]"},
        {"huge position", "[%99999999999999999999$@]", {"a"}, "[]"},
        {"extra ignored", "%@", {"a", "b", 3}, "a"},
        {"integer as text", "%@ items", {42}, "42 items"},
        {"double as text", "%@/%@/%@", {1.5, 2.0, -0.25}, "1.5/2/-0.25"},
        {"text as integer", "%d|%d|%d", {"12abc", " -7", "abc"}, "12|-7|0"},
        {"text beyond range as integer", "%d", {"99999999999999999999"}, "9223372036854775807"},
        {"double as integer cut toward zero", "%d %d", {2.9, -2.9}, "2 -2"},
        {"nan and huge double as integer", "%d %d", {nan, 1e300}, "0 9223372036854775807"},
        {"unsigned never wraps", "%u %lu", {-1, -5}, "-1 -5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::format(c.format, c.arguments), c.expected) << c.name;
    }
}

TEST(StringFormat, UnknownSpecifiersAndOutsideFormatsStayLiteral) {
    // An unknown specifier is copied as it stands and uses up no argument, so in "%s%n%x%p %@" the
    // first argument is still there for %@. A width makes %2d one of these, which keeps the
    // percent-encoded address whole.
    const std::vector<FormatCase> cases = {
        {"printf attack", "%s%s%n%x", {}, "%s%s%n%x"},
        {"printf attack with arguments", "%s%n%x%p %@", {"a"}, "%s%n%x%p a"},
        {"percent-encoded address", "https://a.test/q?x=%3D%2d%@", {"E"}, "https://a.test/q?x=%3D%2dE"},
        {"widths and precisions not filled", "%5d %.2f %-3@", {1, 2.0, "x"}, "%5d %.2f %-3@"},
        {"position zero", "%0$@", {"a"}, "%0$@"},
        {"too many length modifiers", "%llld", {1}, "%llld"},
        {"long object", "%l@", {"a"}, "%l@"},
        {"trailing percent", "100%", {}, "100%"},
        {"dangling position", "%1$", {"a"}, "%1$"},
        {"lone percent before text", "% d", {1}, "% d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::format(c.format, c.arguments), c.expected) << c.name;
    }
}

TEST(StringFormat, VariadicFormTypesItsArguments) {
    std::string name = "Ada";
    EXPECT_EQ(platform::format("%@ has %d of %lu, %@", name, 3, std::size_t{4}, 0.5), "Ada has 3 of 4, 0.5");
    // The missing argument adds nothing between the two escaped percent signs.
    EXPECT_EQ(platform::format("%%%@%%"), "%%");
    // A null C string counts as empty text.
    const char* missing = nullptr;
    EXPECT_EQ(platform::format("[%@]", missing), "[]");
}
