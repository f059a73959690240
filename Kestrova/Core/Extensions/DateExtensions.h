#pragma once
// Dates in the app's fixed text forms: the service's ISO form, the "yyyy-MM-dd" day of the activity feed, the
// current time in milliseconds, today at a wall-clock time in a zone, the support-hours test of the premium tab
// and the relative age text of the activity feed. Safe on any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Platform/Time/Date.h"
#include "Platform/Time/TimeZone.h"

// Milliseconds since 1970, rounded to the nearest (halves away from zero).
KESTROVA_APP_CORE_API std::int64_t timeInMillis();

KESTROVA_APP_CORE_API std::optional<platform::Date> dateFromISOString(const std::string& string);
KESTROVA_APP_CORE_API std::string ISOStringFromDate(platform::Date date);

// The start of the "yyyy-MM-dd" day in the device's zone; absent when the text is no such day.
KESTROVA_APP_CORE_API std::optional<platform::Date> dateFromSimpleString(const std::string& string);
// Today as "yyyy-MM-dd" in the device's zone.
KESTROVA_APP_CORE_API std::string getSimpleDateStringForToday();
// The same as dateFromSimpleString: the first moment of that day in the device's zone.
KESTROVA_APP_CORE_API std::optional<platform::Date> formatStringDate(const std::string& string);
// Today as "yyyy-MM-dd", written in the device's own locale.
KESTROVA_APP_CORE_API std::string getTodayDateFormat();

// Today (the calendar day of the zone, the device's when none is given) at hours:minutes:00.
KESTROVA_APP_CORE_API std::optional<platform::Date> dateAt(int hours, int minutes,
                                                           const std::optional<platform::TimeZone>& timeZone);
// Support answers strictly between 07:00 and 22:00 New York time, whatever the device's zone.
KESTROVA_APP_CORE_API bool isSupportAvailable();

// "Now", "Yesterday", "3 Days Ago"...: how long ago the date text was, by the largest calendar unit that
// holds. ISO comparison measures from the ISO moment to now; otherwise from the start of the "yyyy-MM-dd" day
// to the start of today. Empty for no text, "1 Minute" for text that does not parse.
KESTROVA_APP_CORE_API std::string getDateDifference(const std::optional<std::string>& fromDate, bool numericDates,
                                                    bool isISODateComparision);

// "dd-MM-yyyy hh:mm a" in the named zone (the device's when it names none) written again in normal form;
// absent when the text does not parse.
KESTROVA_APP_CORE_API std::optional<std::string> toAbbreviatedTimeZoneString(const std::string& timeZoneId,
                                                                             const std::string& dateToConvert);
// An Eastern Standard Time "H:mm:ss" as "h:mm a" in the device's zone; absent when the text does not parse.
KESTROVA_APP_CORE_API std::optional<std::string> toConvertEstTOLocalTime(const std::string& date);

// The date written with the pattern in the POSIX locale and the device's zone.
KESTROVA_APP_CORE_API std::string toString(platform::Date date, const std::string& format);
