/*
 * Checks the text helpers for models: capitalising words, reducing category names to one form, and
 * reading service dates as whole seconds since 1970. Each test runs a table of inputs and names
 * the failing input.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Models/ModelText.h"

TEST(ModelText, WordNormalisations) {
    // Only the first letter of a word is raised, so "SSN" stays as it is. Double spaces are kept,
    // and "é" shows that letters outside ASCII count too.
    const std::pair<const char*, const char*> capitalised[] = {
        {"email address", "Email Address"}, {"SSN", "SSN"}, {"credit Card number", "Credit Card Number"},
        {"two  spaces", "Two  Spaces"},     {"", ""},       {"élan vital", "Élan Vital"},
    };
    for (const auto& [text, expected] : capitalised) {
        EXPECT_EQ(modeltext::capitalizeLowercasedWords(text), expected) << text;
    }
    // Letter case is evened out, the space between words goes, and an underscore ends the name, so
    // "PERSONAL_INFO" gives "Personal".
    const std::pair<const char*, const char*> categories[] = {
        {"Financial", "Financial"},
        {"FINANCIAL", "Financial"},
        {"Online Activity", "OnlineActivity"},
        {"PERSONAL_INFO", "Personal"},
        {"ONLINE ACTIVITY", "OnlineActivity"},
    };
    for (const auto& [text, expected] : categories) {
        EXPECT_EQ(modeltext::formatSelectedCategoryString(text), expected) << text;
    }
}

// Fractions are cut toward zero: half a second before 1970 gives 0, not -1. An offset of -0530
// adds 19800 seconds, taking 1614834367 to 1614854167. Impossible dates and times give no value
// instead of rolling over.
TEST(ModelText, ServiceDatesAgreeWithTheGeneralFormatter) {
    // Texts in the service's exact shape are read on a quick path; these pin it to
    // the formatter's answers, edges included.
    const std::pair<const char*, std::optional<std::int64_t>> dates[] = {
        {"1970-01-01T00:00:00.000+0000", 0},
        {"2021-03-04T05:06:07.890+0000", 1614834367},
        {"2021-03-04T05:06:07.890-0530", 1614854167},
        {"2024-02-29T23:59:59.999+1400", 1709200799},
        {"1969-12-31T23:59:59.500+0000", 0},
        {"1969-12-31T23:59:58.000+0000", -2},
        {"1900-01-01T00:00:00.001+0000", -2208988799},
        {"2023-02-29T00:00:00.000+0000", std::nullopt},
        {"2021-13-01T00:00:00.000+0000", std::nullopt},
        {"2021-03-04T24:00:00.000+0000", std::nullopt},
        {"2021-03-04T05:06:60.000+0000", std::nullopt},
        {"2021-03-04T05:06:07.890Z", 1614834367},  // the formatter reads "Z" as UTC
        {"2021-03-04T05:06:07+0000", std::nullopt},
        {"2021-03-04", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, seconds] : dates) {
        EXPECT_EQ(modeltext::serviceDateSeconds(text), seconds) << text;
    }
}
