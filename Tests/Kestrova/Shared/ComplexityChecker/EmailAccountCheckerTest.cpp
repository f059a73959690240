/*
 * Checks which rules an e-mail address breaks and in what order they are reported. Each test
 * creates one checker and reuses it: valid judges an address, and failedRules then gives the rules
 * broken by that latest call. The first table covers edge cases of form and domain, the second
 * very long texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Kestrova/Shared/ComplexityChecker/EmailAccountChecker.h"

namespace {

using RuleIds = EmailAccountChecker::RuleIds;

// The expected rules must be in the order the checker reports them, since the lists are compared
// element by element. An empty list means the address passes.
struct Case {
    std::string address;
    std::vector<RuleIds> failed;
};

// What a well-formed address at an unsupported provider breaks: both domain rules and nothing
// else.
const std::vector<RuleIds> unsupported{RuleIds::validDomainsPartial, RuleIds::validDomains};

}  // namespace

TEST(EmailAccountChecker, FailsTheRulesEachAddressBreaksInTableOrder) {
    // The creation result is a variant. If it held the other alternative, std::get would throw and
    // the test would fail here.
    auto checker = std::get<std::shared_ptr<EmailAccountChecker>>(EmailAccountChecker::create());
    // The local part may have 2 to 64 characters: "jo" passes and "j" fails, 64 pass and 65 fail.
    // The partial domain rule accepts the start of a supported domain, so gmail.co breaks
    // validDomains alone. Its top-level part needs two letters, so gmail.c breaks the address rule
    // as well.
    const std::vector<Case> cases{
        {"jane.doe@gmail.com", {}},
        {"jane.doe@outlook.com", {}},
        {"jane_doe+1@hotmail.com", {}},
        {"jane.doe@GMail.COM", {}},
        {"jane..doe@gmail.com", {RuleIds::invalidFormat}},
        {"jane.@gmail.com", {RuleIds::invalidFormat}},
        {"jane@.gmail.com", {RuleIds::invalidFormat, RuleIds::validDomainsPartial, RuleIds::validDomains}},
        {".jane@gmail.com", {RuleIds::invalidFormat}},
        {"@jane@gmail.com", {RuleIds::invalidFormat}},
        {"j@gmail.com", {RuleIds::invalidFormat}},
        {"jo@gmail.com", {}},
        {std::string(64, 'j') + "@gmail.com", {}},
        {std::string(65, 'j') + "@gmail.com", {RuleIds::invalidFormat}},
        {"jane.doe@example.com", unsupported},
        {"jane.doe@gmail.co", {RuleIds::validDomains}},
        {"jane.doe@outlook.co", {RuleIds::validDomains}},
        {"jane.doe@gmail.c", {RuleIds::validEmailAddress, RuleIds::validDomainsPartial, RuleIds::validDomains}},
        {"jane.doe@gmailxcom", {RuleIds::validEmailAddress, RuleIds::validDomainsPartial, RuleIds::validDomains}},
        {"jane.doe@gmail.com.evil.org", unsupported},
        {"jane.doe@gmail.com\n", unsupported},
        // The address rule is searched: a stray sign in the local part leaves a valid tail.
        {"ja&ne@gmail.com", {}},
        {"jane", {RuleIds::validEmailAddress, RuleIds::validDomainsPartial, RuleIds::validDomains}},
        {"", {RuleIds::validEmailAddress, RuleIds::validDomainsPartial, RuleIds::validDomains}},
    };
    for (const auto& c : cases) {
        checker->valid(c.address);
        std::vector<RuleIds> failed;
        for (const auto& rule : checker->failedRules()) failed.push_back(static_cast<RuleIds>(rule->ruleId));
        EXPECT_EQ(failed, c.failed) << c.address;
    }
}

TEST(EmailAccountChecker, JudgesPastedTextsOfTensOfKilobytes) {
    auto checker = std::get<std::shared_ptr<EmailAccountChecker>>(EmailAccountChecker::create());
    // Far beyond the limit of 64, so invalidFormat is expected whenever this is the local part.
    // Adding ".com" to the second half satisfies the address rule but not the domain rules.
    const std::string half(32 * 1024, 'a');
    const std::vector<Case> cases{
        {half + "@" + half, {RuleIds::validEmailAddress, RuleIds::invalidFormat, RuleIds::validDomainsPartial,
                             RuleIds::validDomains}},
        {half + "@" + half + ".com", {RuleIds::invalidFormat, RuleIds::validDomainsPartial, RuleIds::validDomains}},
        {half + "..jo@gmail.com", {RuleIds::invalidFormat}},
        {std::string(64 * 1024, '@'), {RuleIds::validEmailAddress, RuleIds::invalidFormat,
                                       RuleIds::validDomainsPartial, RuleIds::validDomains}},
    };
    for (const auto& c : cases) {
        checker->valid(c.address);
        std::vector<RuleIds> failed;
        for (const auto& rule : checker->failedRules()) failed.push_back(static_cast<RuleIds>(rule->ruleId));
        // Only the first 40 characters are printed, or a failure would flood the log with the
        // whole text.
        EXPECT_EQ(failed, c.failed) << c.address.substr(0, 40);
    }
}
