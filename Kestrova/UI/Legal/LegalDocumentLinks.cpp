/*
 * Judges a link by the text before its first colon alone; a link without a colon is refused.
 */
#include "Kestrova/UI/Legal/LegalDocumentLinks.h"

#include <algorithm>

bool isOpenableLegalLink(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // Lower-casing lets "HTTPS:" pass like "https:".
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}
