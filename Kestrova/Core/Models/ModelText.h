#pragma once
// The text conventions of the data service's records: its flags sent as words,
// its date format, and the two normalisations of personal-data names. Shared by
// the footprint records; nothing here reads the string table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Export.h"

namespace modeltext {

// "1", "yes", "true", "t", "y" are true and "0", "no", "false", "f", "n" false,
// in any letter case; any other text (no trimming) gives nothing.
KESTROVA_APP_CORE_API std::optional<bool> boolValue(std::string_view text);

// Words split at single spaces; a word entirely in lower case is capitalised,
// any other is kept: "email address" gives "Email Address", "SSN" stays.
KESTROVA_APP_CORE_API std::string capitalizeLowercasedWords(std::string_view text);

// Words split at single spaces; a word entirely in upper case is capitalised,
// any other is kept; the words joined without separator, up to the first "_".
KESTROVA_APP_CORE_API std::string formatSelectedCategoryString(std::string_view text);

// A service date ("yyyy-MM-dd'T'HH:mm:ss.SSSZ", UTC, POSIX locale, ISO 8601
// calendar) as whole seconds since 1970, the fraction dropped; nothing when the
// text does not match.
KESTROVA_APP_CORE_API std::optional<std::int64_t> serviceDateSeconds(std::string_view text);

}  // namespace modeltext
