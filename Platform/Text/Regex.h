#pragma once
// A compiled regular expression in ICU syntax, the engine and syntax of the
// phone platform's regular expressions and of its "SELF MATCHES" predicates.
// Positions are UTF-16 code units of the searched text (ill-formed UTF-8 reads
// as U+FFFD, as everywhere in platform::text).
//
// A Regex is an immutable value: copies share one compiled pattern, and every
// operation may run on any thread at the same time as others, because each
// call matches with a matcher of its own.
//
// Every operation is bounded: one call may spend about `matchTimeLimitSteps`
// steps of the engine (a step is some ten thousand backtracking moves; the
// whole budget is a fifth of a second or so on a desktop processor) over all
// the searches it makes, and `matchStackLimitBytes` of backtracking memory.
// A search that exceeds either ends as "no match". The engine keeps its
// backtracking stack on the heap, so long or adversarial input cannot exhaust
// the thread's stack. Running out is not an error the caller sees: a text that
// defeats the engine simply does not match.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"
#include "Platform/Text/Text.h"

namespace platform {

// The error domain of patterns that do not compile; the code is ICU's.
inline constexpr const char* RegexErrorDomain = "NSCocoaErrorDomain";
inline constexpr int RegexErrorCode = 2048;

struct PLATFORM_CORE_API RegexOptions {
    bool caseInsensitive = false;
    // "^" and "$" also match at line starts and ends.
    bool anchorsMatchLines = false;
    // "." also matches line terminators.
    bool dotMatchesLineSeparators = false;
    bool operator==(const RegexOptions&) const = default;
};

class PLATFORM_CORE_API Regex final {
public:
    using Options = RegexOptions;

    struct Match {
        // ranges[0] is the whole match, ranges[i] capture group i; a group that
        // took no part in the match has a range that was not found.
        std::vector<text::Range> ranges;
        text::Range range() const { return ranges.front(); }
        bool operator==(const Match&) const = default;
    };

    static constexpr int32_t matchTimeLimitSteps = 1000;
    static constexpr int32_t matchStackLimitBytes = 8 * 1024 * 1024;

    // The compiled pattern, or an error (domain RegexErrorDomain) whose
    // description names the fault and its place in the pattern.
    static std::variant<Regex, Error> create(std::string_view pattern, Options options = {});

    // The outcome of a search that says whether the engine gave up (out of
    // time or backtracking memory) rather than finding nothing: callers whose
    // safe answer for a prohibition is "found" need to tell the two apart.
    struct Search {
        std::optional<Match> match;
        bool gaveUp = false;
    };

    // The first match anywhere in the text.
    std::optional<Match> firstMatch(std::string_view text) const;
    Search search(std::string_view text) const;
    // How many non-overlapping matches the text holds, searched from its start
    // to its end; an empty match counts too. Running out of time or memory ends
    // the count with the matches found so far.
    std::size_t numberOfMatches(std::string_view text) const;
    // True only when the pattern matches the entire text.
    bool matchesWhole(std::string_view text) const;

    const std::string& pattern() const;
    Options options() const;

    // The pattern that matches `literal` exactly, each metacharacter escaped.
    static std::string escapedPattern(std::string_view literal);

    // The "SELF MATCHES pattern" predicate: does the pattern (no options) match
    // the whole text? A pattern that does not compile matches nothing.
    static bool textMatchesPattern(std::string_view text, std::string_view pattern);

    struct Compiled;

private:
    explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace platform
