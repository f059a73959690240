/*
 * Puts three table cells into a small host screen and checks what they show and whom they tell
 * about taps. A test sets the host's tracks and its listening switch, then shows or reloads the
 * table, which makes the table ask the host for its cells again. Taps travel back through the
 * cells' delegates into the host's recorders, where the tests read them. The host's fields must
 * therefore be set before show() or reload(), since a change has no effect on cells already
 * loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/FreeTaviComponentTableViewCell.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/OtherTracksCell.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/PremiumTaviComponentTableViewCell.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/CallRecorder.h"

namespace {

// Starts from an empty JSON object, so the name is the one thing set. Passing nullopt gives a
// track without a name, which the row treats as a case of its own.
std::shared_ptr<TrackModel> track(std::optional<std::string> name) {
    auto model = TrackModel::fromJSON(nlohmann::json::object());
    model->setTrackName(std::move(name));
    return model;
}

// A screen showing the three rows in a table, as a screen would register them, and listening to all of them.
class CellsHost final : public ui::ViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public OtherTracksCellDelegate,
                        public FreeTaviComponentTableViewCellDelegate {
public:
    std::shared_ptr<ui::TableView> table;
    // Has a value from the start because loading the first row dereferences it, also in the tests
    // that have no interest in tracks.
    std::shared_ptr<TrackModel> selected = track("Digital Footprint");
    std::vector<std::shared_ptr<TrackModel>> all;
    // Decides whether the host makes itself the delegate when a cell is prepared.
    bool listens = true;
    testsupport::CallRecorder<std::shared_ptr<TrackModel>> otherTrackTaps;
    testsupport::CallRecorder<> tryPremiumTaps;

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        table = ui::TableView::create(view()->bounds());
        table->setAccessibilityIdentifier("ExtraCellsTable");
        table->registerCell(OTHER_TRACKS_CELL_ID, [] { return OtherTracksCell::create(); });
        table->registerCell(FREE_TAVI_COMPONENT_CELL_ID, [] { return FreeTaviComponentTableViewCell::create(); });
        table->registerCell(PREMIUM_TAVI_COMPONENT_CELL, [] { return PremiumTaviComponentTableViewCell::create(); });
        // shared_from_this needs the host to be owned by a shared_ptr already, as the fixture's
        // make_shared sees to. On an unowned object it would throw.
        auto self = std::static_pointer_cast<CellsHost>(shared_from_this());
        table->dataSource = self;
        table->setDelegate(self);
        view()->setBackgroundColor(ui::Color::whiteColor());
        view()->addSubview(table);
    }
    void viewDidLayoutSubviews() override {
        ui::ViewController::viewDidLayoutSubviews();
        // The table got its frame from the bounds known at load time, so it is fitted again
        // whenever the view is laid out.
        table->setFrame(view()->bounds());
    }

    // One section for each kind of cell, with a single row in it: 0 for the other tracks, 1 for
    // the free offer, 2 for the premium card.
    int numberOfSections(ui::TableView&) override { return 3; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 1; }
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableView::automaticDimension;
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& list,
                                                             const ui::IndexPath& indexPath) override {
        auto self = std::static_pointer_cast<CellsHost>(shared_from_this());
        if (indexPath.section == 0) {
            auto cell =
                std::static_pointer_cast<OtherTracksCell>(list.dequeueReusableCell(OTHER_TRACKS_CELL_ID, indexPath));
            // The delegate is set but not cleared here, so listens should be turned off before the
            // first load rather than between loads.
            if (listens) cell->delegate = std::static_pointer_cast<OtherTracksCellDelegate>(self);
            // Runs on each load, also for a cell used before, which is how a test can see what a
            // slot keeps from the load before it.
            cell->loadContents(*selected, all);
            return cell;
        }
        if (indexPath.section == 1) {
            auto cell = std::static_pointer_cast<FreeTaviComponentTableViewCell>(
                list.dequeueReusableCell(FREE_TAVI_COMPONENT_CELL_ID, indexPath));
            if (listens) cell->delegate = std::static_pointer_cast<FreeTaviComponentTableViewCellDelegate>(self);
            return cell;
        }
        // The premium card takes no delegate: its tap opens the phone address without the host's
        // help.
        return list.dequeueReusableCell(PREMIUM_TAVI_COMPONENT_CELL, indexPath);
    }

    void otherTrackTapped(const std::shared_ptr<TrackModel>& selectedTrack) override { otherTrackTaps(selectedTrack); }
    void tryPremiumButtonClicked() override { tryPremiumTaps(); }
};

class TrackDetailsExtraCellsTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The opened addresses and the prompt flag are shared by the whole process. Without this
        // reset an earlier test could upset the check for exactly one opened address, or leave the
        // flag already true.
        ui::testing::resetApplication();
        GlobalVariables::isUserPromptPresent() = false;
    }
    void TearDown() override {
        // The driver goes before the base tear-down, so the screen is no longer being driven when
        // the base cleans up.
        driver_.reset();
        SceneTest::TearDown();
    }
    void show() {
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(host_));
        driver_->settle();
    }
    // The host's tracks shown again, as a screen reloads its table.
    void reload() {
        host_->table->reloadData();
        driver_->settle();
    }
    bool tap(const std::string& identifier) {
        bool tapped = driver_->tap(identifier);
        driver_->settle();
        return tapped;
    }
    // Null means either that the slot has no image view or that its view has no image. The slot is
    // given as a word, so "One" leads to "OtherTracksTrackOneIcon".
    std::shared_ptr<ui::Image> icon(const std::string& slot) const {
        auto view = std::dynamic_pointer_cast<ui::ImageView>(driver_->find("OtherTracksTrack" + slot + "Icon"));
        return view ? view->image() : nullptr;
    }
    std::string name(const std::string& slot) const { return driver_->text("OtherTracksTrack" + slot + "Label"); }

    // Google Test builds a new fixture for each test, so the host starts out with its default
    // tracks, empty recorders and listening switched on.
    std::shared_ptr<CellsHost> host_ = std::make_shared<CellsHost>();
    std::unique_ptr<ui::testing::UITestDriver> driver_;
};

TEST_F(TrackDetailsExtraCellsTest, TheOtherTracksRowShowsTheTracksBesideTheSelectedOneAndPassesTheTappedOne) {
    // The localized names are used because the cell picks its icon by the track's name, as the
    // checks with "Fraud 101" below show.
    const auto one = localizedString("QK_Learning_Center_Track_One_Name");
    const auto two = localizedString("QK_Learning_Center_Track_Two_Name");
    const auto three = localizedString("QK_Learning_Center_Track_Three_Name");
    const auto four = localizedString("QK_Learning_Center_Track_Four_Name");
    // The selected track and the first of the list are two objects with the same name. The row
    // still leaves that one out, so tracks are matched by name and not by identity.
    host_->selected = track(one);
    host_->all = {track(one), track(two), track(three)};
    show();
    EXPECT_EQ(name("One"), two);
    EXPECT_EQ(icon("One"), ui::Image::named("trackOrb"));
    EXPECT_EQ(name("Two"), three);
    EXPECT_EQ(icon("Two"), ui::Image::named("trackLock"));
    EXPECT_EQ(name("Three"), "") << "no track reaches the third slot";
    EXPECT_FALSE(icon("Three"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LearningCenterTrackDetails", "extra-cells")));

    ASSERT_TRUE(tap("OtherTracksTrackOne"));
    ASSERT_EQ(host_->otherTrackTaps.count(), 1u);
    // The delegate gets the very object from the list. The selected track at index 0 is skipped,
    // so the first slot stands for index 1.
    EXPECT_EQ(host_->otherTrackTaps.last(), host_->all[1]);
    ASSERT_TRUE(tap("OtherTracksTrackThree"));
    EXPECT_EQ(host_->otherTrackTaps.count(), 1u) << "an empty slot passes nothing";

    // Loaded again with another selected track: five named tracks, the first three beside it are shown.
    host_->selected = track("Something else");
    // No name here equals the selected one, so nothing is skipped: the slots take indexes 0, 1 and
    // 2, and the last two tracks find no room.
    host_->all = {track(four), track(one), track(three), track(two), track("Fraud 101")};
    reload();
    EXPECT_EQ(name("One"), four);
    EXPECT_EQ(icon("One"), ui::Image::named("trackBell"));
    EXPECT_EQ(name("Two"), one);
    EXPECT_EQ(name("Three"), three);
    EXPECT_EQ(icon("Three"), ui::Image::named("trackLock"));
    ASSERT_TRUE(tap("OtherTracksTrackThree"));
    EXPECT_EQ(host_->otherTrackTaps.last(), host_->all[2]) << "the taps follow the second load";

    // An unknown name keeps the slot's icon; a track without a name ends the row.
    host_->all = {track("Fraud 101"), track(std::nullopt), track(two)};
    reload();
    EXPECT_EQ(name("One"), "Fraud 101");
    EXPECT_EQ(icon("One"), ui::Image::named("trackBell")) << "left as the earlier load set it";
    // The slot still shows the text of the earlier load, because loading stops at the nameless
    // track and does not empty the slots after it.
    EXPECT_EQ(name("Two"), one) << "nothing after the nameless track is shown";
    ASSERT_TRUE(tap("OtherTracksTrackTwo"));
    // The count stays at 2, from the tap in the first load and the one in the second. The old text
    // is still visible, but the tap behind it has been dropped.
    EXPECT_EQ(host_->otherTrackTaps.count(), 2u) << "the second slot holds no track of this load";

    // With a nameless selected track, nameless tracks are passed over instead.
    host_->selected = track(std::nullopt);
    reload();
    EXPECT_EQ(name("One"), "Fraud 101");
    // A nameless track now matches the nameless selected one and is skipped like any selected
    // track, so index 2 moves up into the second slot.
    EXPECT_EQ(name("Two"), two);
    ASSERT_TRUE(tap("OtherTracksTrackTwo"));
    EXPECT_EQ(host_->otherTrackTaps.last(), host_->all[2]);
}

TEST_F(TrackDetailsExtraCellsTest, TheFreeOfferReportsTryPremiumOnlyToADelegate) {
    // Has to be set before show(), since the delegate is given out while the cell is being
    // prepared.
    host_->listens = false;
    show();
    EXPECT_EQ(driver_->text("FreeTaviHeading"), "LEARN MORE WITH PREMIUM");
    EXPECT_EQ(driver_->text("FreeTaviDetails"),
              "A fraud specialist is ready to answer your questions. Free for 90 days.");
    EXPECT_EQ(driver_->text("FreeTaviTryPremiumLabel"), "Try Premium now");
    ASSERT_TRUE(tap("FreeTaviTryPremiumButton"));
    // The tap itself succeeds, so a button without a delegate must simply do nothing.
    EXPECT_TRUE(host_->tryPremiumTaps.empty());

    host_->listens = true;
    // The reload makes the host prepare the cell again, this time with itself as the delegate.
    reload();
    ASSERT_TRUE(tap("FreeTaviTryPremiumButton"));
    EXPECT_EQ(host_->tryPremiumTaps.count(), 1u);
}

TEST_F(TrackDetailsExtraCellsTest, ThePremiumCardCallsThePremiumSupportLine) {
    show();
    EXPECT_EQ(driver_->text("PremiumCallSpecialistHeader"), "PREMIUM");
    EXPECT_EQ(driver_->text("PremiumCallSpecialistDescription"), "Questions? Call your fraud specialist.");
    EXPECT_EQ(driver_->text("PremiumCallSpecialistCallButton"), localizedString("QK_Fraud_Specialist_PhoneNumber"));
    auto card = driver_->find("PremiumCallSpecialistCallButton");
    auto frame = driver_->find("PremiumTaviComponentView");
    // Both views are checked before the frame is dereferenced for its picture.
    ASSERT_TRUE(card && frame);
    ASSERT_TRUE(driver_->grab(*frame, testsupport::screenshotPath("LearningCenterTrackDetails", "premium-card")));

    ASSERT_TRUE(tap("PremiumCallSpecialistCallButton"));
    // The whole list is compared, so the tap must open this one address and no other.
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"tel://18005550199"});
    EXPECT_TRUE(GlobalVariables::isUserPromptPresent()) << "no privacy cover over the call prompt";
}

}  // namespace
