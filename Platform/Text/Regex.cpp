#include "Platform/Text/Regex.h"

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

namespace platform {

struct Regex::Compiled {
    std::string pattern;
    Options options;
    std::unique_ptr<icu::RegexPattern> compiled;
};

namespace {

icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// A matcher of its own for each call: RegexPattern may be shared between
// threads, a matcher may not. Null when ICU cannot make one (out of memory).
std::unique_ptr<icu::RegexMatcher> makeMatcher(const icu::RegexPattern& pattern, const icu::UnicodeString& input) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
    if (U_FAILURE(status)) return nullptr;
    matcher->setTimeLimit(Regex::matchTimeLimitSteps, status);
    matcher->setStackLimit(Regex::matchStackLimitBytes, status);
    return U_SUCCESS(status) ? std::move(matcher) : nullptr;
}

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
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(toUnicode(pattern), flags, where, status));
    if (U_FAILURE(status) || !compiled) {
        Error error;
        error.domain = RegexErrorDomain;
        error.code = RegexErrorCode;
        error.localizedDescription = "The regular expression \"" + std::string(pattern) + "\" is invalid (" +
                                     u_errorName(status) + " at offset " + std::to_string(where.offset) + ").";
        error.userInfo = {{"pattern", std::string(pattern)}, {"icuError", u_errorName(status)}, {"offset", where.offset}};
        return error;
    }
    return Regex(std::make_shared<const Compiled>(Compiled{std::string(pattern), options, std::move(compiled)}));
}

std::optional<Regex::Match> Regex::firstMatch(std::string_view text) const { return search(text).match; }

Regex::Search Regex::search(std::string_view text) const {
    const auto input = toUnicode(text);
    auto matcher = makeMatcher(*compiled_->compiled, input);
    if (!matcher) return {std::nullopt, true};
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(status);
    if (U_FAILURE(status)) return {std::nullopt, true};
    if (!found) return {};
    Match match;
    const int32_t groups = matcher->groupCount();
    match.ranges.reserve(static_cast<std::size_t>(groups) + 1);
    for (int32_t group = 0; group <= groups; ++group) match.ranges.push_back(rangeOfGroup(*matcher, group));
    return {std::move(match), false};
}

std::size_t Regex::numberOfMatches(std::string_view text) const {
    const auto input = toUnicode(text);
    auto matcher = makeMatcher(*compiled_->compiled, input);
    if (!matcher) return 0;
    std::size_t count = 0;
    UErrorCode status = U_ZERO_ERROR;
    while (matcher->find(status) && U_SUCCESS(status)) ++count;
    return count;
}

bool Regex::matchesWhole(std::string_view text) const {
    const auto input = toUnicode(text);
    auto matcher = makeMatcher(*compiled_->compiled, input);
    if (!matcher) return false;
    UErrorCode status = U_ZERO_ERROR;
    return matcher->matches(status) && U_SUCCESS(status);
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
