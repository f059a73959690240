#pragma once
// The app's plain text helpers: the localization lookup every screen and model goes through and the small pure
// text operations they share. Free functions on UTF-8 text; none keeps state, all may run on any thread.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Platform/Foundation/StringFormat.h"

// The string table's text for the key, or the key itself when the table has none. The comment is only for
// translators.
KESTROVA_APP_CORE_API std::string localizedString(const std::string& key, const std::string& comment = "");

// The looked-up text used as a format and filled from the arguments, with the safe formatter: the table's
// texts are never handed to printf.
template <typename... Arguments>
requires(sizeof...(Arguments) > 0 && (std::constructible_from<platform::FormatArgument, Arguments> && ...)) std::string
    localizedString(const std::string& key, const std::string& comment, Arguments&&... arguments) {
    return platform::format(localizedString(key, comment), std::forward<Arguments>(arguments)...);
}

// True when the text is not empty and every character is a decimal digit of any script.
KESTROVA_APP_CORE_API bool isNumber(const std::string& text);

// True for "1", "yes", "true", "t", "y", false for "0", "no", "false", "f", "n", in any letter case and
// untrimmed; nothing for anything else.
KESTROVA_APP_CORE_API std::optional<bool> boolValue(const std::string& text);

// A service classification code as a category name: "FINANCIAL_DATA" gives "Financial", "ONLINE ACTIVITY"
// gives "OnlineActivity"; words with lower-case letters stay as they are.
KESTROVA_APP_CORE_API std::string formatSelectedCategoryString(const std::string& text);

// All-lower-case words capitalised, words kept apart by single spaces: "IP address" gives "IP Address".
KESTROVA_APP_CORE_API std::string capitalizeLowercasedWords(const std::string& text);

// The first character in upper case, the rest unchanged.
KESTROVA_APP_CORE_API std::string capitalizingFirstLetter(const std::string& text);

// The provider word of an e-mail address in lower case ("gmail" for "Ann@GMail.com"): the first dot-separated
// piece after the last "@"; nothing when the text has no "@".
KESTROVA_APP_CORE_API std::optional<std::string> emailAddressDomain(const std::string& text);
