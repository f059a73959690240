/*
 * Finds the first ZIP-shaped token in a text, turns its first three digits into a number and looks
 * that number up in a constant table of ranges. The result, a place or an error but not both, is
 * settled inside the call and then posted to the main queue. The only mutable state is one
 * process-wide flag, read at the start of each request.
 */
#include "Platform/Location/Geocoder.h"

#include <atomic>
#include <cctype>

#include "Platform/Dispatch/DispatchQueue.h"

namespace platform {

namespace {

// Atomic, so a test may flip it from a thread other than the one geocoding.
std::atomic<bool> networkAvailable{true};

// The postal service's three-digit ZIP prefixes by state, territory and military post, inclusive ranges in
// ascending order. Prefixes not listed are unassigned.
struct PrefixRange {
    // Both ends belong to the range, so a single prefix has first equal to last.
    int first;
    int last;
    const char* state;
};

// Leading zeros are left off, since C++ would read 010 as octal: "02139" has prefix 021, looked up
// as 21, which falls in 10 to 27, "MA".
constexpr PrefixRange prefixRanges[] = {
    {5, 5, "NY"},     {6, 7, "PR"},     {8, 8, "VI"},     {9, 9, "PR"},     {10, 27, "MA"},   {28, 29, "RI"},
    {30, 38, "NH"},   {39, 49, "ME"},   {50, 54, "VT"},   {55, 55, "MA"},   {56, 59, "VT"},   {60, 69, "CT"},
    {70, 89, "NJ"},   {90, 98, "AE"},   {100, 149, "NY"}, {150, 196, "PA"}, {197, 199, "DE"}, {200, 200, "DC"},
    {201, 201, "VA"}, {202, 205, "DC"}, {206, 219, "MD"}, {220, 246, "VA"}, {247, 268, "WV"}, {270, 289, "NC"},
    {290, 299, "SC"}, {300, 319, "GA"}, {320, 339, "FL"}, {340, 340, "AA"}, {341, 349, "FL"}, {350, 369, "AL"},
    {370, 385, "TN"}, {386, 397, "MS"}, {398, 399, "GA"}, {400, 427, "KY"}, {430, 459, "OH"}, {460, 479, "IN"},
    {480, 499, "MI"}, {500, 528, "IA"}, {530, 549, "WI"}, {550, 567, "MN"}, {569, 569, "DC"}, {570, 577, "SD"},
    {580, 588, "ND"}, {590, 599, "MT"}, {600, 629, "IL"}, {630, 658, "MO"}, {660, 679, "KS"}, {680, 693, "NE"},
    {700, 715, "LA"}, {716, 729, "AR"}, {730, 732, "OK"}, {733, 733, "TX"}, {734, 749, "OK"}, {750, 799, "TX"},
    {800, 816, "CO"}, {820, 831, "WY"}, {832, 838, "ID"}, {840, 847, "UT"}, {850, 865, "AZ"}, {870, 884, "NM"},
    {885, 885, "TX"}, {889, 898, "NV"}, {900, 961, "CA"}, {962, 966, "AP"}, {967, 968, "HI"}, {969, 969, "GU"},
    {970, 979, "OR"}, {980, 994, "WA"}, {995, 999, "AK"},
};

bool isDigits(const std::string& text, std::size_t from, std::size_t count) {
    // Lets callers ask past the end: for "12345-" the ZIP+4 check asks for four digits from index
    // 6 and gets false.
    if (from + count > text.size()) return false;
    for (std::size_t index = from; index < from + count; ++index)
        if (!std::isdigit(static_cast<unsigned char>(text[index]))) return false;
    return true;
}

bool isDigitAt(const std::string& text, std::size_t index) {
    // An index past the end counts as no digit, so the end of the text closes a token. The cast
    // matters because isdigit is undefined for negative char values.
    return index < text.size() && std::isdigit(static_cast<unsigned char>(text[index]));
}

// The first five-digit token of the text: not part of a longer run of digits, optionally followed by "-" and
// four digits (ZIP+4).
std::optional<std::string> zipToken(const std::string& text) {
    for (std::size_t start = 0; start + 5 <= text.size(); ++start) {
        // Skips starts in the middle of a run, so "123456" does not yield "23456".
        if (start > 0 && isDigitAt(text, start - 1)) continue;
        if (!isDigits(text, start, 5)) continue;
        std::size_t after = start + 5;
        if (isDigitAt(text, after)) continue;
        // A hyphen must lead to exactly four digits: "12345-6789" gives "12345", while "12345-678"
        // gives nothing.
        if (after < text.size() && text[after] == '-' && !(isDigits(text, after + 1, 4) && !isDigitAt(text, after + 5)))
            continue;
        return text.substr(start, 5);
    }
    return std::nullopt;
}

}  // namespace

// The constructor is protected, so make_shared could not reach it.
std::shared_ptr<Geocoder> Geocoder::create() { return std::shared_ptr<Geocoder>(new Geocoder()); }

std::optional<std::string> Geocoder::stateForZipCode(const std::string& zipCode) {
    // The check keeps stoi from throwing below.
    if (zipCode.size() != 5 || !isDigits(zipCode, 0, 5)) return std::nullopt;
    int prefix = std::stoi(zipCode.substr(0, 3));
    // The ranges do not overlap, so the first match is the sole one; a gap such as 269 falls
    // through to nothing.
    for (const auto& range : prefixRanges)
        if (prefix >= range.first && prefix <= range.last) return std::string(range.state);
    return std::nullopt;
}

void Geocoder::geocodeAddressString(const std::string& address, CompletionHandler completionHandler) {
    std::optional<std::vector<Placemark>> places;
    std::optional<Error> error;
    if (!networkAvailable) {
        error =
            Error{errorDomain, networkErrorCode, "The operation couldn\u2019t be completed. (kCLErrorDomain error 2.)"};
    } else if (auto zip = zipToken(address); zip && stateForZipCode(*zip)) {
        places = std::vector<Placemark>{Placemark{*zip, stateForZipCode(*zip), "US"}};
    } else {
        error = Error{errorDomain, geocodeFoundNoResultCode,
                      "The operation couldn\u2019t be completed. (kCLErrorDomain error 8.)"};
    }
    DispatchQueue::main().async(
        [completionHandler = std::move(completionHandler), places = std::move(places), error = std::move(error)] {
            // An empty std::function would throw when called.
            if (completionHandler) completionHandler(places, error);
        });
}

namespace testing {
void setGeocoderNetworkAvailable(bool available) { networkAvailable = available; }
}  // namespace testing

}  // namespace platform
