#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeWorker.h"

#include <charconv>

#include "Kestrova/UI/Extensions/StringExtensions.h"

namespace {
// The whole text as a decimal number (leading zeros allowed), or none.
std::optional<long long> wholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The lowest ZIP codes are not delivery areas of a state.
constexpr long long lowestAssignedZipCode = 501;
}  // namespace

std::shared_ptr<platform::Geocoder> SignUpZipCodeWorker::geocoder() {
    if (!geocoder_) geocoder_ = platform::Geocoder::create();
    return geocoder_;
}

void SignUpZipCodeWorker::checkZipCodeValidity(const std::string& zipCode, CompletionHandler completionHandler) {
    auto number = wholeNumber(zipCode);
    if (!number || *number <= lowestAssignedZipCode) {
        if (completionHandler) completionHandler(false, std::nullopt);
        return;
    }
    geocoder()->geocodeAddressString(
        zipCode, [zipCode, completionHandler](std::optional<std::vector<platform::Placemark>> places,
                                              std::optional<platform::Error> error) {
            if (!completionHandler) return;
            const platform::Placemark* first = places && !places->empty() ? &places->front() : nullptr;
            // A matching place without a state cannot complete the sign-up record, so it counts as refused.
            if (first && first->postalCode == zipCode && first->administrativeArea) {
                completionHandler(true, first->administrativeArea);
            } else if (error && error->code == platform::Geocoder::networkErrorCode) {
                completionHandler(false, localizedString("QK_NoInternetConnectionMessage"));
            } else {
                completionHandler(false, std::nullopt);
            }
        });
}
