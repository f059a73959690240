/*
 * Runs two text helpers over small tables of input and expected output: one raises the first
 * letter of each lowercased word, the other folds several spellings of a category into one name.
 */
#include <gtest/gtest.h>

#include "Kestrova/Shared/Models/ModelText.h"

TEST(ModelText, WordNormalisations) {
    const std::pair<const char*, const char*> capitalised[] = {
        {"email address", "Email Address"},
        {"SSN", "SSN"},
        {"credit Card number", "Credit Card Number"},
        {"two  spaces", "Two  Spaces"},
        {"", ""},
        {"élan vital", "Élan Vital"},
    };
    for (const auto& [text, expected] : capitalised) {
        EXPECT_EQ(modeltext::capitalizeLowercasedWords(text), expected) << text;
    }
    // PERSONAL_INFO loses its suffix and "Online Activity" its space, so this mapping is more than
    // a change of case.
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
