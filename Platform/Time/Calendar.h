#pragma once
// Calendar arithmetic in a time zone: the fields of a date (year, month, day,
// hour...), the date that given fields name, the start of a day, "today" and
// "yesterday", and the span between two dates split into calendar units.
// A Calendar is a small value; every operation is safe on any thread.

#include <optional>
#include <utility>
#include <vector>

#include "Platform/Core/Export.h"
#include "Platform/Time/Date.h"
#include "Platform/Time/TimeZone.h"

namespace platform {

// Gregorian, or ISO 8601 (Gregorian with weeks starting on Monday and the first
// week of a year being the first with four of its days).
enum class CalendarIdentifier { gregorian, iso8601 };

// Calendar fields; absent ones were not asked for. Months and days count from 1.
struct PLATFORM_CORE_API DateComponents {
    std::optional<int> year = std::nullopt;
    std::optional<int> month = std::nullopt;
    std::optional<int> weekOfYear = std::nullopt;
    std::optional<int> day = std::nullopt;
    std::optional<int> hour = std::nullopt;
    std::optional<int> minute = std::nullopt;
    std::optional<int> second = std::nullopt;
    bool operator==(const DateComponents&) const = default;
};

class PLATFORM_CORE_API Calendar {
public:
    enum class Component { year, month, weekOfYear, day, hour, minute, second };

    explicit Calendar(CalendarIdentifier identifier = CalendarIdentifier::gregorian,
                      TimeZone timeZone = TimeZone::autoupdatingCurrent())
        : identifier_(identifier), timeZone_(std::move(timeZone)) {}
    // The device's calendar: Gregorian in the device's zone, following changes of it.
    static Calendar current() { return Calendar(); }

    CalendarIdentifier identifier() const { return identifier_; }
    const TimeZone& timeZone() const { return timeZone_; }
    void setTimeZone(TimeZone timeZone) { timeZone_ = std::move(timeZone); }

    // The asked fields of the date in this calendar's zone.
    DateComponents dateComponents(const std::vector<Component>& components, Date date) const;
    // The span from `from` to `to` in the asked units, larger units first, each
    // smaller unit holding what the larger ones leave (10 days asked as weeks
    // and days are 1 week and 3 days). Negative when `to` is earlier; the
    // fraction of a second is dropped.
    DateComponents dateComponents(const std::vector<Component>& components, Date from, Date to) const;
    // The date the given fields name in this calendar's zone; absent fields take
    // their smallest value (1970, January, the 1st, midnight) and values beyond
    // their range carry over (day 32 of January is 1 February). A wall time
    // skipped by a daylight-saving change reads with the offset before it.
    // The week of the year is not read.
    std::optional<Date> date(const DateComponents& components) const;

    // The first moment of the date's day (midnight, or the first moment after a
    // skipped midnight).
    Date startOfDay(Date date) const;
    bool isDateInToday(Date date) const;
    bool isDateInYesterday(Date date) const;
    bool isDate(Date date, Date inSameDayAs) const;

    bool operator==(const Calendar&) const = default;

private:
    CalendarIdentifier identifier_;
    TimeZone timeZone_;
};

}  // namespace platform
