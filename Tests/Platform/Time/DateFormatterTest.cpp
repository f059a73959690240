/*
 * Checks that dates turn into text and back under fixed patterns, locale styles and different
 * zones. Most tests build a formatter from a pattern, a locale and a zone, format a known moment,
 * and often parse the text again to see that the same moment returns. Scoped guards swap the
 * device's locale or zone to tell formatters that follow the device from those fixed at
 * construction. Other tests cover text that must be refused, week numbering, use from several
 * threads and the lookup of zones by name.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Platform/Time/DateFormatter.h"
#include "Platform/Text/Testing/ScopedDeviceLocale.h"
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"

using platform::CalendarIdentifier;
using platform::Date;
using platform::DateFormatter;
using platform::Locale;
using platform::TimeZone;
using platform::testing::ScopedDeviceLocale;
using platform::testing::ScopedDeviceTimeZone;

namespace {

// The quotes make T a literal letter. SSS is milliseconds, and Z writes the offset without a
// colon, as in -0500.
constexpr const char* isoPattern = "yyyy-MM-dd'T'HH:mm:ss.SSSZ";

// Falls back to GMT after recording a failure, so a zone name missing from the system's data fails
// the test without ending it.
TimeZone zone(const char* identifier) {
    auto named = TimeZone::named(identifier);
    EXPECT_TRUE(named) << identifier;
    return named.value_or(TimeZone::gmt());
}

Date at(double secondsSince1970) { return Date::fromTimeIntervalSince1970(secondsSince1970); }

}  // namespace

TEST(DateFormatter, IsoPatternRoundTripsInGmtAndNewYorkAcrossDaylightSaving) {
    // The same zone gives -0500 in January and -0400 in July, so the offset must come from the
    // moment formatted. In the last row, -1.5 lies before 1970 and must count back to 58.500
    // seconds, not to 59 with a negative fraction.
    const struct {
        const char* zone;
        double seconds;
        const char* text;
    } cases[] = {
        {"GMT", 1705320000.123, "2024-01-15T12:00:00.123+0000"},
        {"UTC", 1720110605.999, "2024-07-04T16:30:05.999+0000"},
        {"America/New_York", 1705320000.123, "2024-01-15T07:00:00.123-0500"},
        {"America/New_York", 1720110605.999, "2024-07-04T12:30:05.999-0400"},
        // The last moment before clocks spring forward, and the first after.
        {"America/New_York", 1710053999.999, "2024-03-10T01:59:59.999-0500"},
        {"America/New_York", 1710054000.0, "2024-03-10T03:00:00.000-0400"},
        // 01:30 happens twice when clocks fall back; the offset tells them apart.
        {"America/New_York", 1730611800.0, "2024-11-03T01:30:00.000-0400"},
        {"America/New_York", 1730615400.0, "2024-11-03T01:30:00.000-0500"},
        {"GMT", -1.5, "1969-12-31T23:59:58.500+0000"},
    };
    for (const auto& c : cases) {
        const DateFormatter formatter(isoPattern, Locale::posix(), zone(c.zone));
        EXPECT_EQ(formatter.string(at(c.seconds)), c.text) << c.zone;
        const auto parsed = formatter.date(c.text);
        // ASSERT, because the next line reads through the optional; a text that fails to parse
        // ends the whole test here.
        ASSERT_TRUE(parsed) << c.text;
        // Near 1.7 billion a double moves in steps of about 0.00000024 seconds, so .123 and .999
        // are not held exactly. The tolerance allows for that and is still far finer than a
        // millisecond.
        EXPECT_NEAR(parsed->timeIntervalSince1970(), c.seconds, 1e-6) << c.text;
    }
}

TEST(DateFormatter, ParsesAnyOffsetWhateverItsOwnZone) {
    const DateFormatter gmt(isoPattern, Locale::posix(), TimeZone::gmt());
    // The offset in the text wins over the formatter's GMT: midnight at -0500 is 05:00 GMT, 18000
    // seconds later, while 05:30 at +0530 is midnight GMT again. A bare Z counts as offset zero.
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {"2020-01-01T00:00:00.000+0000", 1577836800},
        {"2020-01-01T00:00:00.000-0500", 1577854800},
        {"2020-01-01T05:30:00.000+0530", 1577836800},
        {"2020-01-01T00:00:00.000Z", 1577836800},
    };
    for (const auto& c : cases) EXPECT_EQ(gmt.date(c.text), at(c.seconds)) << c.text;
}

TEST(DateFormatter, UnparsableTextGivesNoDate) {
    // Parsing is strict: the text must match the whole pattern, with nothing left over and each
    // field in range. 30 February is refused here rather than carried into March, unlike
    // Calendar's date(), which takes day 32.
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {isoPattern, ""},
        {isoPattern, "abc"},
        {isoPattern, "2024-01-01T00:00:00+0000"},        // no milliseconds
        {isoPattern, "2024-01-01T00:00:00.000+0000 x"},  // trailing text
        {isoPattern, "2024-02-30T00:00:00.000+0000"},    // no such day
        {isoPattern, "2024-13-01T00:00:00.000+0000"},
        {isoPattern, "2024-01-01T24:30:00.000+0000"},
        {"yyyy-MM-dd", "2024-01"},
        {"yyyy-MM-dd", "01-02-2024"},
        {"yyyy-MM-dd", "\xff\xfe"},
        {"MMM d, yyyy", "Foo 5, 2024"},
        {"", ""},  // no pattern matches nothing
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DateFormatter(c.pattern, Locale::posix(), TimeZone::gmt()).date(c.text)) << c.text;
    }
}

TEST(DateFormatter, LogPatternNamesTheZone) {
    // The v field gives the zone's short generic name, so New York is ET in winter and not EST.
    const struct {
        const char* zone;
        const char* text;
    } cases[] = {
        {"GMT", "2024-01-15 12:00:00.123 GMT"},
        {"America/New_York", "2024-01-15 07:00:00.123 ET"},
    };
    for (const auto& c : cases) {
        const DateFormatter formatter("yyyy-MM-dd HH:mm:ss.SSS v", Locale::posix(), zone(c.zone));
        EXPECT_EQ(formatter.string(at(1705320000.123)), c.text);
    }
}

TEST(DateFormatter, PosixLocaleKeepsEnglishNamesOnAnyDevice) {
    ScopedDeviceLocale german("de_DE");
    // Built while the device is German, yet "Jan" must be written and read, because the POSIX
    // locale does not look at the device.
    const DateFormatter posix("MMM d, yyyy", Locale::posix(), TimeZone::gmt());
    EXPECT_EQ(posix.string(at(1516924800)), "Jan 26, 2018");
    EXPECT_EQ(posix.date("Jan 26, 2018"), at(1516924800));

    const DateFormatter device("MMMM", Locale::autoupdatingCurrent(), TimeZone::gmt());
    EXPECT_EQ(device.string(at(1516924800)), "Januar");
    // Nests inside the German guard. The formatter that printed "Januar" is not rebuilt, so the
    // change shows that it looks up the device's locale after construction.
    ScopedDeviceLocale english("en_US");
    EXPECT_EQ(device.string(at(1516924800)), "January") << "the device's locale is followed";
}

TEST(DateFormatter, StylesComeFromTheLocale) {
    DateFormatter formatter;
    formatter.setLocale(Locale("en_US"));
    formatter.setTimeZone(TimeZone::gmt());
    formatter.setDateStyle(DateFormatter::Style::longStyle);
    EXPECT_EQ(formatter.string(at(1516924800)), "January 26, 2018");
    // A style resolves to a pattern that can be read back; for en_US the long date is "MMMM d, y".
    // No time style is set, and the text holds no time.
    EXPECT_EQ(formatter.dateFormat(), "MMMM d, y");

    formatter.setDateFormat("yyyy");
    EXPECT_EQ(formatter.string(at(1516924800)), "2018") << "a pattern replaces the styles";
}

TEST(DateFormatter, DeviceZoneIsFollowedUnlessReadOnce) {
    ScopedDeviceTimeZone newYork("America/New_York");
    // Without a zone argument the formatter follows the device, while TimeZone::current() below is
    // a snapshot taken when the second one is built. Noon GMT therefore moves from 07:00 to 21:00
    // for the first and stays 07:00 for the second.
    const DateFormatter following("HH:mm");
    const DateFormatter readOnce("HH:mm", Locale::posix(), TimeZone::current());
    EXPECT_EQ(following.string(at(1705320000)), "07:00");
    {
        ScopedDeviceTimeZone tokyo("Asia/Tokyo");
        EXPECT_EQ(following.string(at(1705320000)), "21:00");
        EXPECT_EQ(readOnce.string(at(1705320000)), "07:00");
    }
    // The inner guard has ended and given New York back, and the following formatter notices that
    // too.
    EXPECT_EQ(following.string(at(1705320000)), "07:00");
}

TEST(DateFormatter, DayPatternParsesToTheFirstMomentOfTheDay) {
    const struct {
        const char* zone;
        const char* day;
        double seconds;
    } cases[] = {
        {"GMT", "2024-01-15", 1705276800},
        {"America/New_York", "2024-01-15", 1705294800},
        // Cairo skips from 00:00 to 01:00 on this day: the day starts at 01:00.
        {"Africa/Cairo", "2024-04-26", 1714082400},
    };
    for (const auto& c : cases) {
        // The pattern has no time, so the parsed moment is the day's start in the formatter's
        // zone. New York's is 05:00 GMT, 18000 seconds after the GMT row.
        const DateFormatter formatter("yyyy-MM-dd", Locale::posix(), zone(c.zone));
        EXPECT_EQ(formatter.date(c.day), at(c.seconds)) << c.zone;
        EXPECT_EQ(formatter.string(at(c.seconds)), c.day) << c.zone;
    }
}

TEST(DateFormatter, IsoCalendarNumbersWeeksFromMonday) {
    // Friday 1 January 2021 lies in the last ISO week of 2020.
    DateFormatter formatter("YYYY-'W'ww", Locale::posix(), TimeZone::gmt());
    const auto newYearsDay = at(1609459200);
    // YYYY is the year that owns the week, not the calendar year. By the default rules the week
    // holding 1 January is week 1, hence 2021-W01.
    EXPECT_EQ(formatter.string(newYearsDay), "2021-W01");
    // ISO gives a week to the year that holds its Thursday, here 31 December 2020, hence 2020-W53.
    // The change must take effect on a formatter that has already been used.
    formatter.setCalendar(CalendarIdentifier::iso8601);
    EXPECT_EQ(formatter.string(newYearsDay), "2020-W53");
}

TEST(DateFormatter, OneFormatterServesSeveralThreadsAtOnce) {
    const DateFormatter formatter(isoPattern, Locale::posix(), TimeZone::gmt());
    // One counter per thread, sized before the threads start, so no two threads write the same
    // element and the vector never moves.
    std::vector<int> mismatches(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < mismatches.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 100; ++round) {
                // Thread i works in its own range of seconds (thread 2 from 2000 to 2099), so a
                // result leaking from another thread shows up as a mismatch. Whole seconds survive
                // the round trip exactly and can be compared with !=.
                const auto date = at(1705320000.0 + static_cast<double>(i * 1000 + round));
                if (formatter.date(formatter.string(date)) != date) ++mismatches[i];
            }
        });
    }
    // The counters may be read only after the joins, which make the threads' writes visible here.
    for (auto& thread : threads) thread.join();
    for (auto count : mismatches) EXPECT_EQ(count, 0);
}

TEST(TimeZone, UnknownIdentifierIsAbsent) {
    EXPECT_FALSE(TimeZone::named("Mars/Olympus_Mons"));
    EXPECT_FALSE(TimeZone::named(""));
    EXPECT_EQ(TimeZone::named("America/New_York")->identifier(), "America/New_York");
    // A custom offset from GMT is accepted as a name too, although it is no place in the zone
    // database.
    EXPECT_TRUE(TimeZone::named("GMT+05:30"));
    ScopedDeviceTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(TimeZone::current().identifier(), "Europe/Berlin");
    EXPECT_TRUE(TimeZone::autoupdatingCurrent().isAutoupdating());
}
