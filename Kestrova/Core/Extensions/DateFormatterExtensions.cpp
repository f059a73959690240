/*
 * Builds the shared formatters as function-local statics, which C++ initialises once even when
 * several threads call first, and hands them out by const reference. Code that needs a pattern of
 * its own takes a separate formatter from getSimpleDateFormatter.
 */
#include "Kestrova/Core/Extensions/DateFormatterExtensions.h"

const platform::DateFormatter& getISOFormatter() {
    // This object lives as long as the process, hence the autoupdating zone and not a fixed one.
    static const platform::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ss.SSSZ", platform::Locale::posix(),
                                                   platform::TimeZone::autoupdatingCurrent());
    return formatter;
}

const platform::DateFormatter& getLogDateFormatter() {
    static const platform::DateFormatter formatter("yyyy-MM-dd HH:mm:ss.SSS v", platform::Locale::posix(),
                                                   platform::TimeZone::autoupdatingCurrent());
    return formatter;
}

const platform::DateFormatter& iso8601Full() {
    // The calendar is set after construction, so a lambda finishes the object before it becomes
    // const.
    static const platform::DateFormatter formatter = [] {
        platform::DateFormatter made("yyyy-MM-dd'T'HH:mm:ss.SSSZ", platform::Locale::posix(),
                                     platform::TimeZone::gmt());
        made.setCalendar(platform::CalendarIdentifier::iso8601);
        return made;
    }();
    return formatter;
}

platform::DateFormatter getSimpleDateFormatter(const std::optional<std::string>& format) {
    platform::DateFormatter formatter;
    formatter.setLocale(platform::Locale::posix());
    formatter.setTimeZone(platform::TimeZone::autoupdatingCurrent());
    if (format) formatter.setDateFormat(*format);
    return formatter;
}
