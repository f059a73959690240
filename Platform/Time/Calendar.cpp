/*
 * Turns instants into calendar fields and back by opening a fresh ICU calendar for each operation,
 * so concurrent calls share no ICU object and need no lock. openCalendar applies the zone, the
 * current locale and the week rules; toICU and fromICU convert between seconds and ICU's
 * milliseconds. fieldOf and slotOf pair a Component with its ICU field and its DateComponents
 * member. The day questions come down to startOfDayMillis, whose results are compared as numbers.
 * ICU failures come back as empty fields, no date, false, or the input date unchanged.
 */
#include "Platform/Time/Calendar.h"

#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/Text/Locale.h"

namespace platform {

namespace {

using CalendarHandle = std::unique_ptr<UCalendar, decltype(&ucal_close)>;

// Returns a null handle when ICU cannot open the calendar, so callers test it before use. The
// locale supplies the week rules for the gregorian identifier; the calendar type stays Gregorian
// whatever the locale prefers.
CalendarHandle openCalendar(CalendarIdentifier identifier, const TimeZone& timeZone) {
    const auto zone = icu::UnicodeString::fromUTF8(timeZone.identifier());
    const auto locale = Locale::current().identifier();
    UErrorCode status = U_ZERO_ERROR;
    CalendarHandle calendar(ucal_open(zone.getBuffer(), zone.length(), locale.c_str(), UCAL_GREGORIAN, &status),
                            &ucal_close);
    if (U_FAILURE(status)) return CalendarHandle(nullptr, &ucal_close);
    // These override the locale's week rules. 1 January 2021 was a Friday, so its week has three
    // days in 2021, fewer than four, and counts as week 53 of 2020.
    if (identifier == CalendarIdentifier::iso8601) {
        ucal_setAttribute(calendar.get(), UCAL_FIRST_DAY_OF_WEEK, UCAL_MONDAY);
        ucal_setAttribute(calendar.get(), UCAL_MINIMAL_DAYS_IN_FIRST_WEEK, 4);
    }
    return calendar;
}

// ICU counts in milliseconds; a Date's binary fraction is rounded to the
// microsecond so that 0.001 s is exactly 1 ms.
UDate toICU(Date date) { return std::round(date.timeIntervalSince1970() * 1e6) / 1e3; }
Date fromICU(UDate millis) { return Date::fromTimeIntervalSince1970(millis / 1e3); }

UCalendarDateFields fieldOf(Calendar::Component component) {
    switch (component) {
    case Calendar::Component::year: return UCAL_YEAR;
    case Calendar::Component::month: return UCAL_MONTH;
    case Calendar::Component::weekOfYear: return UCAL_WEEK_OF_YEAR;
    case Calendar::Component::day: return UCAL_DATE;
    // The 24-hour field: 3 p.m. reads as 15, where UCAL_HOUR would give 3.
    case Calendar::Component::hour: return UCAL_HOUR_OF_DAY;
    case Calendar::Component::minute: return UCAL_MINUTE;
    case Calendar::Component::second: return UCAL_SECOND;
    }
    return UCAL_YEAR;
}

std::optional<int>& slotOf(DateComponents& components, Calendar::Component component) {
    switch (component) {
    case Calendar::Component::year: return components.year;
    case Calendar::Component::month: return components.month;
    case Calendar::Component::weekOfYear: return components.weekOfYear;
    case Calendar::Component::day: return components.day;
    case Calendar::Component::hour: return components.hour;
    case Calendar::Component::minute: return components.minute;
    case Calendar::Component::second: return components.second;
    }
    return components.year;
}

// Moves the calendar to the first moment of its current day.
void setToStartOfDay(UCalendar* calendar) {
    ucal_set(calendar, UCAL_HOUR_OF_DAY, 0);
    ucal_set(calendar, UCAL_MINUTE, 0);
    ucal_set(calendar, UCAL_SECOND, 0);
    ucal_set(calendar, UCAL_MILLISECOND, 0);
}

std::optional<UDate> startOfDayMillis(const Calendar& self, Date date, int dayOffset) {
    auto calendar = openCalendar(self.identifier(), self.timeZone());
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(calendar.get(), toICU(date), &status);
    // Steps by calendar days, not by 24 hours. On a Monday at 00:30 after a 23-hour Sunday, going
    // back 24 hours would land on Saturday 23:30 and miss Sunday.
    if (dayOffset != 0) ucal_add(calendar.get(), UCAL_DATE, dayOffset, &status);
    // Reading a field makes ICU resolve the day before the time fields change.
    ucal_get(calendar.get(), UCAL_DATE, &status);
    setToStartOfDay(calendar.get());
    const UDate millis = ucal_getMillis(calendar.get(), &status);
    // One check is enough: an ICU call given a failed status does nothing and leaves the failure
    // in place.
    if (U_FAILURE(status)) return std::nullopt;
    return millis;
}

}  // namespace

DateComponents Calendar::dateComponents(const std::vector<Component>& components, Date date) const {
    DateComponents result;
    auto calendar = openCalendar(identifier_, timeZone_);
    if (!calendar) return result;
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(calendar.get(), toICU(date), &status);
    for (auto component : components) {
        const int32_t value = ucal_get(calendar.get(), fieldOf(component), &status);
        if (U_FAILURE(status)) return DateComponents{};
        // ICU counts months from 0, so July arrives as 6 and is stored as 7.
        slotOf(result, component) = component == Component::month ? value + 1 : value;
    }
    return result;
}

DateComponents Calendar::dateComponents(const std::vector<Component>& components, Date from, Date to) const {
    DateComponents result;
    auto calendar = openCalendar(identifier_, timeZone_);
    if (!calendar) return result;
    UErrorCode status = U_ZERO_ERROR;
    ucal_setMillis(calendar.get(), toICU(from), &status);
    const UDate target = toICU(to);
    // ICU advances the calendar by each difference it reports, so asking from
    // the largest unit down leaves each smaller unit the remainder.
    for (auto component : {Component::year, Component::month, Component::weekOfYear, Component::day, Component::hour,
                           Component::minute, Component::second}) {
        // The caller's order and duplicates do not matter. From 15 January 10:00 to 18 March
        // 12:00, asking month, day and hour gives 2, 3 and 2.
        if (std::find(components.begin(), components.end(), component) == components.end()) continue;
        const int32_t difference = ucal_getFieldDifference(calendar.get(), target, fieldOf(component), &status);
        if (U_FAILURE(status)) return DateComponents{};
        slotOf(result, component) = difference;
    }
    return result;
}

std::optional<Date> Calendar::date(const DateComponents& components) const {
    auto calendar = openCalendar(identifier_, timeZone_);
    if (!calendar) return std::nullopt;
    // A newly opened calendar holds the present time. Without clearing, its milliseconds would
    // remain in the result, since no line below sets them.
    ucal_clear(calendar.get());
    ucal_set(calendar.get(), UCAL_YEAR, components.year.value_or(1970));
    // Back to ICU's zero-based months. Month 14 becomes index 13, which the lenient calendar
    // carries to February of the next year.
    ucal_set(calendar.get(), UCAL_MONTH, components.month.value_or(1) - 1);
    ucal_set(calendar.get(), UCAL_DATE, components.day.value_or(1));
    ucal_set(calendar.get(), UCAL_HOUR_OF_DAY, components.hour.value_or(0));
    ucal_set(calendar.get(), UCAL_MINUTE, components.minute.value_or(0));
    ucal_set(calendar.get(), UCAL_SECOND, components.second.value_or(0));
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = ucal_getMillis(calendar.get(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromICU(millis);
}

Date Calendar::startOfDay(Date date) const {
    const auto millis = startOfDayMillis(*this, date, 0);
    // On failure the caller gets its own date back, with no sign of the error.
    return millis ? fromICU(*millis) : date;
}

bool Calendar::isDate(Date date, Date inSameDayAs) const {
    const auto day = startOfDayMillis(*this, date, 0);
    // Testing day first matters: two failed lookups are both empty and would otherwise compare
    // equal.
    return day && day == startOfDayMillis(*this, inSameDayAs, 0);
}

bool Calendar::isDateInToday(Date date) const { return isDate(date, Date::now()); }

bool Calendar::isDateInYesterday(Date date) const {
    const auto day = startOfDayMillis(*this, date, 0);
    return day && day == startOfDayMillis(*this, Date::now(), -1);
}

}  // namespace platform
