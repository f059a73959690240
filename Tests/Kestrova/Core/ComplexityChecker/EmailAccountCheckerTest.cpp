/*
 * Runs addresses through the email checker and compares the ids of the failed rules, including
 * their order. The first test covers formats and domains with short addresses, the second repeats
 * the check on texts of 64 KB and more. One checker serves all the cases of a test, since each
 * call to valid() replaces the previous failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Kestrova/Core/ComplexityChecker/EmailAccountChecker.h"

namespace {

using EmailRuleIds = EmailAccountChecker::RuleIds;

// failed lists the ids in the order the checker reports them, so a correct set in another order
// does not match. Empty means the address is accepted.
struct EmailCase {
    std::string address;
    std::vector<EmailRuleIds> failed;
};

// The result for a well-formed address at a domain that is not accepted: both domain rules fail
// and the other two pass.
const std::vector<EmailRuleIds> unsupported{EmailRuleIds::validDomainsPartial, EmailRuleIds::validDomains};

}  // namespace

// The rows probe the edges of the rules. A local part of 2 or 64 characters passes, while 1 or 65
// breaks the format. "gmail.co" satisfies the partial domain rule but not the full one, and
// "gmail.c" also fails as an address. Domain case is ignored, but a trailing newline breaks both
// domain rules.
TEST(EmailAccountChecker, FailsTheRulesEachAddressBreaksInTableOrder) {
    auto checker = std::get<std::shared_ptr<EmailAccountChecker>>(EmailAccountChecker::create());
    const std::vector<EmailCase> cases{
        {"jane.doe@gmail.com", {}},
        {"jane.doe@outlook.com", {}},
        {"jane_doe+1@hotmail.com", {}},
        {"jane.doe@GMail.COM", {}},
        {"jane..doe@gmail.com", {EmailRuleIds::invalidFormat}},
        {"jane.@gmail.com", {EmailRuleIds::invalidFormat}},
        {"jane@.gmail.com",
         {EmailRuleIds::invalidFormat, EmailRuleIds::validDomainsPartial, EmailRuleIds::validDomains}},
        {".jane@gmail.com", {EmailRuleIds::invalidFormat}},
        {"@jane@gmail.com", {EmailRuleIds::invalidFormat}},
        {"j@gmail.com", {EmailRuleIds::invalidFormat}},
        {"jo@gmail.com", {}},
        {std::string(64, 'j') + "@gmail.com", {}},
        {std::string(65, 'j') + "@gmail.com", {EmailRuleIds::invalidFormat}},
        {"jane.doe@example.com", unsupported},
        {"jane.doe@gmail.co", {EmailRuleIds::validDomains}},
        {"jane.doe@outlook.co", {EmailRuleIds::validDomains}},
        {"jane.doe@gmail.c",
         {EmailRuleIds::validEmailAddress, EmailRuleIds::validDomainsPartial, EmailRuleIds::validDomains}},
        {"jane.doe@gmailxcom",
         {EmailRuleIds::validEmailAddress, EmailRuleIds::validDomainsPartial, EmailRuleIds::validDomains}},
        {"jane.doe@gmail.com.evil.org", unsupported},
        {"jane.doe@gmail.com\n", unsupported},
        // The address rule is searched: a stray sign in the local part leaves a valid tail.
        {"ja&ne@gmail.com", {}},
        {"jane", {EmailRuleIds::validEmailAddress, EmailRuleIds::validDomainsPartial, EmailRuleIds::validDomains}},
        {"", {EmailRuleIds::validEmailAddress, EmailRuleIds::validDomainsPartial, EmailRuleIds::validDomains}},
    };
    for (const auto& c : cases) {
        checker->valid(c.address);
        std::vector<EmailRuleIds> failed;
        // Rules carry a plain int id, which is cast back to the enum for comparison.
        for (const auto& rule : checker->failedRules()) failed.push_back(static_cast<EmailRuleIds>(rule->ruleId));
        EXPECT_EQ(failed, c.failed) << c.address;
    }
}

TEST(EmailAccountChecker, JudgesPastedTextsOfTensOfKilobytes) {
    auto checker = std::get<std::shared_ptr<EmailAccountChecker>>(EmailAccountChecker::create());
    // 32,768 letters, so the first case is 65,537 characters long. The third case fails the format
    // rule alone, which means the valid ending is still found behind the long run.
    const std::string half(32 * 1024, 'a');
    const std::vector<EmailCase> cases{
        {half + "@" + half,
         {EmailRuleIds::validEmailAddress, EmailRuleIds::invalidFormat, EmailRuleIds::validDomainsPartial,
          EmailRuleIds::validDomains}},
        {half + "@" + half + ".com",
         {EmailRuleIds::invalidFormat, EmailRuleIds::validDomainsPartial, EmailRuleIds::validDomains}},
        {half + "..jo@gmail.com", {EmailRuleIds::invalidFormat}},
        {std::string(64 * 1024, '@'),
         {EmailRuleIds::validEmailAddress, EmailRuleIds::invalidFormat, EmailRuleIds::validDomainsPartial,
          EmailRuleIds::validDomains}},
    };
    for (const auto& c : cases) {
        checker->valid(c.address);
        std::vector<EmailRuleIds> failed;
        for (const auto& rule : checker->failedRules()) failed.push_back(static_cast<EmailRuleIds>(rule->ruleId));
        // Prints just the first 40 characters, to keep a failure message readable.
        EXPECT_EQ(failed, c.failed) << c.address.substr(0, 40);
    }
}
