/*
 * Converts links to text with a switch and reads text back by comparing it with that switch's
 * results, so both directions share one spelling.
 */
#include "Kestrova/Core/DeeplinkUrl.h"

std::string toString(DeeplinkUrl link) {
    switch (link) {
    case DeeplinkUrl::login: return "qk://login";
    case DeeplinkUrl::scanResult: return "qk://scanresult";
    case DeeplinkUrl::settings: return "qk://settings";
    case DeeplinkUrl::gmailOrOutlookEmail: return "qk://gmailOrOutlookEmail";
    }
    return {};
}

template <>
std::optional<DeeplinkUrl> fromString<DeeplinkUrl>(std::string_view text) {
    // A new link must join this list too, or its text reads back as nothing.
    for (auto link :
         {DeeplinkUrl::login, DeeplinkUrl::scanResult, DeeplinkUrl::settings, DeeplinkUrl::gmailOrOutlookEmail}) {
        if (text == toString(link)) return link;
    }
    return std::nullopt;
}
