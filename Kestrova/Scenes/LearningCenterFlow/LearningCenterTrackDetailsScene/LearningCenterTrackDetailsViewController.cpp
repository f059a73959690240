/*
 * Shows one topic in a table of single-row sections and moves to the following topic in place,
 * without pushing another screen. Except for a common question, the section count and the up-next
 * text both rest on upNextIndex, which reads selectedTopicIndex and the list chosen by
 * isWhatCanYouDo. A tap stores the new index and topic and then reloads, so the same data source
 * methods run again over the changed state. For a topic of a track, viewWillAppear derives the
 * topic from the index, so the list and index must be in place by then.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsViewController.h"

#include <limits>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/HeadingTableViewCell.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/LearningCenterTrackTopicSnippetsCell.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/UpNextTopicTableViewCell.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
// The smallest positive height, which the table takes as no header or footer.
constexpr double trackHiddenHeight = std::numeric_limits<double>::min();
}  // namespace

std::shared_ptr<LearningCenterTrackDetailsViewController> LearningCenterTrackDetailsViewController::getInstance() {
    return ui::Storyboard::named(LEARNING_CENTER_TRACK_DETAILS_STORYBOARD_NAME)
        ->instantiate<LearningCenterTrackDetailsViewController>(LEARNING_CENTER_TRACK_DETAILS_VC_ID);
}

// The constructor is protected, so an instance is made through platform::Factory, which the class
// names as a friend.
std::shared_ptr<LearningCenterTrackDetailsViewController> LearningCenterTrackDetailsViewController::create() {
    return platform::Factory::make<LearningCenterTrackDetailsViewController>();
}

void LearningCenterTrackDetailsViewController::setup() {
    screen::wire<LearningCenterTrackDetailsInteractor, LearningCenterTrackDetailsPresenter,
                 LearningCenterTrackDetailsRouter>(*this);
}

void LearningCenterTrackDetailsViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    learningCenterTrackDetailsTableView = ui::TableView::create(root->bounds());
    learningCenterTrackDetailsTableView->setAccessibilityIdentifier("LearningCenterTrackDetailsTable");
    learningCenterTrackDetailsTableView->setBackgroundColor(ui::Color::whiteColor());
    // Keeps the starting frame from turning into constraints of its own that would compete with
    // the four edge constraints below.
    learningCenterTrackDetailsTableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(learningCenterTrackDetailsTableView);
    for (const auto& constraint : {
             learningCenterTrackDetailsTableView->topAnchor().constraintEqualTo(root->topAnchor()),
             learningCenterTrackDetailsTableView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
             learningCenterTrackDetailsTableView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             learningCenterTrackDetailsTableView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
         }) {
        constraint->setActive(true);
    }
}

void LearningCenterTrackDetailsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // shared_from_this needs a shared_ptr that already owns the screen, so this wiring cannot move
    // into the constructor.
    auto self = std::static_pointer_cast<LearningCenterTrackDetailsViewController>(shared_from_this());
    learningCenterTrackDetailsTableView->dataSource = self;
    learningCenterTrackDetailsTableView->setDelegate(self);
    // The three identifiers registered here are the ones buildTrackTemplate2 dequeues by, and each
    // must keep the cell class that method casts to.
    learningCenterTrackDetailsTableView->registerClass<LearningCenterTrackTopicSnippetsCell>(
        LEARNING_CENTER_TRACK_TOPIC_SNIPPETS_CELL_ID);
    learningCenterTrackDetailsTableView->registerClass<HeadingTableViewCell>(
        LEARNING_CENTER_TRACK_DETAIL_HEADER_CELL_ID);
    learningCenterTrackDetailsTableView->registerClass<UpNextTopicTableViewCell>(
        LEARNING_CENTER_TRACK_DETAIL_UP_NEXT_TOPIC_CELL_ID);
    navigationItem().setTitle(std::string());
    setStandardBackArrow(*this, platform::bindWeak(this, &LearningCenterTrackDetailsViewController::backButtonTapped));
    // The item is looked up only after setStandardBackArrow has run, and the identifier is skipped
    // if the bar has no left item.
    if (auto back = navigationItem().leftBarButtonItem())
        back->accessibilityIdentifier = "LearningCenterTrackDetailsBackItem";
}

void LearningCenterTrackDetailsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Runs at each appearance, not once at load, so the topic is worked out again from the current
    // index when the screen comes back.
    setupViewWillAppear();
    if (auto stack = navigationController()) disableLargeTitle(*stack);
}

void LearningCenterTrackDetailsViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // Under a see-through bar (the account page's stack) the topic starts below the bar, not beneath it.
    const double top = safeAreaInsets().top;
    auto& table = *learningCenterTrackDetailsTableView;
    const double previous = table.contentInset().top;
    // An unchanged inset ends the pass here, so repeated layouts leave the reader's scroll
    // position alone.
    if (top == previous) return;
    // Measured against the old inset, before the new one is set. With the inset going from 0 to
    // 88, an offset of 0 counts as the top and becomes -88, while a table scrolled to 120 is not
    // moved by this method.
    const bool atTop = table.contentOffset().y <= -previous;
    table.setContentInset({top, 0, 0, 0});
    if (atTop) table.setContentOffset({0, -top});
}

void LearningCenterTrackDetailsViewController::setupViewWillAppear() {
    // A common question keeps the topic its opener set, and has no list to look it up in.
    if (isCommonQuestion) return;
    // A what-can-you-do question also keeps the topic it was given. For a track, the row at
    // selectedTopicIndex replaces whatever selectedTopic held, and a missing list or an index past
    // its end gives null, which the first section answers with an unfilled cell.
    if (!isWhatCanYouDo) {
        selectedTopic = allTrack2TopicsList && selectedTopicIndex < allTrack2TopicsList->size()
                            ? (*allTrack2TopicsList)[selectedTopicIndex]->rowTopic
                            : nullptr;
    }
    // Comes after the topic is settled, because the cells read selectedTopic when they are built.
    learningCenterTrackDetailsTableView->reloadData();
}

void LearningCenterTrackDetailsViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // The page name is built around the track's name, so without a track or a name no page view is
    // sent. Moving on through the up-next row sends none either, since that only reloads the
    // table.
    if (!selectedTrack || !selectedTrack->trackName()) return;
    std::string topicName = selectedTopic ? selectedTopic->topicName.value_or("") : "";
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCPageViewContextData,
        std::string(APP_HEADER) + "/" + "Learn/" + *selectedTrack->trackName() + "/" + topicName,
        SiteCatalystTaggingHelper::ContextData{});
}

void LearningCenterTrackDetailsViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

// Both the section count and the tap handling depend on this result, so the row is offered under
// the same condition that lets it be followed.
std::optional<std::size_t> LearningCenterTrackDetailsViewController::upNextIndex() const {
    if (isWhatCanYouDo) {
        if (!whatCanYouDoTopicList || whatCanYouDoTopicList->empty()) return std::nullopt;
        // The questions form a ring: of three, index 2 gives 3, which is past the end and becomes
        // 0. A list of one question gives its own index again.
        auto next = selectedTopicIndex + 1;
        return next >= whatCanYouDoTopicList->size() ? 0 : next;
    }
    if (!allTrack2TopicsList) return std::nullopt;
    // Subtrack headings are passed over, however many follow each other (a subtrack may have no topics).
    for (auto index = selectedTopicIndex + 1; index < allTrack2TopicsList->size(); ++index) {
        if ((*allTrack2TopicsList)[index]->rowType == LearningCenterTrack::RowType::subTopic) return index;
    }
    return std::nullopt;
}

std::shared_ptr<TrackTopicModel> LearningCenterTrackDetailsViewController::upNextTopic() const {
    auto index = upNextIndex();
    if (!index) return nullptr;
    // An index from upNextIndex also proves that the list picked by the same flag is present and
    // long enough. The choice of list here must therefore stay the same as the one made there.
    return isWhatCanYouDo ? (*whatCanYouDoTopicList)[*index] : (*allTrack2TopicsList)[*index]->rowTopic;
}

bool LearningCenterTrackDetailsViewController::isLastTopicTrack2() const { return !upNextIndex(); }

// The heading and the up-next row appear or vanish together, so the count is 1 or 3 and never 2.
// The numbers must agree with TrackTemplate2, whose values are the section indexes.
int LearningCenterTrackDetailsViewController::calculateNumberOfSections() const {
    if (isCommonQuestion) return 1;
    if (isWhatCanYouDo) return upNextIndex() ? 3 : 1;
    return isLastTopicTrack2() ? 1 : 3;
}

std::shared_ptr<ui::TableViewCell> LearningCenterTrackDetailsViewController::tableViewCellForRowAt(
    ui::TableView&, const ui::IndexPath& indexPath) {
    return buildTrackTemplate2(indexPath);
}

std::shared_ptr<ui::TableViewCell> LearningCenterTrackDetailsViewController::buildTrackTemplate2(
    const ui::IndexPath& indexPath) {
    auto& table = *learningCenterTrackDetailsTableView;
    switch (indexPath.section) {
    case static_cast<int>(TrackTemplate2::topicSnippetCell): {
        auto cell = std::dynamic_pointer_cast<LearningCenterTrackTopicSnippetsCell>(
            table.dequeueReusableCell(LEARNING_CENTER_TRACK_TOPIC_SNIPPETS_CELL_ID));
        // With no topic to show, an unfilled cell stands in for the row, so the table still gets a
        // cell for the section it counted.
        if (!cell || !selectedTopic) return std::make_shared<LearningCenterTrackTopicSnippetsCell>();
        cell->loadContents(*selectedTopic);
        return cell;
    }
    case static_cast<int>(TrackTemplate2::upNextLabelCell): {
        auto cell = std::dynamic_pointer_cast<HeadingTableViewCell>(
            table.dequeueReusableCell(LEARNING_CENTER_TRACK_DETAIL_HEADER_CELL_ID, indexPath));
        if (!cell) return std::make_shared<HeadingTableViewCell>();
        cell->loadContents(localizedString("QK_Learning_Center_Up_Learn_More", ""));
        return cell;
    }
    case static_cast<int>(TrackTemplate2::upNextCell): {
        auto cell = std::dynamic_pointer_cast<UpNextTopicTableViewCell>(
            table.dequeueReusableCell(LEARNING_CENTER_TRACK_DETAIL_UP_NEXT_TOPIC_CELL_ID, indexPath));
        if (!cell) return std::make_shared<UpNextTopicTableViewCell>();
        // Worked out afresh from the current index at each build, so a reload after a tap names
        // the topic after the new one.
        auto next = upNextTopic();
        cell->loadContents(next ? next->topicName.value_or("") : "");
        return cell;
    }
    default: return ui::TableViewCell::create();
    }
}

double LearningCenterTrackDetailsViewController::tableViewHeightForHeaderInSection(ui::TableView&, int) {
    return trackHiddenHeight;
}

double LearningCenterTrackDetailsViewController::tableViewHeightForFooterInSection(ui::TableView&, int) {
    return trackHiddenHeight;
}

void LearningCenterTrackDetailsViewController::tableViewDidSelectRowAt(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
    if (trackTemplate == LEARNING_CENTER_TRACK_TEMPLATE1) {
        // Under this template only the what-can-you-do questions respond to a tap; a common
        // question stops here.
        if (!isWhatCanYouDo) return;
        auto next = upNextIndex();
        if (!next) return;
        // Index and topic change together: the index decides what comes next, the topic is what
        // the first section shows.
        selectedTopicIndex = *next;
        selectedTopic = (*whatCanYouDoTopicList)[*next];
        table.reloadData();
        return;
    }
    // Section 2 holds the up-next row, so taps on the text and on the heading do nothing. The
    // second check also guarantees that the index read below has a value.
    if (indexPath.section != static_cast<int>(TrackSection::thirdSection) || isLastTopicTrack2()) return;
    auto next = upNextIndex();
    selectedTopicIndex = *next;
    selectedTopic = (*allTrack2TopicsList)[*next]->rowTopic;
    table.reloadData();
    // The tapped row lies below the topic's text, so the table is brought back up for the new
    // topic to be read from its start.
    table.scrollToRow({0, 0}, ui::TableView::ScrollPosition::top, true);
}
