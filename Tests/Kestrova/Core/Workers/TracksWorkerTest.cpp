/*
 * Checks how TracksWorker chooses between the service and the local object store. On first launch,
 * or when the store yields no tracks, it asks the service and saves the delivered reply whole;
 * otherwise it builds the list from the saved replies. Each test works on its own temporary folder
 * and fires the recorded service callbacks by hand, so it can look at the state before and after a
 * reply.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/Core/CoreData/Tracks.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/TracksWorker.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tests/Support/RecordingMessaging.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;

namespace {

// The name sits under "Tracks" with a capital, while the list around the tracks in a reply is
// called "tracks".
json track(const std::string& name) { return json{{"Tracks", name}}; }

// The tracks' names in order, or nothing for no list.
std::optional<std::vector<std::string>> names(const std::optional<TracksWorker::TrackList>& tracks) {
    // Keeps a missing list apart from an empty one, as the tests expect nothing when no reply is
    // delivered but an empty list when a reply holds no tracks.
    if (!tracks) return std::nullopt;
    std::vector<std::string> result;
    // A track without a name becomes "-" so that it still counts in the comparison.
    for (const auto& each : *tracks) result.push_back(each->trackName().value_or("-"));
    return result;
}

class TracksWorkerTest : public ::testing::Test {
protected:
    // Defaults and store both live in the fresh folder, so a test begins without a launch flag and
    // without saved replies.
    void SetUp() override {
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        store_ = platform::ObjectStore::create("DataModel", folder_.path());
        testing::setCoreDataContainer(store_);
        testing::setMessagingInstance(messaging_);
    }
    void TearDown() override {
        testing::setMessagingInstance(nullptr);
        testing::setCoreDataContainer(nullptr);
        platform::testing::setStandardUserDefaults(nullptr);
    }

    struct Answer {
        std::optional<TracksWorker::TrackList> tracks;
        std::optional<platform::Error> error;
    };
    std::vector<Answer> answers_;
    // The worker is a temporary that is gone before a recorded reply is fired, so its callbacks
    // must work without it. Answers pile up in answers_ in the order of delivery.
    void getTracks() {
        TracksWorker().getTracks(
            [this](std::optional<TracksWorker::TrackList> tracks, std::optional<platform::Error> error) {
                answers_.push_back({tracks, error});
            });
    }
    std::vector<RecordingMessaging::Call> requests() const { return messaging_->callsOf("tracksGet"); }

    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::ObjectStore> store_;
    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
};

TEST_F(TracksWorkerTest, TheFirstUseAsksTheServiceAndLaterOnesReadTheStore) {
    getTracks();
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_FALSE(UserDefaultsHelper::isFirstTimeLaunch());  // set before any reply
    json reply{{"tracks", json::array({track("Digital Footprint"), track("Identity Theft")})}, {"hashCode", "h"}};
    requests()[0].success(reply);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(names(answers_[0].tracks), (std::vector<std::string>{"Digital Footprint", "Identity Theft"}));
    EXPECT_EQ(answers_[0].tracks->at(1)->trackType(), TrackModel::TrackType::identityTheft);
    // The reply is saved as it came, hash included, inside the object's own tracks attribute,
    // hence tracks within tracks.
    EXPECT_EQ(store_->fetchAll("Tracks").objects, (std::vector<json>{json{{"tracks", reply}}}));

    getTracks();
    EXPECT_EQ(requests().size(), 1u);
    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(names(answers_[1].tracks), names(answers_[0].tracks));

    // The stored copy survives a new helper (a restart) and is replaced whole by the next fetched reply.
    store_ = platform::ObjectStore::create("DataModel", folder_.path());
    // The new store opens the same folder, so whatever it returns must have been written to disk.
    testing::setCoreDataContainer(store_);
    CoreDataHelper::sharedInstance().attemptFetch<Tracks>("tracks");
    getTracks();
    EXPECT_EQ(answers_.back().tracks->size(), 2u);
}

TEST_F(TracksWorkerTest, RepliesWithoutTracksAreStoredButAskedForAgain) {
    // With the first launch ruled out, only the empty store can be the reason for the request.
    UserDefaultsHelper::hasLaunchOnce(true);
    getTracks();  // the store is empty: ask the service
    ASSERT_EQ(requests().size(), 1u);
    // A list is no usable reply, but it is saved all the same. It yields no tracks, so the next
    // call asks the service again although the store holds one object.
    requests()[0].success(json::array({1, 2}));
    EXPECT_EQ(names(answers_.back().tracks), std::vector<std::string>{});
    EXPECT_FALSE(answers_.back().error);
    EXPECT_EQ(store_->fetchAll("Tracks").objects.size(), 1u);

    getTracks();
    ASSERT_EQ(requests().size(), 2u);
    requests()[1].success(std::nullopt);  // nothing delivered: no list, no error, store untouched
    EXPECT_EQ(answers_.back().tracks, std::nullopt);
    EXPECT_FALSE(answers_.back().error);
    EXPECT_EQ(store_->fetchAll("Tracks").objects.size(), 1u);

    getTracks();
    platform::Error failure{"QK", -1009, "Offline"};
    // A failure is passed on unchanged and adds nothing to the store.
    requests()[2].error(failure);
    EXPECT_EQ(answers_.back().error, failure);
    EXPECT_FALSE(answers_.back().tracks);
    EXPECT_EQ(store_->fetchAll("Tracks").objects.size(), 1u);
}

TEST_F(TracksWorkerTest, TracksOfSeveralStoredRepliesAreJoinedInFetchOrder) {
    UserDefaultsHelper::hasLaunchOnce(true);
    Tracks::saveTracksInCoreData(json{{"tracks", json::array({track("a")})}});
    Tracks::saveTracksInCoreData(json{{"tracks", json::array({track("b"), 3})}});  // an element that is no track
    Tracks::saveTracksInCoreData(json::array({track("x")}));                       // no dictionary: no tracks
    Tracks::saveTracksInCoreData(json{{"tracks", json::array({track("c")})}});
    // Each save is committed at once, so no change is left pending.
    EXPECT_FALSE(store_->hasChanges());
    getTracks();
    EXPECT_TRUE(requests().empty());
    // The element 3 is skipped without losing its neighbour "b", and the reply that is a bare list
    // adds nothing, so "x" is absent.
    EXPECT_EQ(names(answers_.back().tracks), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
