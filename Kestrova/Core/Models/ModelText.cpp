#include "Kestrova/Core/Models/ModelText.h"

#include <cmath>
#include <vector>

#include "Kestrova/Core/Extensions/DateFormatterExtensions.h"
#include "Platform/Text/Text.h"
#include "Platform/Time/DateFormatter.h"

namespace modeltext {
namespace {
std::vector<std::string_view> wordsAtSingleSpaces(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        auto space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

bool isAscii(std::string_view text) {
    for (unsigned char character : text) {
        if (character >= 0x80) return false;
    }
    return true;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

bool digitsAt(std::string_view text, std::size_t offset, std::size_t count, int& value) {
    value = 0;
    for (std::size_t index = offset; index < offset + count; ++index) {
        char character = text[index];
        if (character < '0' || character > '9') return false;
        value = value * 10 + (character - '0');
    }
    return true;
}

// Every account carries a service date, and the general formatter costs more
// than the rest of an account's decoding together. Texts in the exact shape the
// service writes, with every field comfortably in range, are read here; anything
// else (other shapes, out-of-range fields, dates before the Gregorian reform)
// goes to the formatter, which stays the authority on what parses.
std::optional<std::int64_t> canonicalServiceDate(std::string_view text) {
    // "yyyy-MM-ddTHH:mm:ss.SSS+hhmm"
    if (text.size() != 28 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || (text[23] != '+' && text[23] != '-')) {
        return std::nullopt;
    }
    int year, month, day, hour, minute, second, millisecond, offsetHours, offsetMinutes;
    if (!digitsAt(text, 0, 4, year) || !digitsAt(text, 5, 2, month) || !digitsAt(text, 8, 2, day) ||
        !digitsAt(text, 11, 2, hour) || !digitsAt(text, 14, 2, minute) || !digitsAt(text, 17, 2, second) ||
        !digitsAt(text, 20, 3, millisecond) || !digitsAt(text, 24, 2, offsetHours) ||
        !digitsAt(text, 26, 2, offsetMinutes)) {
        return std::nullopt;
    }
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1600 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 59 || offsetHours > 14 ||
        offsetMinutes > 59) {
        return std::nullopt;
    }
    std::int64_t seconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                           hour * 3600 + minute * 60 + second;
    std::int64_t offset = offsetHours * 3600 + offsetMinutes * 60;
    std::int64_t whole = text[23] == '+' ? seconds - offset : seconds + offset;
    // The fraction is dropped toward zero, which before 1970 means one second up.
    return whole < 0 && millisecond > 0 ? whole + 1 : whole;
}

}  // namespace

std::optional<bool> boolValue(std::string_view text) {
    // No text outside ASCII lower-cases to one of these words, so ASCII rules are
    // exact here and keep the Unicode case mapping off the account-decoding path.
    if (text.size() > 5 || !isAscii(text)) return std::nullopt;
    std::string lowered(text);
    for (auto& character : lowered) {
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    }
    if (lowered == "1" || lowered == "yes" || lowered == "true" || lowered == "t" || lowered == "y") return true;
    if (lowered == "0" || lowered == "no" || lowered == "false" || lowered == "f" || lowered == "n") return false;
    return std::nullopt;
}

std::string capitalizeLowercasedWords(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    bool first = true;
    for (auto word : wordsAtSingleSpaces(text)) {
        if (!first) result += ' ';
        first = false;
        if (platform::text::lowercased(word) == word) {
            result += platform::text::capitalized(word);
        } else {
            result += word;
        }
    }
    return result;
}

std::string formatSelectedCategoryString(std::string_view text) {
    std::string joined;
    for (auto word : wordsAtSingleSpaces(text)) {
        if (platform::text::uppercased(word) == word) {
            joined += platform::text::capitalized(word);
        } else {
            joined += word;
        }
    }
    return joined.substr(0, joined.find('_'));
}

std::optional<std::int64_t> serviceDateSeconds(std::string_view text) {
    if (auto seconds = canonicalServiceDate(text)) return seconds;
    auto date = ::iso8601Full().date(text);
    if (!date) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(date->timeIntervalSince1970()));
}

}  // namespace modeltext
