/*
 * Checks date helpers that depend on the current time and the device's zone by fixing both: setNow
 * sets the clock of the test run loop, and ScopedDeviceTimeZone holds a zone for its scope.
 * Several zones are picked to differ from the one a helper should use, or to put the local day
 * apart from the UTC day, so that a mix-up changes the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Kestrova/Core/Extensions/DateExtensions.h"
#include "Kestrova/Core/Extensions/DateFormatterExtensions.h"
#include "Platform/Time/TimeZone.h"
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"
#include "Tests/Support/TestSupport.h"

namespace {
using platform::Date;

// 2024-06-03 11:00:00 UTC: 07:00 in New York (daylight time).
constexpr double newYorkSevenAM = 1717412400;

void setNow(double seconds) { testsupport::runLoop().setNow(Date::fromTimeIntervalSince1970(seconds)); }

// The window runs from 07:00 to 22:00, which is 15 hours, with both ends outside. At 07:00 in New
// York it is 20:00 in Tokyo, so a helper that used the device's zone would report support at the
// opening moment.
TEST(DateExtensions, SupportIsAvailableStrictlyBetweenSevenAndTenInNewYork) {
    platform::testing::ScopedDeviceTimeZone zone("Asia/Tokyo");
    const struct {
        double offset;
        bool available;
    } cases[] = {
        {-1, false}, {0, false}, {1, true}, {15 * 3600 - 1, true}, {15 * 3600, false},
    };
    for (const auto& c : cases) {
        setNow(newYorkSevenAM + c.offset);
        EXPECT_EQ(isSupportAvailable(), c.available) << "seconds after 07:00: " << c.offset;
    }
}

TEST(DateExtensions, DateAtTakesTheCalendarDayOfTheGivenZone) {
    platform::testing::ScopedDeviceTimeZone zone("Europe/Berlin");
    // 00:30 on 3 June in Berlin is still the evening of 2 June in New York.
    setNow(1717367400);
    auto newYork = dateAt(9, 15, platform::TimeZone::named("America/New_York"));
    ASSERT_TRUE(newYork);
    // The result may lie in the past: 09:15 is taken on the current day, not moved on to the next
    // one.
    EXPECT_EQ(newYork->timeIntervalSince1970(), 1717334100);  // 2 June 09:15 EDT
    auto device = dateAt(9, 15, std::nullopt);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->timeIntervalSince1970(), 1717398900);  // 3 June 09:15 CEST
}

TEST(DateExtensions, ISOFormsRoundTripToTheMillisecondInTheirZones) {
    platform::testing::ScopedDeviceTimeZone zone("America/Chicago");
    // An eighth of a second has an exact binary form, so the parsed date can be compared for
    // equality.
    auto moment = Date::fromTimeIntervalSince1970(1717412400.125);
    auto text = ISOStringFromDate(moment);
    EXPECT_EQ(text, "2024-06-03T06:00:00.125-0500");
    EXPECT_EQ(dateFromISOString(text), moment);
    EXPECT_EQ(iso8601Full().string(moment), "2024-06-03T11:00:00.125+0000");
    // The formatter writes UTC but must follow the -0500 in the text when it reads, or the moment
    // would be five hours off.
    EXPECT_EQ(iso8601Full().date(text), moment);
    EXPECT_EQ(dateFromISOString("2024-06-03"), std::nullopt);
}

TEST(DateExtensions, DayFormsUseTheDeviceZone) {
    platform::testing::ScopedDeviceTimeZone zone("America/Chicago");
    setNow(1717374600);  // 3 June 00:30 UTC: still 2 June in Chicago
    EXPECT_EQ(getSimpleDateStringForToday(), "2024-06-02");
    EXPECT_EQ(getTodayDateFormat(), "2024-06-02");
    EXPECT_EQ(formatStringDate("2024-06-03"), Date::fromTimeIntervalSince1970(1717390800));  // 05:00 UTC
    EXPECT_EQ(dateFromSimpleString("2024-06-03"), Date::fromTimeIntervalSince1970(1717390800));
    // A day the calendar lacks is refused, not rolled over into March.
    EXPECT_EQ(dateFromSimpleString("2024-02-30"), std::nullopt);
    EXPECT_EQ(getSimpleDateFormatter(std::nullopt).dateFormat(), "");
}

// Cutting off the fraction would give both moments the same number; rounding takes 0.4 ms down to
// 0 and 0.6 ms up to 1.
TEST(DateExtensions, TimeInMillisRoundsToTheNearestMillisecond) {
    setNow(1717412400.0004);
    EXPECT_EQ(timeInMillis(), 1717412400000);
    setNow(1717412400.0006);
    EXPECT_EQ(timeInMillis(), 1717412400001);
}

// The first flag chooses numerals or words for a single unit, as in 1 Day Ago against Yesterday;
// the second is true for a full moment and false for a bare day. A moment in the future reads as
// Now.
TEST(DateExtensions, AgeOfAnISOMomentByTheLargestUnitThatHolds) {
    platform::testing::ScopedDeviceTimeZone zone("UTC");
    setNow(newYorkSevenAM);
    const struct {
        double secondsAgo;
        const char* numeric;
        const char* words;
    } cases[] = {
        {2, "Now", "Now"},
        {3, "3 Seconds Ago", "3 Seconds Ago"},
        {60, "1 Minute Ago", "A Minute Ago"},
        {5 * 60, "5 Minutes Ago", "5 Minutes Ago"},
        {3600, "1 Hour Ago", "An Hour Ago"},
        {86400, "1 Day Ago", "Yesterday"},
        {2 * 86400, "2 Days Ago", "2 Days Ago"},
        // Weeks come before days: ten days are one week.
        {10 * 86400, "1 Week Ago", "Last Week"},
        {400 * 86400, "1 Year Ago", "Last Year"},
        {3 * 366 * 86400, "3 Years Ago", "3 Years Ago"},
        {-3600, "Now", "Now"},
    };
    for (const auto& c : cases) {
        auto text = ISOStringFromDate(Date::fromTimeIntervalSince1970(newYorkSevenAM - c.secondsAgo));
        EXPECT_EQ(getDateDifference(text, true, true), c.numeric) << c.secondsAgo;
        EXPECT_EQ(getDateDifference(text, false, true), c.words) << c.secondsAgo;
    }
    EXPECT_EQ(getDateDifference(std::nullopt, true, true), "");
    // Text that does not parse gives 1 Minute, without Ago, for either value of the last flag.
    EXPECT_EQ(getDateDifference("abc", true, true), "1 Minute");
    EXPECT_EQ(getDateDifference("abc", true, false), "1 Minute");
}

TEST(DateExtensions, AgeOfADayIgnoresTheTimeOfDay) {
    platform::testing::ScopedDeviceTimeZone zone("America/Chicago");
    setNow(newYorkSevenAM + 12 * 3600);  // 3 June, 18:00 in Chicago
    // This day began 18 hours ago, yet the result is Now and not a count of hours.
    EXPECT_EQ(getDateDifference("2024-06-03", true, false), "Now");
    EXPECT_EQ(getDateDifference("2024-06-02", true, false), "1 Day Ago");
    EXPECT_EQ(getDateDifference("2024-06-02", false, false), "Yesterday");
    EXPECT_EQ(getDateDifference("2024-05-31", false, false), "3 Days Ago");
}

TEST(DateExtensions, UnparsableWallClockTextsGiveNothing) {
    EXPECT_EQ(toAbbreviatedTimeZoneString("America/New_York", "yesterday"), std::nullopt);
    EXPECT_EQ(toConvertEstTOLocalTime("noon"), std::nullopt);
    platform::testing::ScopedDeviceTimeZone zone("America/Chicago");
    // Eastern Standard Time is a fixed offset of five hours: one hour ahead of Chicago in winter, on 1 January
    // 1970, the day a bare time of day falls on.
    auto local = toConvertEstTOLocalTime("13:30:00");
    ASSERT_TRUE(local);
    // 13:30 at five hours behind UTC is 18:30 UTC, which is 12:30 in Chicago.
    EXPECT_EQ(local->substr(0, 5), "12:30");
}
}  // namespace
