/*
 * Feeds two help-topic lookups with JSON files written to a temporary bundle and checks what comes
 * back for good, misshapen and missing files. A table row holds the file's text and whether topics
 * should be found. Each row gets a fresh folder, so no row sees the file of another.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Kestrova/Core/Models/TrackModel.h"
#include "Kestrova/UI/AppHelper.h"
#include "Tests/Support/TestSupport.h"

namespace {

struct ContentCase {
    const char* content;  // nullptr: no file at all
    bool found;
};

TEST(AppHelper, CommonQuestionsAreLookedUpByTheirExactKey) {
    const ContentCase cases[] = {
        {R"({"Q1": {"TopicSnippet": "Why", "TopicSnippet_Intro": "Because"}, "Q2": {}})", true},
        {R"({"Q1": "not a topic"})", false},
        {R"({"Q1": {"TopicSnippet": "Why"}, "Q2": 7})", false},  // not a dictionary of dictionaries
        {R"(["Q1"])", false},
        {R"({"Q1": )", false},
        {nullptr, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.content ? each.content : "no file");
        testsupport::TemporaryFolder folder;
        if (each.content) std::ofstream(folder.path() / "LearningCenterCommonQuestions.json") << each.content;
        auto bundle = platform::Bundle::atPath(folder.path());
        ASSERT_TRUE(bundle);
        // One bad entry spoils the whole file: the third row has a sound Q1, yet the 7 under Q2
        // makes the lookup of Q1 return null.
        auto topic = AppHelper::getCommonQuestionsInfo("Q1", *bundle);
        ASSERT_EQ(topic != nullptr, each.found);
        if (topic) {
            // The JSON keys do not match the field names: TopicSnippet fills topicName, and
            // TopicSnippet_Intro fills topicSnippet.
            EXPECT_EQ(topic->topicName, "Why");
            EXPECT_EQ(topic->topicSnippet, "Because");
        }
        // Checked for the good row too, where a key in the wrong case must still give null.
        EXPECT_EQ(AppHelper::getCommonQuestionsInfo("q1", *bundle), nullptr);
        EXPECT_EQ(AppHelper::getCommonQuestionsInfo("Q3", *bundle), nullptr);
    }
}

TEST(AppHelper, WhatCanYouDoTopicsKeepTheFileOrderOrAreAbsent) {
    const ContentCase cases[] = {
        {R"({"Snippets": [{"TopicSnippet": "First"}, {"TopicSnippet": "Second", "TopicSnippet_Intro": "Text"}]})",
         true},
        {R"({"Snippets": [{"TopicSnippet": "First"}, {"hasTavi": true}]})", false},
        {R"({"Snippets": [{"TopicSnippet": "First"}, "Second"]})", false},
        {R"({"Snippets": {"TopicSnippet": "First"}})", false},
        {R"({"Other": []})", false},
        {R"([{"TopicSnippet": "First"}])", false},
        {nullptr, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.content ? each.content : "no file");
        testsupport::TemporaryFolder folder;
        if (each.content) std::ofstream(folder.path() / "AccountDetailsWhatCanYouDo.json") << each.content;
        auto bundle = platform::Bundle::atPath(folder.path());
        ASSERT_TRUE(bundle);
        // An entry without TopicSnippet voids the list: in the second row the result is no list at
        // all, not a list of one.
        auto topics = AppHelper::getWhatCanYouDoQuestionsInfo(*bundle);
        ASSERT_EQ(topics.has_value(), each.found);
        if (!topics) continue;
        ASSERT_EQ(topics->size(), 2u);
        EXPECT_EQ((*topics)[0]->topicName, "First");
        EXPECT_EQ((*topics)[1]->topicName, "Second");
        EXPECT_EQ((*topics)[1]->topicSnippet, "Text");
    }
}

}  // namespace
