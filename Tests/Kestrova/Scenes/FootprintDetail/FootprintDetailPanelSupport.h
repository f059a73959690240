/*
 * Hosts the account-list panel in a test window and supplies the accounts and states to feed it.
 * The fixture puts the panel under a host controller, sets its two offsets and forces it closed; a
 * test then passes data through show, moves the panel with taps or drags, and reads frames in the
 * host's coordinates and callbacks from the spy. State and accounts travel separately, so the
 * count given to a state has to match the list shown with it.
 */
#pragma once
// The account-list panel embedded the way the footprint screen embeds it: a child of a dark host screen, offsets
// set after layout, closed to its title bar. A spy stands in for the footprint screen's side of the delegate.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewController.h"
#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"
#include "Kestrova/UI/Viz/VizStyleImageCreator.h"
#include "Platform/ImageCache/ImageCache.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "Tests/Kestrova/UI/Viz/VizTestAccounts.h"

namespace footprintpaneltest {

// Keeps the callbacks in the order they arrive, so a test can compare whole sequences and notice a
// report too many; selected and byUserFlags grow together, index by index.
struct DelegateSpy final : FootprintDetailViewDelegate {
    void didChangeAppearance(FootprintDetailViewController&, FootprintDetailAppearance appearance) override {
        appearances.push_back(appearance);
    }
    void didSelectAccount(FootprintDetailViewController&, const viz::VizUserAccount& account, bool byUser) override {
        selected.push_back(account.objectId());
        byUserFlags.push_back(byUser);
    }
    void didSelect(const FilterSelection& filter) override { filters.push_back(filter); }
    void didSelectWithAccount(const FilterSelection&, const viz::VizUserAccount&) override { ++withAccountCalls; }
    void didFavorite(const viz::VizUserAccount& account, bool favorite) override {
        favorites.emplace_back(account.objectId(), favorite);
    }
    std::vector<FootprintDetailAppearance> appearances;
    std::vector<std::string> selected;
    std::vector<bool> byUserFlags;
    std::vector<FilterSelection> filters;
    std::vector<std::pair<std::string, bool>> favorites;
    int withAccountCalls = 0;
};

// Accounts named "account000", "account001", … spread over the categories in turn, in the order of the sort.
inline std::vector<viz::VizUserAccount> accounts(int count, SortType sort = SortType::az) {
    const auto& categories = allDomainCategories();
    std::vector<viz::VizUserAccount> list;
    for (int i = 0; i < count; ++i) {
        viztest::AccountOptions options;
        char name[32];
        std::snprintf(name, sizeof name, "account%03d", i);
        options.name = std::string(name);
        options.category = categories[static_cast<std::size_t>(i) % categories.size()];
        // The dates repeat every three accounts: 0, 3 and 6 fall on the first day, 1, 4 and 7 a
        // day later, 2, 5 and 8 two days later.
        options.created = platform::Date::fromTimeIntervalSince1970(1517022000.0 + 86400.0 * (i % 3));
        list.push_back(viztest::account(options, "id" + std::to_string(i)));
    }
    const auto order = sortFunction(sort);
    // Asking in both directions keeps the comparison strict even if the sort function says yes to
    // equal accounts both ways, which std::stable_sort does not allow; ties then keep their
    // creation order.
    std::stable_sort(list.begin(), list.end(),
                     [&order](const auto& lhs, const auto& rhs) { return order(lhs, rhs) && !order(rhs, lhs); });
    return list;
}

inline std::vector<viz::IndexPath> paths(std::size_t count) {
    std::vector<viz::IndexPath> all;
    for (std::size_t i = 0; i < count; ++i) all.push_back(viz::IndexPath::make(static_cast<std::int64_t>(i), 0));
    return all;
}

inline VizState groupState(const FilterSelection& filter, std::size_t count) {
    return VizState::selectGroup(filter, paths(count));
}

// The selected row uses the numbering of paths: it is the position in the account list, with the
// section left at 0.
inline VizState selectedState(const FilterSelection& filter, std::size_t count, std::int64_t selectedRow) {
    return VizState::selectGroupAndAccount(filter, paths(count), viz::IndexPath::make(selectedRow, 0));
}

inline FilterSelection allBy(SortType sort) { return FilterSelection::any(FilterType::all(), sort); }

class PanelTest : public scenetest::SceneTest {
protected:
    // The two offsets bound the handle: its top travels from 72 when closed to 600 less its own
    // height when fully open.
    static constexpr double closed = 72;
    static constexpr double full = 600;

    void SetUp() override {
        SceneTest::SetUp();
        // The rows' icons are the marker images the app draws at its start; drawn once into a private cache.
        platform::ImageCache::shared().setDiskFolder(images_.path() / "ImageCache");
        // One icon stands for the whole set: if the finances marker is there, the drawing is
        // skipped.
        auto creator = VizStyleImageCreator::create();
        if (!creator->hasImage(
                VizImageStyle::listCategoryIcon(CorvaneDomainCategory::finances, FilterType::all()).options()))
            creator->createAllBasicImages(nullptr);
        host_ = ui::ViewController::create();
        host_->view()->setBackgroundColor(ui::Color::rgb(0x0B1C63));
        panel_ = FootprintDetailViewController::getInstance();
        panel_->delegate = spy_;
        host_->addChild(panel_);
        host_->view()->addSubview(panel_->view());
        panel_->view()->setFrame(host_->view()->bounds());
        panel_->didMoveToParent(host_.get());
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(host_));
        // The closed state is forced after the offsets are set, because header is already the
        // current state and would otherwise not be laid out again.
        panel_->setOffsetClosed(closed);
        panel_->setOffsetFull(full);
        driver_->runUntilIdle();
        panel_->setAppearance(FootprintDetailAppearance::header, 0.2, {}, true);
        driver_->settle();
    }
    void TearDown() override {
        // The driver goes before the controllers it shows. The image cache is shared, so it gets
        // its default folder back before the fixture's private one goes.
        driver_.reset();
        panel_.reset();
        host_.reset();
        SceneTest::TearDown();
        platform::ImageCache::shared().setDiskFolder(platform::ImageCache::defaultFolder());
    }

    void show(const VizState& state, const std::vector<viz::VizUserAccount>& data) {
        panel_->update(state, data);
        driver_->settle();
    }
    // Tapping the handle toggles, so this opens a closed panel but would close one whose list is
    // already showing.
    void open() {
        driver_->tap("footprintDetailHandle");
        driver_->settle();
    }
    // Null while the list is hidden, so tests use it to check visibility too.
    std::shared_ptr<ui::CollectionView> list() const {
        return std::static_pointer_cast<ui::CollectionView>(driver_->find("footprintDetailList"));
    }
    // The frame of a view in the host's coordinates.
    ui::Rect frameOf(const std::shared_ptr<ui::View>& view) const {
        return view->convertRectTo(view->bounds(), host_->view().get());
    }
    // Writes the screen under the test build's Screenshots folder.
    void screenshot(const std::string& state) {
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("FootprintDetail", state)));
    }

    testsupport::TemporaryFolder images_;
    std::shared_ptr<ui::ViewController> host_;
    std::shared_ptr<FootprintDetailViewController> panel_;
    std::shared_ptr<DelegateSpy> spy_ = std::make_shared<DelegateSpy>();
    std::unique_ptr<ui::testing::UITestDriver> driver_;
};

}  // namespace footprintpaneltest
