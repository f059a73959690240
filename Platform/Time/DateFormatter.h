#pragma once
// Dates to text and back with a pattern in the platform's date-pattern language
// ("yyyy-MM-dd'T'HH:mm:ss.SSSZ", "MMM d, yyyy"), or with the locale's own
// date and time styles, in a locale and a time zone. Not for durations or
// relative texts ("3 days ago"); those are built from Calendar differences.
//
// Defaults are the platform's: the device's locale and zone, both followed
// when they change, the Gregorian calendar, no pattern. Parsing is strict: the
// whole text must match the pattern and every field must lie in its range, so
// "2024-02-30" or "2024-01-01 junk" give no date.
//
// One formatter may be shared between threads: each use holds its lock, since
// the underlying ICU formatter is not thread-safe. Copies carry the settings,
// not the lock; a moved-from formatter may only be assigned to or destroyed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/Export.h"
#include "Platform/Text/Locale.h"
#include "Platform/Time/Calendar.h"
#include "Platform/Time/Date.h"
#include "Platform/Time/TimeZone.h"

namespace platform {

class PLATFORM_CORE_API DateFormatter final {
public:
    enum class Style { none, shortStyle, mediumStyle, longStyle, fullStyle };

    DateFormatter();
    explicit DateFormatter(std::string dateFormat, Locale locale = Locale::autoupdatingCurrent(),
                           TimeZone timeZone = TimeZone::autoupdatingCurrent());
    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;
    ~DateFormatter();

    // Setting a pattern clears the styles; setting a style clears the pattern.
    void setDateFormat(std::string dateFormat);
    std::string dateFormat() const;
    void setDateStyle(Style style);
    void setTimeStyle(Style style);
    void setLocale(Locale locale);
    Locale locale() const;
    void setTimeZone(TimeZone timeZone);
    TimeZone timeZone() const;
    void setCalendar(CalendarIdentifier calendar);

    std::string string(Date date) const;
    // Absent when the text does not match the pattern as a whole, and for the
    // empty text.
    std::optional<Date> date(std::string_view text) const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform
