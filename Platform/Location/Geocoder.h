#pragma once
// Forward geocoding of a United States ZIP code to the state it lies in, answered from a table of the postal
// service's three-digit ZIP prefixes that ships with the app, so no location service or network is needed. A
// text holding a five-digit ZIP (alone, or as a token of an address, ZIP+4 included) yields one place with that
// postal code and the state's two-letter abbreviation as its administrative area; anything else yields no place.
// Not a street-address geocoder: it knows nothing below the ZIP prefix, so an unused ZIP inside an assigned
// prefix is still answered. Answers come on the main queue, never inside the call. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"
#include "Platform/Core/Object.h"

namespace platform {

struct PLATFORM_CORE_API Placemark {
    std::optional<std::string> postalCode;
    std::optional<std::string> administrativeArea;
    std::optional<std::string> isoCountryCode;

    bool operator==(const Placemark&) const = default;
};

class PLATFORM_CORE_API Geocoder : public Object {
public:
    static constexpr const char* errorDomain = "kCLErrorDomain";
    // The location service could not be reached.
    static constexpr int networkErrorCode = 2;
    // The text named no place.
    static constexpr int geocodeFoundNoResultCode = 8;

    using CompletionHandler = std::function<void(std::optional<std::vector<Placemark>>, std::optional<Error>)>;

    static std::shared_ptr<Geocoder> create();

    // Exactly one answer per request: places, or an error and no places.
    virtual void geocodeAddressString(const std::string& address, CompletionHandler completionHandler);

    // The state abbreviation of a five-digit ZIP code's prefix, or none for an unassigned prefix or a text that
    // is not five ASCII digits.
    static std::optional<std::string> stateForZipCode(const std::string& zipCode);

protected:
    Geocoder() = default;
};

namespace testing {
// While false, every request answers the network error, as the location service does without a connection.
PLATFORM_CORE_API void setGeocoderNetworkAvailable(bool available);
}  // namespace testing

}  // namespace platform
