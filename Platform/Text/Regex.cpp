#include "Platform/Text/Regex.h"

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <mutex>
#include <vector>

namespace platform {

struct Regex::Compiled {
    std::string pattern;
    Options options;
    std::unique_ptr<icu::RegexPattern> compiled;
    // Matchers that earlier calls are done with. Making one allocates its
    // state and backtracking stack, which for a quick pattern costs as much
    // as the search; a call takes a spare and gives it back. A matcher serves
    // one call at a time: RegexPattern may be shared between threads, a
    // matcher may not.
    mutable std::mutex sparesLock;
    mutable std::vector<std::unique_ptr<icu::RegexMatcher>> spares;
};

namespace {

icu::UnicodeString toRegexUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Spares kept for a pattern: as many as calls on different threads at once, commonly.
constexpr std::size_t sparesKept = 4;

// A matcher over `input` for the length of one call, a spare if there is one:
// reset, its time limit and stack limit are those of a new one. Null when ICU
// cannot make one (out of memory).
class Lease {
public:
    Lease(const Regex::Compiled& owner, const icu::UnicodeString& input) : owner_(owner) {
        {
            std::lock_guard lock(owner_.sparesLock);
            if (!owner_.spares.empty()) {
                matcher_ = std::move(owner_.spares.back());
                owner_.spares.pop_back();
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        if (matcher_) {
            matcher_->reset(input);
            return;
        }
        matcher_.reset(owner_.compiled->matcher(input, status));
        if (U_FAILURE(status)) {
            matcher_.reset();
            return;
        }
        matcher_->setTimeLimit(Regex::matchTimeLimitSteps, status);
        matcher_->setStackLimit(Regex::matchStackLimitBytes, status);
        if (U_FAILURE(status)) matcher_.reset();
    }
    ~Lease() {
        // One that failed (out of time or backtracking memory) may keep the failure: it is not reused.
        if (!matcher_ || !reusable_) return;
        // A spare keeps no hold on the text of the call that is over.
        // Never destroyed: spares of static patterns may outlive it at exit.
        static const auto* nothing = new icu::UnicodeString();
        matcher_->reset(*nothing);
        std::lock_guard lock(owner_.sparesLock);
        if (owner_.spares.size() < sparesKept) owner_.spares.push_back(std::move(matcher_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    icu::RegexMatcher* get() const { return matcher_.get(); }
    // How the call went: only a matcher that never failed becomes a spare.
    void finished(UErrorCode status) { reusable_ = U_SUCCESS(status); }

private:
    const Regex::Compiled& owner_;
    std::unique_ptr<icu::RegexMatcher> matcher_;
    bool reusable_ = false;
};

text::Range rangeOfGroup(const icu::RegexMatcher& matcher, int32_t group) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = matcher.start(group, status);
    const int32_t end = matcher.end(group, status);
    if (U_FAILURE(status) || start < 0 || end < start) return {};
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

}  // namespace

std::variant<Regex, Error> Regex::create(std::string_view pattern, Options options) {
    uint32_t flags = 0;
    if (options.caseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options.anchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options.dotMatchesLineSeparators) flags |= UREGEX_DOTALL;

    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toRegexUnicode(pattern), flags, where, status));
    if (U_FAILURE(status) || !compiled) {
        Error error;
        error.domain = RegexErrorDomain;
        error.code = RegexErrorCode;
        error.localizedDescription = "The regular expression \"" + std::string(pattern) + "\" is invalid (" +
                                     u_errorName(status) + " at offset " + std::to_string(where.offset) + ").";
        error.userInfo = {
            {"pattern", std::string(pattern)}, {"icuError", u_errorName(status)}, {"offset", where.offset}};
        return error;
    }
    auto made = std::make_shared<Compiled>();
    made->pattern = std::string(pattern);
    made->options = options;
    made->compiled = std::move(compiled);
    return Regex(std::move(made));
}

std::optional<Regex::Match> Regex::firstMatch(std::string_view text) const { return search(text).match; }

Regex::Search Regex::search(std::string_view text) const {
    const auto input = toRegexUnicode(text);
    Lease lease(*compiled_, input);
    icu::RegexMatcher* matcher = lease.get();
    if (!matcher) return {std::nullopt, true};
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(status);
    lease.finished(status);
    if (U_FAILURE(status)) return {std::nullopt, true};
    if (!found) return {};
    Match match;
    const int32_t groups = matcher->groupCount();
    match.ranges.reserve(static_cast<std::size_t>(groups) + 1);
    for (int32_t group = 0; group <= groups; ++group) match.ranges.push_back(rangeOfGroup(*matcher, group));
    return {std::move(match), false};
}

std::size_t Regex::numberOfMatches(std::string_view text) const {
    const auto input = toRegexUnicode(text);
    Lease lease(*compiled_, input);
    icu::RegexMatcher* matcher = lease.get();
    if (!matcher) return 0;
    std::size_t count = 0;
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) ++count;
    lease.finished(status);
    return count;
}

bool Regex::matchesWhole(std::string_view text) const {
    const auto input = toRegexUnicode(text);
    Lease lease(*compiled_, input);
    icu::RegexMatcher* matcher = lease.get();
    if (!matcher) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool matches = matcher->matches(status);
    lease.finished(status);
    return matches && U_SUCCESS(status);
}

const std::string& Regex::pattern() const { return compiled_->pattern; }

Regex::Options Regex::options() const { return compiled_->options; }

std::string Regex::escapedPattern(std::string_view literal) {
    // A backslash before any other character than a letter or digit makes it
    // literal in ICU syntax, so escaping every metacharacter is enough; letters,
    // digits and all other characters already match themselves.
    constexpr std::string_view metacharacters = "\\^$.|?*+()[]{}/-";
    std::string escaped;
    escaped.reserve(literal.size());
    for (char c : literal) {
        if (metacharacters.find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

bool Regex::textMatchesPattern(std::string_view text, std::string_view pattern) {
    auto regex = create(pattern);
    if (auto* compiled = std::get_if<Regex>(&regex)) return compiled->matchesWhole(text);
    return false;
}

}  // namespace platform
