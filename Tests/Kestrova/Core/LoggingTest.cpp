/*
 * Captures the console while log calls run and checks the text of the lines they leave: a message
 * behind a bracketed time and zone, a bare message, and a function name with an empty message.
 * Each test creates its ConsoleCapture before logging, so the captured lines hold that test's
 * output in call order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Kestrova/Core/Logging.h"
#include "Platform/Core/Testing/ConsoleCapture.h"

TEST(Logging, LinesWithAndWithoutTheTime) {
    platform::testing::ConsoleCapture console;
    DLogMessageAndDate("BEGIN: x");
    DLogMessageOnly("plain");
    DLogMessageOnly(LOG_BANNER);
    ASSERT_EQ(console.lines().size(), 3u);
    // "[" then 23 characters of date and time ("yyyy-MM-dd HH:mm:ss.SSS"), a space and the zone's name, then
    // "]: " and the message.
    const std::string& line = console.lines()[0];
    ASSERT_GT(line.size(), 26u);
    EXPECT_EQ(line[0], '[');
    const std::string shape = "dddd-dd-dd dd:dd:dd.ddd ";
    for (std::size_t index = 0; index < shape.size(); ++index) {
        char expected = shape[index];
        // The index is shifted by one to step over the opening bracket: shape[0] is checked
        // against line[1].
        char actual = line[index + 1];
        if (expected == 'd') {
            // std::isdigit is undefined for a negative char, hence the cast.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(actual))) << line;
        } else {
            EXPECT_EQ(actual, expected) << line;
        }
    }
    auto close = line.find("]: ");
    ASSERT_NE(close, std::string::npos);
    // The shape is 24 characters long, so the zone starts at index 25; an empty zone would put the
    // closing bracket at 25 and fail here.
    EXPECT_GT(close, shape.size() + 1) << "a zone name follows the time";
    EXPECT_EQ(line.substr(close), "]: BEGIN: x");
    EXPECT_EQ(console.lines()[1], "plain");
    EXPECT_EQ(console.lines()[2], std::string(55, '#'));
}

TEST(Logging, FunctionLinesKeepTheirShapeWithAnEmptyMessage) {
    platform::testing::ConsoleCapture console;
    DLog("", "viewDidLoad()");
    ASSERT_EQ(console.lines().size(), 1u);
    const std::string& line = console.lines()[0];
    EXPECT_EQ(line[0], '[');
    auto close = line.find("] ");
    ASSERT_NE(close, std::string::npos);
    EXPECT_GT(close, 24u) << "the time and the zone name come first";
    EXPECT_EQ(line.substr(close), "] viewDidLoad(): ");
}
