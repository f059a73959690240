#include "Kestrova/Core/ComplexityChecker/PasswordComplexityChecker.h"

#include "Kestrova/Core/KestrovaManager.h"

#include <string>
#include <string_view>
#include <utility>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

namespace {

using RuleIds = PasswordComplexityChecker::RuleIds;

const std::string firstLastEtcTag = "FIRST-LAST-ETC-TAG";

std::shared_ptr<ComplexityCheckerRule> rule(RuleIds id, const std::string& key, const std::string& comment,
                                            std::string pattern, bool negate = false) {
    return ComplexityCheckerRule::create(static_cast<int>(id), localizedString(key, comment), std::move(pattern),
                                         negate);
}

// Three of the four classes, read from the start: each alternative is a set of look-aheads that must all hold.
std::string threeOfFourPattern() {
    const std::string digit = "(?=.*\\d)";
    // Exactly these 28 signs count as symbols; space, '"', '&', '<' and '>' do not.
    const std::string symbol = "(?=.*[#\\$%'\\^,\\(\\)\\*\\+\\.:\\|=\\?@/\\]\\[_`\\{\\}\\\\!;\\-~])";
    const std::string upper = "(?=.*[A-Z])";
    const std::string lower = "(?=.*[a-z])";
    // ".+" for ".{1,}": the same texts, but the engine runs ".+" as one tight loop where it runs the counted
    // form saving its place at every character, four times slower on a long text.
    return "^(" + lower + digit + symbol + "|" + upper + digit + symbol + "|" + upper + lower + symbol + "|" + upper +
           lower + digit + "|" + upper + lower + digit + symbol + ").+$";
}

// Every ascending run of three: "abc" to "xyz", "ABC" to "XYZ", "012" to "789"; runs never wrap. The engine tries
// the 56 alternatives one by one at every position of the text. The look-ahead in front lets through only three
// characters of one kind that could form a run, so it changes no verdict and makes the search some eight times
// faster on a long text.
std::string sequencePattern() {
    auto runs = [](char first, char last) {
        std::string list;
        for (char c = first; c + 2 <= last; ++c) {
            if (!list.empty()) list += '|';
            list += {c, static_cast<char>(c + 1), static_cast<char>(c + 2)};
        }
        return list;
    };
    return "(?=[a-x][b-y][c-z]|[A-X][B-Y][C-Z]|[0-7][1-8][2-9])(" + runs('a', 'z') + "|" + runs('A', 'Z') + "|" +
           runs('0', '9') + ")";
}

// Whether the text holds an ascending run of three of one kind (a-z, A-Z, 0-9): exactly the texts the sequence
// pattern matches. Runs are of ASCII characters, which UTF-8 writes as bytes of their own, so the bytes tell.
bool holdsAscendingRun(std::string_view text) {
    auto kind = [](char c) {
        if (c >= 'a' && c <= 'z') return 1;
        if (c >= 'A' && c <= 'Z') return 2;
        if (c >= '0' && c <= '9') return 3;
        return 0;
    };
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const int first = kind(text[i]);
        if (first != 0 && text[i + 1] == text[i] + 1 && text[i + 2] == text[i] + 2 && kind(text[i + 2]) == first)
            return true;
    }
    return false;
}

// Whether the repeat pattern "(.)\1{2}" could match: an ASCII text without three equal bytes in a row cannot.
// Any other text is left to the search, which reads it as the engine decodes it.
bool mayHoldThreeAlike(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) return true;
        if (i + 2 < text.size() && text[i + 1] == text[i] && text[i + 2] == text[i]) return true;
    }
    return false;
}

// The user's own words as literal alternatives. An empty value is left out: as an alternative it would match
// every password and make the rule impossible to meet.
std::optional<std::string> userDataPattern(const PasswordComplexityChecker::SignUpData& data) {
    if (!data.firstName || !data.lastName || !data.userName || !data.email) return std::nullopt;
    const std::string emailName = data.email->substr(0, data.email->find('@'));
    std::string alternatives;
    for (const std::string* value : {&*data.firstName, &*data.lastName, &*data.userName, &emailName}) {
        if (value->empty()) continue;
        if (!alternatives.empty()) alternatives += '|';
        alternatives += platform::Regex::escapedPattern(*value);
    }
    if (alternatives.empty()) return std::nullopt;
    return "(" + alternatives + ")";
}

}  // namespace

std::optional<PasswordComplexityChecker::RuleIds> PasswordComplexityChecker::ruleIdsFromRawValue(int rawValue) {
    for (auto id : {RuleIds::mustBeginWithLetter, RuleIds::mustContain3of4, RuleIds::noSequences, RuleIds::noDups,
                    RuleIds::lengthCheck, RuleIds::noUserData}) {
        if (static_cast<int>(id) == rawValue) return id;
    }
    return std::nullopt;
}

std::string displayName(PasswordComplexityChecker::RuleIds ruleId) {
    switch (ruleId) {
    case RuleIds::mustBeginWithLetter: return ".mustBeginWithLetter";
    case RuleIds::mustContain3of4: return ".mustContain3of4";
    case RuleIds::noSequences: return ".noSequences";
    case RuleIds::noDups: return ".noDups";
    case RuleIds::lengthCheck: return ".lengthCheck";
    case RuleIds::noUserData: return ".noUserData";
    }
    return {};
}

std::optional<PasswordComplexityChecker::SignUpData> PasswordComplexityChecker::sessionSignUpData() {
    const auto& record = KestrovaManager::registrationWSModel();
    if (!record) return std::nullopt;
    return SignUpData{record->firstName, record->lastName, record->userName, record->email};
}

std::variant<std::shared_ptr<PasswordComplexityChecker>, platform::Error> PasswordComplexityChecker::create() {
    return create(sessionSignUpData());
}

std::variant<std::shared_ptr<PasswordComplexityChecker>, platform::Error> PasswordComplexityChecker::create(
    const std::optional<SignUpData>& registration) {
    auto sequences = rule(RuleIds::noSequences, "QK_Password_Complexity_Checker_NoSequences",
                          "Do not use more than 2 consecutive characters (e.g., 123, abc)", sequencePattern(), true);
    sequences->mayMatch = holdsAscendingRun;
    auto repeats = rule(RuleIds::noDups, "QK_Password_Complexity_Checker_NoDups",
                        "Do not use more than 2 identical characters in a row (e.g., 111, aaa)", "(.)\\1{2}", true);
    repeats->mayMatch = mayHoldThreeAlike;
    Rules rules{
        rule(RuleIds::lengthCheck, "QK_Password_Complexity_Checker_LengthCheck", "Use between 8\u201332 characters",
             "^.{8,32}$"),
        rule(RuleIds::mustBeginWithLetter, "QK_Password_Complexity_Checker_MustBeginWithLetter", "Start with a letter",
             "^[A-Za-z]"),
        rule(RuleIds::mustContain3of4, "QK_Password_Complexity_Checker_MustContain3of4", "Use a number or symbol",
             threeOfFourPattern()),
        sequences,
        repeats,
    };
    if (registration) {
        if (auto pattern = userDataPattern(*registration)) {
            rules.push_back(ComplexityCheckerRule::create(
                static_cast<int>(RuleIds::noUserData),
                localizedString("QK_Password_Complexity_Checker_Obivious",
                                "Do not use your name, username or the first part of your email address"),
                *pattern, true, true, firstLastEtcTag));
        }
    }
    return makeWithRules<PasswordComplexityChecker>(std::move(rules));
}
