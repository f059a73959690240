/*
 * Checks a geocoder that recognises US ZIP codes in text and names the state from them. The helper
 * sends one address, confirms that nothing is answered inside the call, and then runs the main
 * loop until the answer has arrived.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Platform/Location/Geocoder.h"
#include "Tests/Support/TestSupport.h"

using platform::Geocoder;
using platform::Placemark;
using testsupport::runLoop;

namespace {

// answered is kept apart from the two optionals, so a completion that never ran differs from one
// that brought nothing.
struct Answer {
    bool answered = false;
    std::optional<std::vector<Placemark>> places;
    std::optional<platform::Error> error;
};

Answer geocode(const std::string& address) {
    Answer answer;
    // The geocoder is not kept by the caller, so the answer has to arrive without anyone here
    // holding it. The captured local outlives the callback because the loop runs before the
    // return.
    Geocoder::create()->geocodeAddressString(address, [&answer](auto places, auto error) {
        answer.answered = true;
        answer.places = std::move(places);
        answer.error = std::move(error);
    });
    EXPECT_FALSE(answer.answered) << "answers come on the main queue, never inside the call";
    runLoop().runUntilIdle();
    return answer;
}

TEST(Geocoder, AFiveDigitZipAloneOrInAnAddressNamesItsStateByPrefix) {
    struct Case {
        std::string address;
        std::string zip;
        std::string state;
    };
    // 20166 and 20201 share their first two digits but lie in different states, so two digits do
    // not decide. The ZIP+4 form gives back its first five digits.
    const std::vector<Case> cases = {
        {"75063", "75063", "TX"}, {"10001", "10001", "NY"}, {"99501", "99501", "AK"},
        {"00501", "00501", "NY"}, {"20166", "20166", "VA"}, {"20201", "20201", "DC"},
        {"73301", "73301", "TX"}, {"96701", "96701", "HI"}, {"Irving, TX 75063-1234", "75063", "TX"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.address);
        auto answer = geocode(testCase.address);
        ASSERT_TRUE(answer.answered);
        EXPECT_FALSE(answer.error);
        ASSERT_TRUE(answer.places);
        ASSERT_EQ(answer.places->size(), 1u);
        EXPECT_EQ(answer.places->front(), (Placemark{testCase.zip, testCase.state, "US"}));
    }
}

TEST(Geocoder, TextWithoutAnAssignedZipNamesNoPlace) {
    // Covers too few digits, too many, unassigned prefixes and a malformed extension.
    for (const std::string address : {"", "7506", "750631", "00012", "00400", "ZIP 7506x", "12345-67"}) {
        SCOPED_TRACE(address);
        auto answer = geocode(address);
        ASSERT_TRUE(answer.answered);
        EXPECT_FALSE(answer.places);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->domain, Geocoder::errorDomain);
        EXPECT_EQ(answer.error->code, Geocoder::geocodeFoundNoResultCode);
    }
}

TEST(Geocoder, WithoutTheNetworkEveryRequestAnswersTheNetworkError) {
    platform::testing::setGeocoderNetworkAvailable(false);
    auto answer = geocode("75063");
    // Restored before the assertions, since a failing ASSERT leaves the test at once and the
    // setting would carry over to later tests.
    platform::testing::setGeocoderNetworkAvailable(true);
    ASSERT_TRUE(answer.answered);
    EXPECT_FALSE(answer.places);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code, Geocoder::networkErrorCode);
    EXPECT_TRUE(geocode("75063").places) << "back once the network is";
}

}  // namespace
