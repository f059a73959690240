/*
 * Drives the learning center's screens with a UI test driver while the tests answer the
 * "tracksGet" request themselves. The JSON builders supply one reply that serves both the
 * row-flattening test, which needs no screen, and the scene tests, which walk from home to track
 * to topic. The fixture holds the navigation stack and the driver, and the checks read table rows,
 * on-screen text and recorded tracking hits. Order matters: the home must be shown before its
 * request can be answered, and the first visit's overlay has to be dismissed before rows are
 * tapped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackViewController.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackWorker.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Persistence/ObjectStore.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Kestrova/Scenes/Recovery/RecoveryTestSupport.h"

using nlohmann::json;

namespace {

// The introduction is built from the name, so topic("Why it matters") carries the text "About Why
// it matters.".
json topic(const std::string& name) { return {{"TopicSnippet", name}, {"TopicSnippet_Intro", "About " + name + "."}}; }

// Digital Footprint: A (two topics), B (no topic list), C (an empty list), D (one topic).
json footprintTrack() {
    // The order of the subtracks is part of the tests. Flattened, they give rows 0 (A), 1 and 2
    // (its topics), 3 (B), 4 (C), 5 (D) and 6 (its topic), and the scene tests tap rows by these
    // positions.
    return {{"Tracks", "Digital Footprint"},
            {"Tracks_Intro", "See where your personal data lives and how to keep it in check."},
            {"SubtrackName_Priority",
             {{{"SubtrackName", "Learn about your digital footprint"},
               {"TopicSnippet_Priority", {topic("What is a digital footprint?"), topic("Why it matters")}}},
              {{"SubtrackName", "Coming soon"}},
              {{"SubtrackName", "Nothing here yet"}, {"TopicSnippet_Priority", json::array()}},
              {{"SubtrackName", "Shrink your footprint"}, {"TopicSnippet_Priority", {topic("Close old accounts")}}}}}};
}

// Three tracks, of which the first alone has subtracks. The home's first section is expected to
// have one row for each of them, and row 0 is the one the scene tests open.
json tracksReply() {
    return {{"hashCode", "h"},
            {"tracks",
             {footprintTrack(),
              {{"Tracks", "Security Basics"}, {"Tracks_Intro", "Simple habits that keep your accounts safe."}},
              {{"Tracks", "Identity Theft"}, {"Tracks_Intro", "Spot the signs early and know what to do."}}}}};
}

// Signs in a test user and gives the persistence layer a store of its own, so that the screens run
// against real saved state.
class LearningCenterTest : public recoverytest::RecoveryTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the store is created inside folder_, which is
        // inherited from it.
        RecoveryTest::SetUp();
        store_ = platform::ObjectStore::create("DataModel", folder_.path());
        testing::setCoreDataContainer(store_);
        // The user in memory and the name kept by the keychain worker are set to the same value,
        // so both sources agree on who is signed in.
        KestrovaManager::user() = User("ann");
        UserKeychainStorageWorker::storeLoggedInUsername("ann");
    }
    void TearDown() override {
        // The base tear-down runs while the container is still in place, and the container is
        // taken away last.
        RecoveryTest::TearDown();
        testing::setCoreDataContainer(nullptr);
    }
    // The learn tab's home at the root of its own stack, as the main tab screen holds it.
    void showHome() {
        // Each call builds a fresh stack and driver, which is how a test plays a second visit. The
        // call returns with the tracks request still waiting for its answer.
        stack_ = ui::NavigationController::create(LearningCenterHomeViewController::getInstance());
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(stack_));
        driver_->settle();
    }
    // Does nothing when no overlay is up, so it can be called on a first or a later visit. The
    // ASSERT leaves this helper only, not the calling test.
    void dismissOverlay() {
        if (driver_->presentedViewController()) {
            ASSERT_TRUE(driver_->tapText("Got it"));
            driver_->settle();
        }
    }
    // The reply is given while the overlay is still up. Dismissing it comes last, which leaves the
    // home ready for taps.
    void loadTracks() {
        showHome();
        messaging_->succeed("tracksGet", tracksReply());
        driver_->settle();
        dismissOverlay();
    }
    // Gives null when the view found under the identifier is not a table, because of the dynamic
    // cast.
    std::shared_ptr<ui::TableView> table(const std::string& identifier) {
        return std::dynamic_pointer_cast<ui::TableView>(driver_->find(identifier));
    }
    // Settles after the tap, so a pushed screen or changed row heights are in place when the
    // caller looks. A missing table counts as a failed tap.
    bool tapRow(const std::string& identifier, ui::IndexPath row) {
        auto list = table(identifier);
        if (!list) return false;
        bool tapped = driver_->tapRow(list, row);
        driver_->settle();
        return tapped;
    }

    std::shared_ptr<platform::ObjectStore> store_;
};

// Checks the worker alone, without a fixture or a screen. A row of type track stands for a
// subtrack here, and subTopic for a topic beneath it.
TEST(LearningCenterTrackRows, ATrackFlattensIntoItsSubtracksEachFollowedByItsHiddenTopics) {
    auto track = TrackModel::fromJSON(footprintTrack());
    auto rows = LearningCenterTrackWorker().createRows(*track);
    ASSERT_EQ(rows.size(), 7u);
    // The second value is the number of topics: 2 for A, 0 for B and C, 1 for D, and 0 for the
    // topic rows themselves. A missing list and an empty one give the same row.
    const std::vector<std::pair<LearningCenterTrack::RowType, int>> expected = {
        {LearningCenterTrack::RowType::track, 2},    {LearningCenterTrack::RowType::subTopic, 0},
        {LearningCenterTrack::RowType::subTopic, 0}, {LearningCenterTrack::RowType::track, 0},
        {LearningCenterTrack::RowType::track, 0},    {LearningCenterTrack::RowType::track, 1},
        {LearningCenterTrack::RowType::subTopic, 0}};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rows[index]->rowType, expected[index].first);
        EXPECT_EQ(rows[index]->topicsCount, expected[index].second);
        // A row's index path is its position in the flat list, in section 0, hidden rows included.
        // That is why the table can count 7 rows while it shows only 4 of them.
        EXPECT_EQ(rows[index]->indexPath, (ui::IndexPath{0, static_cast<int>(index)}));
        // Subtracks start visible and topics start hidden, and nothing is expanded until a tap.
        EXPECT_EQ(rows[index]->isShowing, expected[index].first == LearningCenterTrack::RowType::track);
        EXPECT_FALSE(rows[index]->isExpanded);
    }
    EXPECT_EQ(rows[1]->text, "What is a digital footprint?");
    // A track decoded from an empty object has no subtracks and must give an empty list rather
    // than fail.
    EXPECT_TRUE(LearningCenterTrackWorker().createRows(*TrackModel::fromJSON(json::object())).empty());
}

TEST_F(LearningCenterTest, TheFirstVisitIntroducesTheLearningCenterThenShowsTheTracksAndQuestions) {
    showHome();
    EXPECT_TRUE(LoadingIndicator::containsInWindow()) << "the tracks load";
    ASSERT_TRUE(driver_->presentedViewController()) << "the one-time overlay";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Learn/Overlay/ReadySetLearn").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterHome", "overlay")));
    // The cards' large pictures are read and decoded while the tracks load, and held for the cards: nothing else
    // keeps a picture that large once named.
    std::vector<std::weak_ptr<ui::Image>> cardPictures;
    // Weak pointers are taken so that the test does not keep the pictures alive itself. The
    // pointer returned by named() is gone at the end of the statement, so a picture survives only
    // if something else holds it.
    for (const char* name : {"trackCard0", "trackCard1", "trackCard2"}) cardPictures.push_back(ui::Image::named(name));
    messaging_->succeed("tracksGet", tracksReply());
    driver_->settle();
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    // Checked once the reply is in and the cards are shown: an expired pointer would mean that the
    // picture had been dropped and would have to be decoded again.
    for (const auto& picture : cardPictures) EXPECT_FALSE(picture.expired());
    dismissOverlay();
    EXPECT_EQ(stack_->navigationBar()->accessibilityIdentifier(), "LearningCenterHome");
    // Section 0 holds the three tracks of the reply. The other two sections do not depend on it,
    // and the last one holds the common questions.
    EXPECT_EQ(table("LearningCenterHomeTable")->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table("LearningCenterHomeTable")->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table("LearningCenterHomeTable")->numberOfRowsInSection(2), 5);
    EXPECT_TRUE(driver_->findText("Digital Footprint"));
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Learn").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterHome", "loaded")));

    driver_->scroll(table("LearningCenterHomeTable"), {0, 500});
    driver_->settle();
    EXPECT_TRUE(driver_->findText("What is an account?"));
    EXPECT_TRUE(driver_->findText("COMMON QUESTIONS"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterHome", "questions")));

    // A new visit of the same user: the overlay is not shown again.
    driver_.reset();
    // The old driver is released before this call, because showHome builds the new driver before
    // the assignment would destroy the old one.
    showHome();
    EXPECT_FALSE(driver_->presentedViewController());
    // Hits from both visits are counted together, so a total of 1 is the first visit's hit and
    // means the second visit added none.
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Learn/Overlay/ReadySetLearn").size(), 1u);
}

// Follows two failures in a row: the first raises an alert, the retry from that alert fails into
// the footer, and the footer's button finally brings the tracks in.
TEST_F(LearningCenterTest, AFailedLoadOffersTheAlertThenTheRetryFooter) {
    showHome();
    messaging_->fail("tracksGet", {"QK", 999999, "down"});
    driver_->settle();
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    EXPECT_EQ(alertTitle(), "Connection Unsuccessful") << "over the first visit's introduction";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterHome", "failed-alert")));
    ASSERT_TRUE(tapAlert("Try Again"));
    // Comparing the whole list of pending requests proves that the retry sent exactly one request,
    // not just at least one.
    ASSERT_EQ(messaging_->pending(), std::vector<std::string>{"tracksGet"});
    messaging_->fail("tracksGet", {"QK", 999999, "down"});
    driver_->settle();
    EXPECT_FALSE(driver_->alert()) << "a failed retry shows the footer, not another alert";
    EXPECT_TRUE(messaging_->pending().empty()) << "the footer waits for the user";
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    dismissOverlay();

    // The footer sits under the common questions.
    auto home = table("LearningCenterHomeTable");
    // The furthest scroll offset is the content height less the visible height. With 1200 points
    // of content in an 800 point table that is 400, and the max keeps it at 0 when the content is
    // the shorter of the two.
    driver_->scroll(home, {0, std::max(0.0, home->contentSize().height - home->bounds().height())});
    driver_->settle();
    auto footer = driver_->find("LearningCenterRetryButton");
    ASSERT_TRUE(footer) << "the retry footer is shown";
    EXPECT_EQ(driver_->text("LearningCenterRetryMessage"), "The learning tracks didn't load.");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterHome", "retry-footer")));

    ASSERT_TRUE(driver_->tap("LearningCenterRetryButton"));
    driver_->settle();
    ASSERT_EQ(messaging_->pending(), std::vector<std::string>{"tracksGet"}) << "the footer loads the tracks again";
    EXPECT_TRUE(LoadingIndicator::containsInWindow());
    messaging_->succeed("tracksGet", tracksReply());
    driver_->settle();
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    EXPECT_FALSE(driver_->alert());
    EXPECT_FALSE(driver_->find("LearningCenterRetryButton")) << "the footer goes once the tracks are in";
    // The same table object is still in use, so the tracks were loaded into the home already on
    // screen.
    EXPECT_EQ(home->numberOfRowsInSection(0), 3);
}

TEST_F(LearningCenterTest, ACommonQuestionOpensItsAnswerAlone) {
    loadTracks();
    driver_->scroll(table("LearningCenterHomeTable"), {0, 500});
    driver_->settle();
    // Row 1 of section 2 is "What is an account?", as the hits below confirm. The scroll before it
    // brings the questions into view.
    ASSERT_TRUE(tapRow("LearningCenterHomeTable", {2, 1}));
    ASSERT_EQ(stack_->topViewController()->className(), "LearningCenterTrackDetailsViewController");
    // One tap leaves two records: an action named after the question, and a state for the screen
    // it opened.
    EXPECT_EQ(hitsNamed("action", "What is an account?").size(), 1u);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Learn/What is an account?").size(), 1u);
    EXPECT_EQ(table("LearningCenterTrackDetailsTable")->numberOfSections(), 1) << "no up-next for a common question";
    EXPECT_TRUE(driver_->find("LearningCenterTopicSnippet"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterTrackDetails", "common-question")));
}

TEST_F(LearningCenterTest, ATrackOpensItsSubtracksAndItsHeaderCollapsesAsTheListScrolls) {
    loadTracks();
    ASSERT_TRUE(tapRow("LearningCenterHomeTable", {0, 0}));
    ASSERT_EQ(stack_->topViewController()->className(), "LearningCenterTrackViewController");
    auto cardTap = hitsNamed("action", "Digital Footprint");
    ASSERT_EQ(cardTap.size(), 1u);
    // prop12 carries the page the tap was made on, not the page it leads to.
    EXPECT_EQ(tag(cardTap[0], "prop12"), "/Kestrova/App/Learn");
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Learn/Digital Footprint").size(), 1u);
    auto rows = table("LearningCenterTrackTable");
    ASSERT_TRUE(rows);
    // The count includes the topic rows that are still hidden. Opening a subtrack changes row
    // heights, not the number of rows.
    EXPECT_EQ(rows->numberOfRowsInSection(0), 7);
    EXPECT_EQ(driver_->text("LearningCenterTrackTitle"), "Digital Footprint");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterTrack", "closed")));

    ASSERT_TRUE(tapRow("LearningCenterTrackTable", {0, 0}));
    // Opening a subtrack is recorded as an action under the track's own path, with the subtrack's
    // name in prop13.
    auto open = hitsNamed("action", "/Kestrova/App/Learn/Digital Footprint");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(tag(open[0], "prop13"), "Learn about your digital footprint");
    EXPECT_NEAR(rows->rectForRow({0, 1}).height(), 88, 0.5) << "the topics show under their subtrack";
    EXPECT_TRUE(driver_->find("LearningCenterSubtrackOpen"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterTrack", "open")));

    // Ten points are enough to move the title from the header to the bar.
    driver_->scroll(rows, {0, 10});
    driver_->settle();
    EXPECT_EQ(stack_->topViewController()->navigationItem().title(), "Digital Footprint")
        << "the name moves to the bar";
    auto barTitle = stack_->navigationBar()->titleLabel();
    ASSERT_TRUE(barTitle);
    EXPECT_EQ(ui::testing::UITestDriver::textOf(*barTitle), "Digital Footprint");
    EXPECT_EQ(barTitle->textColor(), ui::Color::whiteColor()) << "readable on the blue bar";
    // The track's page starts right under the bar, now without the home's large title: no band of the window
    // shows between them once the header picture has gone.
    auto bar = stack_->navigationBar();
    // The bar's bottom and the page's top are both converted with a null target, so the two edges
    // are compared in the same coordinates.
    const double barBottom = bar->convertRectTo(bar->bounds(), nullptr).maxY();
    auto page = stack_->topViewController()->view();
    EXPECT_DOUBLE_EQ(page->convertRectTo(page->bounds(), nullptr).y(), barBottom);
    auto shown = driver_->window()->snapshot();
    // Samples a point near the left edge, 12 points below the bar. White sums to 3 over the three
    // channels, so a sum above 2.5 means a light background, while black would give 0.
    const auto underBar = shown->pixelColor(5, static_cast<int>(barBottom) + 12);
    EXPECT_GT(underBar.red + underBar.green + underBar.blue, 2.5) << "the page's light background, not black";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterTrack", "collapsed")));
    // Scrolls back further than the 10 points forward, so the list is certain to be at its top,
    // where the bar's title is emptied again.
    driver_->scroll(rows, {0, -250});
    driver_->settle();
    EXPECT_EQ(stack_->topViewController()->navigationItem().title(), "");

    ASSERT_TRUE(tapRow("LearningCenterTrackTable", {0, 0}));
    // A closed topic row keeps its place in the table but has next to no height, against 88 points
    // when open.
    EXPECT_LT(rows->rectForRow({0, 1}).height(), 0.5) << "a second tap closes the subtrack";
}

TEST_F(LearningCenterTest, TheUpNextRowWalksATrackAcrossSubtracksToItsLastTopic) {
    loadTracks();
    ASSERT_TRUE(tapRow("LearningCenterHomeTable", {0, 0}));
    // The subtrack has to be opened first, since its topic rows have no height to tap while it is
    // closed. Row 2 is then its second topic, "Why it matters".
    ASSERT_TRUE(tapRow("LearningCenterTrackTable", {0, 0}));
    ASSERT_TRUE(tapRow("LearningCenterTrackTable", {0, 2}));
    ASSERT_EQ(stack_->topViewController()->className(), "LearningCenterTrackDetailsViewController");
    // The state's path is built from the track's name and then the topic's name.
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Learn/Digital Footprint/Why it matters").size(), 1u);
    auto details = table("LearningCenterTrackDetailsTable");
    ASSERT_EQ(details->numberOfSections(), 3);
    EXPECT_EQ(driver_->text("LearningCenterUpNextTopic"), "Close old accounts")
        << "the subtracks without topics are passed over";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterTrackDetails", "up-next")));

    // With three sections the up-next row sits in section 2. Tapping it changes the topic within
    // the same table, which the check on details below relies on.
    ASSERT_TRUE(tapRow("LearningCenterTrackDetailsTable", {2, 0}));
    EXPECT_EQ(driver_->text("LearningCenterTopicTitle"), "Close old accounts");
    EXPECT_EQ(details->numberOfSections(), 1) << "the track's last topic has no up-next";
    // The tap on the one remaining section must leave the topic as it is, since there is nothing
    // to move on to.
    ASSERT_TRUE(tapRow("LearningCenterTrackDetailsTable", {0, 0}));
    EXPECT_EQ(driver_->text("LearningCenterTopicTitle"), "Close old accounts");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterTrackDetails", "last-topic")));
}

// Starts at index 2 of three questions, so the next one wraps round to index 0, and the one after
// that is index 1.
TEST_F(LearningCenterTest, WhatCanYouDoQuestionsFollowEachOtherInARing) {
    auto questions = AppHelper::getWhatCanYouDoQuestionsInfo();
    ASSERT_TRUE(questions);
    ASSERT_EQ(questions->size(), 3u);
    auto details = LearningCenterTrackDetailsViewController::getInstance();
    // The list, the flag, the index and the topic are set together before the screen is shown, and
    // the index has to match the topic, as the next question follows from its position.
    details->whatCanYouDoTopicList = questions;
    details->isWhatCanYouDo = true;
    details->selectedTopicIndex = 2;
    details->selectedTopic = (*questions)[2];
    show(details);
    EXPECT_EQ(driver_->text("LearningCenterTopicTitle"), *(*questions)[2]->topicName);
    EXPECT_EQ(driver_->text("LearningCenterUpNextTopic"), *(*questions)[0]->topicName) << "the first after the last";
    // Here the row in section 0 moves on to the next question, while on a track's topic the same
    // row did nothing.
    ASSERT_TRUE(tapRow("LearningCenterTrackDetailsTable", {0, 0}));
    EXPECT_EQ(driver_->text("LearningCenterTopicTitle"), *(*questions)[0]->topicName);
    EXPECT_EQ(driver_->text("LearningCenterUpNextTopic"), *(*questions)[1]->topicName);
    // No page may be recorded under the bare path with the question's name left empty.
    EXPECT_TRUE(hitsNamed("state", "/Kestrova/App/Learn/").empty());
}

}  // namespace
