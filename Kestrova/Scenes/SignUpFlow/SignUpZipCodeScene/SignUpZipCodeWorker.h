#pragma once
// Decides by geocoding whether a ZIP code is real and which state it lies in. A text that is not a whole number
// above 501 is refused at once, before the call returns; otherwise the answer comes from the geocoder on the
// main queue: (true, the state) when the first place has exactly that postal code and a state, (false, the
// no-connection text) when the location service is unreachable, (false, none) otherwise, a matching place
// without a state included. Exactly one answer per check. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Location/Geocoder.h"

class SignUpZipCodeWorker {
public:
    using CompletionHandler = std::function<void(bool, std::optional<std::string>)>;
    virtual ~SignUpZipCodeWorker() = default;

    // Made on first use and kept; another may be put in before a check.
    std::shared_ptr<platform::Geocoder> geocoder();
    void setGeocoder(std::shared_ptr<platform::Geocoder> geocoder) { geocoder_ = std::move(geocoder); }

    virtual void checkZipCodeValidity(const std::string& zipCode, CompletionHandler completionHandler);

private:
    std::shared_ptr<platform::Geocoder> geocoder_;
};
