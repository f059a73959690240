/*
 * Checks calendar arithmetic against moments given as seconds since 1970, so that expected values
 * do not depend on the machine running the tests. Most tests build a calendar in a named zone
 * through one helper, then compare split fields, differences, day starts or rebuilt dates with
 * tables of known results. Clock changes in New York and Cairo supply the days that are not 24
 * hours long. The last test instead pins the run loop's clock and the device's zone, since "today"
 * depends on both.
 */
#include <gtest/gtest.h>

#include "Platform/Time/Calendar.h"
#include "Tests/Support/TestSupport.h"
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"

using platform::Calendar;
using platform::CalendarIdentifier;
using platform::Date;
using platform::DateComponents;
using platform::TimeZone;
using Component = platform::Calendar::Component;

namespace {

// An unknown zone name is recorded as a failure and replaced by GMT, so the test goes on instead
// of reading an empty optional. EXPECT is needed because ASSERT cannot return from a function that
// yields a value.
Calendar calendarIn(const char* zone) {
    auto named = TimeZone::named(zone);
    EXPECT_TRUE(named) << zone;
    return Calendar(CalendarIdentifier::gregorian, named.value_or(TimeZone::gmt()));
}

Date calendarAt(double secondsSince1970) { return Date::fromTimeIntervalSince1970(secondsSince1970); }

const std::vector<Component> allUnits = {Component::year, Component::month,  Component::weekOfYear, Component::day,
                                         Component::hour, Component::minute, Component::second};

// Fills the seven fields by position, weeks between months and days. A difference over allUnits
// asks for each of these, so the zeros here are part of the expected answer.
DateComponents span(int years, int months, int weeks, int days, int hours, int minutes, int seconds) {
    return {years, months, weeks, days, hours, minutes, seconds};
}

}  // namespace

TEST(Calendar, DateComponentsAreReadInTheCalendarsZone) {
    const auto moment = calendarAt(1705375800);  // 2024-01-16 03:30 GMT
    const std::vector<Component> fields = {Component::year, Component::month,  Component::day,
                                           Component::hour, Component::minute, Component::second};
    // The {} in third place is the week, which was not asked for and keeps its default. GMT reads
    // day 16 at 03:30; New York, five hours behind in January, reads day 15 at 22:30.
    EXPECT_EQ(calendarIn("GMT").dateComponents(fields, moment), (DateComponents{2024, 1, {}, 16, 3, 30, 0}));
    EXPECT_EQ(calendarIn("America/New_York").dateComponents(fields, moment),
              (DateComponents{2024, 1, {}, 15, 22, 30, 0}));
    EXPECT_EQ(calendarIn("GMT").dateComponents({Component::day}, moment), (DateComponents{.day = 16}));
}

TEST(Calendar, DifferencesFillLargerUnitsFirst) {
    // Each unit takes as many whole steps as fit before the next one starts, so 10 days become 1
    // week and 3 days. Part seconds are dropped (2.9 gives 2), and an end before the start gives
    // negative parts.
    const struct {
        const char* zone;
        double from;
        double to;
        DateComponents expected;
    } cases[] = {
        {"GMT", 0, 2.9, span(0, 0, 0, 0, 0, 0, 2)},
        {"GMT", 0, 10 * 86400, span(0, 0, 1, 3, 0, 0, 0)},
        // 2023-01-31 to 2024-04-15 12:34:56: a year, two months (to 31 March), 15 days...
        {"GMT", 1675123200, 1713184496, span(1, 2, 2, 1, 12, 34, 56)},
        {"GMT", 100, 97, span(0, 0, 0, 0, 0, 0, -3)},
        // Noon to noon across the spring change is one day in New York, 23 hours in GMT.
        {"America/New_York", 1710003600, 1710086400, span(0, 0, 0, 1, 0, 0, 0)},
        {"GMT", 1710003600, 1710086400, span(0, 0, 0, 0, 23, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calendarIn(c.zone).dateComponents(allUnits, calendarAt(c.from), calendarAt(c.to)), c.expected)
            << c.zone << " " << c.from << " to " << c.to;
    }
    // With the day as the only unit, nothing larger takes a share: the same ten days stay 10.
    EXPECT_EQ(calendarIn("GMT").dateComponents({Component::day}, calendarAt(0), calendarAt(10 * 86400)),
              (DateComponents{.day = 10}));
}

TEST(Calendar, StartOfDayIsTheDaysFirstMoment) {
    const struct {
        const char* zone;
        double moment;
        double start;
    } cases[] = {
        {"GMT", 1705375800, 1705363200},
        {"America/New_York", 1705375800, 1705294800},  // still the 15th in New York
        {"America/New_York", 1710086400, 1710046800},  // a 23-hour day
        {"Africa/Cairo", 1714130000, 1714082400},      // midnight skipped: the day starts at 01:00
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendarIn(c.zone).startOfDay(calendarAt(c.moment)), calendarAt(c.start)) << c.zone;
}

TEST(Calendar, DateFromComponentsInTheCalendarsZone) {
    // 07:00 in New York in July is 11:00 GMT, four hours ahead rather than winter's five.
    EXPECT_EQ(calendarIn("America/New_York").date({2024, 7, {}, 4, 7, 0, 0}), calendarAt(1720090800));
    EXPECT_EQ(calendarIn("GMT").date({.year = 2024, .month = 1, .day = 32}), calendarAt(1706745600))
        << "day 32 carries over";
    // Missing fields fall back to the start of 1970 in the calendar's zone, which in GMT is second
    // 0.
    EXPECT_EQ(calendarIn("GMT").date({}), calendarAt(0));
}

TEST(Calendar, TodayAndYesterdayFollowTheDeviceZone) {
    testsupport::runLoop().setNow(calendarAt(1705375800));  // 2024-01-16 03:30 GMT, 22:30 on the 15th in New York
    // Must be in place before Calendar::current() is called, which is expected to read days in New
    // York time.
    platform::testing::ScopedDeviceTimeZone newYork("America/New_York");
    const auto device = Calendar::current();
    EXPECT_TRUE(device.isDateInToday(calendarAt(1705294800)));      // 15 January 00:00 New York
    EXPECT_FALSE(device.isDateInToday(calendarAt(1705381200)));     // 16 January 00:00 New York
    EXPECT_TRUE(device.isDateInYesterday(calendarAt(1705251600)));  // 14 January noon New York
    EXPECT_FALSE(device.isDateInYesterday(calendarAt(1705294800)));

    const auto gmt = calendarIn("GMT");
    // The moment that was today on the device is 15 January 05:00 in GMT, where it is already the
    // 16th. A calendar with a named zone keeps to it whatever the device says.
    EXPECT_TRUE(gmt.isDateInYesterday(calendarAt(1705294800)));
    EXPECT_TRUE(gmt.isDateInToday(calendarAt(1705375800)));
    EXPECT_TRUE(gmt.isDate(calendarAt(1705363200), calendarAt(1705449599)));
    // The two moments are one day apart to the second: 00:00:00 on the 16th and 00:00:00 on the
    // 17th. The check above ends one second earlier and still falls on the 16th.
    EXPECT_FALSE(gmt.isDate(calendarAt(1705363200), calendarAt(1705449600)));
}
