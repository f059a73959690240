#pragma once
// The stateless input checks that the sign-up, recovery, add-e-mail and profile screens share: keystroke filters
// that answer whether a text field may take an edit, and whole-text checks. Holds no state; never instantiated.
//
// The keystroke filters take what a text field hands its should-change callback: the field's current text (the
// text it shows; empty when it has none), the range being replaced in UTF-16 code units, and the replacement.
// They only answer; they never change the field. Character counts are grapheme clusters.

#include <string>

#include "Kestrova/Core/Export.h"
#include "Platform/Text/Text.h"

class KESTROVA_APP_CORE_API Validator final {
public:
    enum class EmailValidateStatus {
        validEmail,     // well formed, at a supported provider
        invalidDomain,  // well formed, at a provider that is not supported
        invalidFormat,  // one of the dot or "@" faults
        notValid,       // anything else, a supported provider typed only up to its ".co" included
    };

    enum class ValidateUserName : int {
        userNameDoesnotMeetCriteria = 0,
        userNameStartWithCharacter = 1,
        userNameShouldBeFewerThanSixtyFourCharacter = 2,
        userNameShouldBeAlphaNumeric = 3,
        userNameIsValidated = 4,
    };

    static constexpr const char* doublePeriodCharacter = "..";

    Validator() = delete;

    // Whole-text checks; each pattern must match the entire text.
    static bool isNumericCharacters(const std::string& text);           // empty, or ASCII digits only
    static bool validateWhiteSpaceCharacters(const std::string& text);  // something besides white space
    static bool isCharacterValidForName(const std::string& text);       // ASCII letters, white space, "'", "-"
    static bool isFirstCharacterValidForName(const std::string& text);  // exactly one ASCII letter
    static bool isStringContainsNumber(const std::string& text);
    static bool checkUserNameIsAlphaNumeric(const std::string& text);  // 6 to 64 of A-Z a-z 0-9 _ -

    // Names: no leading space, apostrophe or hyphen, no doubled space or hyphen, no plain apostrophe after a
    // typographic one, only name characters, and typing stops at 40 characters. Deletions always pass.
    static bool validateName(const std::string& fieldText, platform::text::Range range,
                             const std::string& replacementString);
    // E-mail fields: the same opening checks as names, no character filter, typing stops at 256 characters.
    static bool validateEmail(const std::string& fieldText, platform::text::Range range,
                              const std::string& replacementString);
    // Phone numbers: ASCII digits only, and never a single "0" or "1" typed first.
    static bool validatePhoneNumber(const std::string& fieldText, platform::text::Range range,
                                    const std::string& replacementString);

    // Classifies an address with a fresh e-mail rule set.
    static EmailValidateStatus checkEmailIsValid(const std::string& address);
};
