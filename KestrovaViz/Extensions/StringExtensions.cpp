/*
 * Passes both text rules to the platform's Unicode routines: NFC normalisation and a one-character
 * prefix.
 */
#include "KestrovaViz/Extensions/StringExtensions.h"

#include "Platform/Text/Text.h"

namespace viz {

std::string canonicalText(const std::string& text) { return platform::text::normalizedNFC(text); }

std::string firstCharacter(const std::string& text) { return platform::text::prefix(text, 1); }

}  // namespace viz
