/*
 * Reads and writes dates through the shared ISO formatter, one day formatter kept here, and
 * formatters built per call where zone or pattern differs. The relative age text builds on these
 * parsers: getDateDifference takes two moments, splits the span between them into calendar units
 * and words the first unit that counts. isSupportAvailable rests on dateAt in the same way. A
 * failed parse travels as an empty optional until a caller passes it on or picks a fallback.
 */
#include "Kestrova/Core/Extensions/DateExtensions.h"

#include <cmath>

#include "Kestrova/Core/Extensions/DateFormatterExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Time/Calendar.h"
#include "Platform/Time/DateFormatter.h"

namespace {
// The day form is read for every breach of the activity feed; one formatter serves them all, and it keeps
// following the device's zone, so this gives what a new formatter per call would.
const platform::DateFormatter& dayFormatter() {
    static const platform::DateFormatter formatter = getSimpleDateFormatter("yyyy-MM-dd");
    return formatter;
}
}  // namespace

std::int64_t timeInMillis() {
    // Scaling comes before rounding, so the fraction of a second survives: 1.2346 s becomes 1234.6
    // and then 1235.
    return static_cast<std::int64_t>(std::llround(platform::Date::now().timeIntervalSince1970() * 1000.0));
}

std::optional<platform::Date> dateFromISOString(const std::string& string) { return getISOFormatter().date(string); }

std::string ISOStringFromDate(platform::Date date) { return getISOFormatter().string(date); }

std::optional<platform::Date> dateFromSimpleString(const std::string& string) { return dayFormatter().date(string); }

std::string getSimpleDateStringForToday() { return dayFormatter().string(platform::Date::now()); }

std::optional<platform::Date> formatStringDate(const std::string& string) {
    // A pattern without a time parses to midnight, which is the start of the day except where a
    // daylight-saving change skips midnight; the calendar settles that case.
    auto parsed = dayFormatter().date(string);
    if (!parsed) return std::nullopt;
    return platform::Calendar::current().startOfDay(*parsed);
}

std::string getTodayDateFormat() {
    platform::DateFormatter formatter("yyyy-MM-dd", platform::Locale::current(), platform::TimeZone::current());
    return formatter.string(platform::Date::now());
}

std::optional<platform::Date> dateAt(int hours, int minutes, const std::optional<platform::TimeZone>& timeZone) {
    // The zone sits in the calendar, so it decides both which day "today" is and which moment the
    // clock time means. At 02:00 GMT on 5 March it is still 4 March in New York, and 7:00 there
    // gives the morning of the 4th.
    platform::Calendar calendar(platform::CalendarIdentifier::gregorian,
                                timeZone.value_or(platform::TimeZone::autoupdatingCurrent()));
    using Component = platform::Calendar::Component;
    auto components =
        calendar.dateComponents({Component::year, Component::month, Component::day}, platform::Date::now());
    components.hour = hours;
    components.minute = minutes;
    components.second = 0;
    return calendar.date(components);
}

bool isSupportAvailable() {
    auto zone = platform::TimeZone::named("America/New_York");
    if (!zone) return false;
    // Both ends fall on the current New York day, which works because the window does not cross
    // midnight; hours that did would need the end moved to the next day.
    auto start = dateAt(7, 0, zone);
    auto end = dateAt(22, 0, zone);
    if (!start || !end) return false;
    auto now = platform::Date::now();
    return now > *start && now < *end;
}

std::string getDateDifference(const std::optional<std::string>& fromDate, bool numericDates,
                              bool isISODateComparision) {
    if (!fromDate) return "";
    std::optional<platform::Date> earlier;
    std::optional<platform::Date> later;
    // ISO mode keeps the time of day, so a date from this morning can read as hours or minutes.
    // The other mode compares two starts of day, so today's own date gives a zero span and ends at
    // "QK_Now".
    if (isISODateComparision) {
        earlier = dateFromISOString(*fromDate);
        later = platform::Date::now();
    } else {
        earlier = formatStringDate(*fromDate);
        later = formatStringDate(getTodayDateFormat());
    }
    if (!earlier || !later) return "1 Minute";

    using Component = platform::Calendar::Component;
    auto span = platform::Calendar::current().dateComponents(
        {Component::year, Component::month, Component::weekOfYear, Component::day, Component::hour, Component::minute,
         Component::second},
        *earlier, *later);
    // One row of the wording table. Counts from countFrom up use countKey with the number filled
    // in; a count of one uses numericKey or wordKey, and null keys mean the unit has no such text.
    struct Unit {
        int count;
        const char* countKey;
        const char* countComment;
        int countFrom;
        const char* numericKey;
        const char* wordKey;
    };
    // Rows must run from the largest unit to the smallest, because the first match wins: a span of
    // 1 week and 3 days stops at the week row and the days are dropped.
    const Unit units[] = {
        {span.year.value_or(0), "QK_Component_Year", "@Y AGO", 2, "QK_One_Year_Ago", "QK_Last_Year"},
        {span.month.value_or(0), "QK_Component_Month", "@M Ago", 2, "QK_One_Month_Ago", "QK_Last_Month"},
        {span.weekOfYear.value_or(0), "QK_Component_Week", "@W Ago", 2, "QK_One_Week_Ago", "QK_Last_Week"},
        {span.day.value_or(0), "QK_Component_Day", "@D Ago", 2, "QK_One_Day_Ago", "QK_Yesterday"},
        {span.hour.value_or(0), "QK_Component_Hour", "@H Ago", 2, "QK_One_Hour_Ago", "QK_An_Hour_Ago"},
        {span.minute.value_or(0), "QK_Component_Minutes", "@M Ago", 2, "QK_One_Minute_Ago", "QK_A_Minute_Ago"},
        // Seconds have no one-unit row: one or two seconds still read as now.
        {span.second.value_or(0), "QK_Component_Seconds", "@ Seconds Ago", 3, nullptr, nullptr},
    };
    for (const auto& unit : units) {
        // With 3 days, 3 >= 2 picks "QK_Component_Day" with 3. With 1 day this test fails and the
        // next one picks "QK_One_Day_Ago" or "QK_Yesterday", as numericDates says.
        if (unit.count >= unit.countFrom) return localizedString(unit.countKey, unit.countComment, unit.count);
        if (unit.numericKey && unit.count >= 1) return localizedString(numericDates ? unit.numericKey : unit.wordKey);
    }
    // Also reached when the counts are negative, as for a date in the future, since no row accepts
    // a count below one.
    return localizedString("QK_Now");
}

std::optional<std::string> toAbbreviatedTimeZoneString(const std::string& timeZoneId,
                                                       const std::string& dateToConvert) {
    // One formatter both reads and writes, so the clock time is not moved to another zone.
    platform::DateFormatter formatter("dd-MM-yyyy hh:mm a", platform::Locale::current(),
                                      platform::TimeZone::named(timeZoneId).value_or(platform::TimeZone::current()));
    auto date = formatter.date(dateToConvert);
    if (!date) return std::nullopt;
    return formatter.string(*date);
}

std::optional<std::string> toConvertEstTOLocalTime(const std::string& date) {
    auto eastern = platform::TimeZone::named("EST");
    if (!eastern) return std::nullopt;
    platform::DateFormatter formatter("H:mm:ss", platform::Locale::autoupdatingCurrent(), *eastern);
    auto parsed = formatter.date(date);
    if (!parsed) return std::nullopt;
    // The parsed value is a moment, so changing zone and pattern now affects only the writing;
    // doing it before the parse would read the text as local time. For a device five hours ahead
    // of the source zone, "17:00:00" comes out as 10:00 PM.
    formatter.setTimeZone(platform::TimeZone::current());
    formatter.setDateFormat("h:mm a");
    return formatter.string(*parsed);
}

std::string toString(platform::Date date, const std::string& format) {
    return getSimpleDateFormatter(format).string(date);
}
