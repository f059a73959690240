/*
 * Formats and parses dates through an ICU formatter that is built on first use and cached in
 * State. Setters change a setting under the mutex and mark the cache stale; string(), date() and,
 * for styled formatters, dateFormat() then call State::current(), which rebuilds if needed. The
 * lock is held from that call until the ICU work is done, because another thread's rebuild would
 * close the formatter in use. ICU failures give an empty string or no date.
 */
#include "Platform/Time/DateFormatter.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/unistr.h>

#include <cmath>
#include <mutex>

namespace platform {

struct DateFormatter::State {
    std::string pattern;
    Style dateStyle = Style::none;
    Style timeStyle = Style::none;
    Locale locale = Locale::autoupdatingCurrent();
    TimeZone timeZone = TimeZone::autoupdatingCurrent();
    CalendarIdentifier calendar = CalendarIdentifier::gregorian;

    // The ICU formatter for the settings above, rebuilt when a setting changes
    // or when the device's locale or zone it was built with has moved on.
    mutable std::mutex mutex;
    // Owned here: closed by the destructor and by current() before a rebuild. Null until the first
    // use and after a failed build.
    mutable UDateFormat* formatter = nullptr;
    mutable bool stale = true;
    // The identifiers the formatter was built with. An autoupdating locale or zone changes without
    // a setter call, so stale alone would not notice it.
    mutable std::string builtLocale;
    mutable std::string builtZone;

    State() = default;
    // Copies the settings only. The new State starts with no formatter and stale set, so it builds
    // its own; sharing the pointer would close it twice.
    State(const State& other)
        : pattern(other.pattern),
          dateStyle(other.dateStyle),
          timeStyle(other.timeStyle),
          locale(other.locale),
          timeZone(other.timeZone),
          calendar(other.calendar) {}
    ~State() {
        if (formatter) udat_close(formatter);
    }

    // The caller must hold mutex. The pointer stays owned by State and is valid until the next
    // rebuild; null means ICU refused the settings.
    UDateFormat* current() const;
};

namespace {

icu::UnicodeString toICUString(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

UDateFormatStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
    case DateFormatter::Style::none: return UDAT_NONE;
    case DateFormatter::Style::shortStyle: return UDAT_SHORT;
    case DateFormatter::Style::mediumStyle: return UDAT_MEDIUM;
    case DateFormatter::Style::longStyle: return UDAT_LONG;
    case DateFormatter::Style::fullStyle: return UDAT_FULL;
    }
    return UDAT_NONE;
}

// ICU counts in milliseconds; a Date's binary fraction is rounded to the
// microsecond first, so that 0.123 s formats as 123 ms and not 122.
UDate toICUDate(Date date) { return std::round(date.timeIntervalSince1970() * 1e6) / 1e3; }

std::string format(const UDateFormat* formatter, UDate millis) {
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = udat_format(formatter, millis, buffer, 128, nullptr, &status);
    // On overflow ICU still reports the full length, say 200 units, so the second call gets a
    // buffer of that size. It leaves no room for a terminator, which ICU reports as a warning and
    // not a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        std::u16string larger(static_cast<std::size_t>(length), u'\0');
        status = U_ZERO_ERROR;
        length = udat_format(formatter, millis, larger.data(), length, nullptr, &status);
        if (U_FAILURE(status)) return {};
        std::string result;
        icu::UnicodeString(larger.data(), length).toUTF8String(result);
        return result;
    }
    if (U_FAILURE(status)) return {};
    std::string result;
    icu::UnicodeString(buffer, length).toUTF8String(result);
    return result;
}

// ICU stops quietly where the match ends, so the position is compared with the length. With
// pattern yyyy-MM-dd, "2024-01-01 junk" stops at 10 of 15 and is refused.
std::optional<UDate> parseWhole(const UDateFormat* formatter, const icu::UnicodeString& text) {
    int32_t position = 0;
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = udat_parse(formatter, text.getBuffer(), text.length(), &position, &status);
    if (U_FAILURE(status) || position != text.length()) return std::nullopt;
    return millis;
}

}  // namespace

UDateFormat* DateFormatter::State::current() const {
    const auto localeIdentifier = locale.identifier();
    const auto zoneIdentifier = timeZone.identifier();
    if (!stale && formatter && localeIdentifier == builtLocale && zoneIdentifier == builtZone) return formatter;

    if (formatter) udat_close(formatter);
    formatter = nullptr;
    // Cleared even if the build below fails; the null formatter then makes the next call try
    // again.
    stale = false;
    builtLocale = localeIdentifier;
    builtZone = zoneIdentifier;

    const bool styled = dateStyle != Style::none || timeStyle != Style::none;
    const auto zone = toICUString(zoneIdentifier);
    const auto patternText = toICUString(pattern);
    UErrorCode status = U_ZERO_ERROR;
    // udat_open takes the time style before the date style. UDAT_PATTERN in both places makes it
    // read the pattern instead; with one style set, the other goes in as UDAT_NONE and that part
    // is left out.
    UDateFormat* made =
        udat_open(styled ? icuStyle(timeStyle) : UDAT_PATTERN, styled ? icuStyle(dateStyle) : UDAT_PATTERN,
                  localeIdentifier.c_str(), zone.getBuffer(), zone.length(), styled ? nullptr : patternText.getBuffer(),
                  styled ? 0 : patternText.length(), &status);
    if (U_FAILURE(status)) {
        if (made) udat_close(made);
        return nullptr;
    }
    // Strict parsing refuses out-of-range fields instead of carrying them over. The calendar
    // cloned below inherits the setting.
    udat_setLenient(made, false);
    if (calendar == CalendarIdentifier::iso8601) {
        // udat_getCalendar gives read-only access to the formatter's own calendar, so the week
        // rules are set on a clone. udat_setCalendar copies that clone, which is why it is closed
        // here.
        UCalendar* iso = ucal_clone(udat_getCalendar(made), &status);
        if (U_SUCCESS(status)) {
            ucal_setAttribute(iso, UCAL_FIRST_DAY_OF_WEEK, UCAL_MONDAY);
            ucal_setAttribute(iso, UCAL_MINIMAL_DAYS_IN_FIRST_WEEK, 4);
            udat_setCalendar(made, iso);
            ucal_close(iso);
        }
    }
    formatter = made;
    return formatter;
}

DateFormatter::DateFormatter() : state_(std::make_unique<State>()) {}

// No lock is needed, since no other thread can reach the new State yet, and it already starts out
// stale.
DateFormatter::DateFormatter(std::string dateFormat, Locale locale, TimeZone timeZone) : DateFormatter() {
    state_->pattern = std::move(dateFormat);
    state_->locale = std::move(locale);
    state_->timeZone = std::move(timeZone);
}

DateFormatter::DateFormatter(const DateFormatter& other) {
    // Locks the source so that a setter on another thread cannot change the settings halfway
    // through the copy.
    std::lock_guard lock(other.state_->mutex);
    state_ = std::make_unique<State>(*other.state_);
}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    // Copies first, then moves the copy in, so two formatter locks are never held together. The
    // target's old State is destroyed with its mutex, so no other thread may be using the target.
    if (this != &other) *this = DateFormatter(other);
    return *this;
}

// Defaulted here because unique_ptr needs the complete State to destroy it.
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;
DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string dateFormat) {
    std::lock_guard lock(state_->mutex);
    state_->pattern = std::move(dateFormat);
    // The styles must go, because current() prefers them to the pattern.
    state_->dateStyle = state_->timeStyle = Style::none;
    state_->stale = true;
}

std::string DateFormatter::dateFormat() const {
    std::lock_guard lock(state_->mutex);
    if (state_->dateStyle == Style::none && state_->timeStyle == Style::none) return state_->pattern;
    // A styled formatter's pattern is the one the locale gives for its styles.
    const auto* formatter = state_->current();
    if (!formatter) return {};
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    // False asks for the standard pattern letters, not localized ones. A pattern longer than the
    // buffer is a failure and gives an empty string.
    const int32_t length = udat_toPattern(formatter, false, buffer, 256, &status);
    if (U_FAILURE(status)) return {};
    std::string pattern;
    icu::UnicodeString(buffer, length).toUTF8String(pattern);
    return pattern;
}

// Leaves the time style alone, so the two styles can be set in either order. Setting none also
// clears the pattern.
void DateFormatter::setDateStyle(Style style) {
    std::lock_guard lock(state_->mutex);
    state_->dateStyle = style;
    state_->pattern.clear();
    state_->stale = true;
}

void DateFormatter::setTimeStyle(Style style) {
    std::lock_guard lock(state_->mutex);
    state_->timeStyle = style;
    state_->pattern.clear();
    state_->stale = true;
}

void DateFormatter::setLocale(Locale locale) {
    std::lock_guard lock(state_->mutex);
    state_->locale = std::move(locale);
    state_->stale = true;
}

Locale DateFormatter::locale() const {
    std::lock_guard lock(state_->mutex);
    return state_->locale;
}

void DateFormatter::setTimeZone(TimeZone timeZone) {
    std::lock_guard lock(state_->mutex);
    state_->timeZone = std::move(timeZone);
    state_->stale = true;
}

TimeZone DateFormatter::timeZone() const {
    std::lock_guard lock(state_->mutex);
    return state_->timeZone;
}

void DateFormatter::setCalendar(CalendarIdentifier calendar) {
    std::lock_guard lock(state_->mutex);
    state_->calendar = calendar;
    // Needed for the new week rules to take effect: current() compares the locale and zone, but
    // not the calendar.
    state_->stale = true;
}

std::string DateFormatter::string(Date date) const {
    std::lock_guard lock(state_->mutex);
    const auto* formatter = state_->current();
    return formatter ? format(formatter, toICUDate(date)) : std::string();
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
    // An empty pattern would "match" the empty text and name an arbitrary moment.
    if (text.empty()) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    const auto* formatter = state_->current();
    if (!formatter) return std::nullopt;
    const auto millis = parseWhole(formatter, toICUString(text));
    if (!millis) return std::nullopt;
    return Date::fromTimeIntervalSince1970(*millis / 1e3);
}

}  // namespace platform
