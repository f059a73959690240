/*
 * Turns a track into rows and drives both the list and the collapsing header from them. setTrack
 * has the interactor build the rows; the table callbacks look them up by index path, and a tap on
 * a heading changes flags in those rows and reloads the table. Scrolling sets the header's height,
 * the visibility of its two texts and the bar title. The track has to arrive after the interactor
 * is set and before the view loads, since the header is filled once, in viewDidLoad, and setTrack
 * itself refreshes no view.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackViewController.h"

#include <algorithm>
#include <limits>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/UIComponents/LearningCenterSubtrackCell.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/UIComponents/LearningCenterTrackTopicCellBig.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/Core/Console.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Text/TextAttributes.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
// For a double, min() is the smallest normal positive value, about 2.2e-308, not the most negative
// one, so a hidden row keeps its place in the table but takes no visible space.
constexpr double hiddenHeight = std::numeric_limits<double>::min();
// The layout's header height, the introduction's bottom margin under it and the spacing between the two texts.
constexpr double layoutHeaderHeight = 250;
// Negative because it is added to the guide's bottom: 250 - 20 puts the introduction's lower edge
// at 230.
constexpr double layoutSubLabelBottom = -20;
constexpr double layoutLabelSpacing = 8;
}  // namespace

std::shared_ptr<LearningCenterTrackViewController> LearningCenterTrackViewController::getInstance() {
    return ui::Storyboard::named(LEARNING_CENTER_TRACK_STORYBOARD_NAME)
        ->instantiate<LearningCenterTrackViewController>(LEARNING_CENTER_TRACK_VC_ID);
}

std::shared_ptr<LearningCenterTrackViewController> LearningCenterTrackViewController::create() {
    return platform::Factory::make<LearningCenterTrackViewController>();
}

void LearningCenterTrackViewController::setup() {
    screen::wire<LearningCenterTrackInteractor, LearningCenterTrackPresenter, LearningCenterTrackRouter>(*this);
}

void LearningCenterTrackViewController::setTrack(std::shared_ptr<TrackModel> track) {
    track_ = std::move(track);
    // Without an interactor or a track the earlier rows stay as they were, and rows remains unset
    // if there were none.
    if (interactor && track_) rows = interactor->createRows(*track_);
}

double LearningCenterTrackViewController::headerImageViewHeight() {
    // Cached on the first call because scrolling overwrites this constraint's constant. Read
    // afresh later, it would give the current height, and the points at which the texts hide would
    // drift with the scroll position.
    if (!headerImageViewHeight_) headerImageViewHeight_ = headerImageViewHeightConstraint->constant();
    return *headerImageViewHeight_;
}

// The order of adding is the drawing order: picture at the back, then the table, then the texts.
// The table is clear, so the picture shows through the empty space above its rows.
void LearningCenterTrackViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::rgba(249 / 255.0, 250 / 255.0, 253 / 255.0, 1));
    root->setClipsToBounds(true);
    setView(root);
    headerImageView = ui::ImageView::create();
    headerImageView->setAccessibilityIdentifier("LearningCenterTrackHeaderImage");
    headerImageView->setBackgroundColor(ui::Color::rgba(0, 51 / 255.0, 160 / 255.0, 1));
    headerImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(headerImageView);
    tableView = ui::TableView::create(root->bounds());
    tableView->setBackgroundColor(ui::Color::clearColor());
    tableView->setAccessibilityIdentifier("LearningCenterTrackTable");
    tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(tableView);
    // The introduction hangs from a guide at the header's laid-out bottom.
    auto headerBottom = ui::View::create();
    // The guide has a fixed height of its own, so the texts stay put while the picture's height
    // changes; tied to the picture, they would move with every scroll.
    headerBottom->setUserInteractionEnabled(false);
    headerBottom->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(headerBottom);
    headerLabel = ui::Label::create();
    headerLabel->setNumberOfLines(0);
    headerLabel->setAccessibilityIdentifier("LearningCenterTrackTitle");
    subHeadLabel = ui::Label::create();
    // The title may wrap freely but the introduction stops at three lines, so its height depends
    // on the text; the scroll code reads that height from the label's frame.
    subHeadLabel->setNumberOfLines(3);
    subHeadLabel->setAccessibilityIdentifier("LearningCenterTrackIntro");
    for (const auto& label : {headerLabel, subHeadLabel}) {
        // The texts lie above the table, so they let touches through; otherwise a drag that starts
        // on them would not scroll the list.
        label->setUserInteractionEnabled(false);
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(label);
    }
    // These three constraints are kept as members because the scroll code works with their
    // constants: it writes the picture's height and reads the other two.
    headerImageViewHeightConstraint = headerImageView->heightAnchor().constraintEqualToConstant(layoutHeaderHeight);
    subLabelBottomConstraint =
        subHeadLabel->bottomAnchor().constraintEqualTo(headerBottom->bottomAnchor(), layoutSubLabelBottom);
    spacingBetweenLabels = subHeadLabel->topAnchor().constraintEqualTo(headerLabel->bottomAnchor(), layoutLabelSpacing);
    for (const auto& constraint : {
             headerImageView->topAnchor().constraintEqualTo(root->topAnchor()),
             headerImageView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             headerImageView->widthAnchor().constraintEqualTo(root->widthAnchor()),
             headerImageViewHeightConstraint,
             headerBottom->topAnchor().constraintEqualTo(root->topAnchor()),
             headerBottom->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             headerBottom->widthAnchor().constraintEqualToConstant(1),
             headerBottom->heightAnchor().constraintEqualToConstant(layoutHeaderHeight),
             tableView->topAnchor().constraintEqualTo(root->topAnchor()),
             tableView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
             tableView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             tableView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
             headerLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 24),
             root->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor(), 24),
             subHeadLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 24),
             root->trailingAnchor().constraintEqualTo(subHeadLabel->trailingAnchor(), 24),
             spacingBetweenLabels,
             subLabelBottomConstraint,
         }) {
        // Activated only now that all the views are under root, since a constraint between two
        // views needs them to share an ancestor.
        constraint->setActive(true);
    }
}

void LearningCenterTrackViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<LearningCenterTrackViewController>(shared_from_this());
    tableView->dataSource = self;
    tableView->setDelegate(self);
    // The inset leaves room for the header above the first row, and the offset starts the list at
    // the top of that room: with 250, the content offset at rest is -250. Evaluating the argument
    // also caches the laid-out height before a scroll callback can change the constraint.
    tableView->setContentInset({headerImageViewHeight(), 0, 0, 0});
    tableView->setContentOffset({0, -headerImageViewHeight()});
    tableView->registerClass<LearningCenterTrackTopicCellBig>(LEARNING_CENTER_TRACK_TOPIC_CELL_BIG_ID);
    tableView->registerClass<LearningCenterSubtrackCell>(LEARNING_CENTER_SUBTRACK_CELL_ID);
    setupHeaderImageView();
    if (auto stack = navigationController()) {
        disableLargeTitle(*stack);
        // The name moves to the bar once the header has scrolled away: white on the blue bar, as on the header.
        ui::TextAttributes title;
        title.font = appFont(DefaultFont::medium, 17);
        title.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(title);
    }
    navigationItem().setTitle(std::string());
    // Bound weakly, so the bar button does not keep the screen alive.
    setStandardBackArrow(*this, platform::bindWeak(this, &LearningCenterTrackViewController::backButtonTapped));
    if (auto back = navigationItem().leftBarButtonItem()) back->accessibilityIdentifier = "LearningCenterTrackBackItem";
}

void LearningCenterTrackViewController::setupHeaderImageView() {
    // Without a track there is no picture and both texts are empty; the view's blue background
    // then fills the header.
    headerImageView->setImage(track_ ? ui::Image::named(cardImageName(track_->trackType())) : nullptr);
    headerImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    // Aspect fill can draw beyond the view's frame; without clipping, the picture would spill over
    // the list as the header shrinks.
    headerImageView->setClipsToBounds(true);
    setStyleAndText(*headerLabel, ::Appearance::Style::corvaneTitle1, track_ ? track_->trackName().value_or("") : "",
                    0.9, ui::Color::whiteColor());
    setStyleAndText(*subHeadLabel, ::Appearance::Style::corvaneBody, track_ ? track_->intro.value_or("") : "", 0,
                    ui::Color::whiteColor());
}

// A track named "Saving" gives APP_HEADER followed by "/Learn/Saving"; with no track or no name,
// the path ends at the slash.
std::string LearningCenterTrackViewController::pageName() const {
    return std::string(APP_HEADER) + "/Learn/" + (track_ ? track_->trackName().value_or("") : "");
}

void LearningCenterTrackViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Sent on each appearance, so coming back from the details screen counts as another page view.
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, pageName(),
                                                SiteCatalystTaggingHelper::ContextData{});
}

void LearningCenterTrackViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

// Finds the row by its stored index path rather than by its place in the list; null when there are
// no rows or none matches.
std::shared_ptr<LearningCenterTrack::Row> LearningCenterTrackViewController::getRow(
    const ui::IndexPath& indexPath) const {
    if (!rows) return nullptr;
    for (const auto& row : *rows)
        if (row->indexPath == indexPath) return row;
    return nullptr;
}

int LearningCenterTrackViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    // Hidden rows are counted too, so opening or closing a subtrack never changes the number of
    // rows.
    return rows ? static_cast<int>(rows->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> LearningCenterTrackViewController::tableViewCellForRowAt(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    return setupWithSubTracks(indexPath, table);
}

std::shared_ptr<ui::TableViewCell> LearningCenterTrackViewController::setupWithSubTracks(const ui::IndexPath& indexPath,
                                                                                         ui::TableView& table) {
    auto row = getRow(indexPath);
    // The table must always get a cell, so an unknown index path or a cell of an unexpected class
    // yields a blank one.
    if (!row || indexPath.section != 0) return ui::TableViewCell::create();
    if (row->rowType == LearningCenterTrack::RowType::track) {
        auto cell = std::dynamic_pointer_cast<LearningCenterSubtrackCell>(
            table.dequeueReusableCell(LEARNING_CENTER_SUBTRACK_CELL_ID, indexPath));
        if (!cell) return ui::TableViewCell::create();
        // Set on every pass, because a reused cell may still show the open state of another
        // heading.
        cell->setTwisty(row->isExpanded);
        cell->loadContents(*row);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<LearningCenterTrackTopicCellBig>(
        table.dequeueReusableCell(LEARNING_CENTER_TRACK_TOPIC_CELL_BIG_ID, indexPath));
    if (!cell) return ui::TableViewCell::create();
    cell->loadContents(*row);
    return cell;
}

double LearningCenterTrackViewController::tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    auto row = getRow(indexPath);
    // An index path without a row is treated like a hidden row. Otherwise a heading is 109 high
    // and a topic 88.
    if (!row || !row->isShowing) return hiddenHeight;
    return row->rowType == LearningCenterTrack::RowType::track ? cellBiggerHeight : cellDefaultHeight;
}

std::shared_ptr<ui::View> LearningCenterTrackViewController::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                             int) {
    sectionHeaderView = ui::View::create(ui::Rect(0, 0, table.bounds().width(), sectionHeaderHeight));
    auto label = ui::Label::create();
    label->setFrame({39, 0, view()->bounds().width() - 25, sectionHeaderHeight});
    label->setCenter({label->center().x, sectionHeaderView->bounds().midY()});
    label->setAccessibilityIdentifier("LearningCenterTrackSectionTitle");
    setStyleAndText(*label, ::Appearance::Style::corvaneCaption1,
                    localizedString("QK_Learning_Center_Section_Title", "All topics"), 0.5,
                    ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.7));
    // Opaque and in the screen's own background colour: the table is clear, so the picture behind
    // it could otherwise show through the title strip.
    sectionHeaderView->setBackgroundColor(ui::Color::rgba(249 / 255.0, 250 / 255.0, 253 / 255.0, 1));
    sectionHeaderView->addSubview(label);
    return sectionHeaderView;
}

// A heading opens or closes in place, while a topic leads to the details screen. The rows can be
// dereferenced throughout, because getRow finds nothing when they are unset.
void LearningCenterTrackViewController::tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto row = getRow(indexPath);
    if (!row) return;
    if (row->rowType == LearningCenterTrack::RowType::track) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, pageName(),
            SiteCatalystTaggingHelper::ContextData{{"prop12", pageName()}, {"prop13", row->text}});
        const bool open = !row->isExpanded;
        // Relies on a heading's topics following it directly and on each row standing at the
        // position its index path names. A heading at row 4 with 3 topics switches rows 5, 6 and
        // 7.
        const auto first = static_cast<std::size_t>(indexPath.row) + 1;
        for (auto position = first;
             position < first + static_cast<std::size_t>(row->topicsCount) && position < rows->size(); ++position)
            (*rows)[position]->isShowing = open;
        row->isExpanded = open;
        // Only flags have changed, so the table has to ask for the heights again; scrolling comes
        // after that, so that it works with the new ones.
        table.reloadData();
        table.reloadRows({indexPath});
        table.scrollToRow(indexPath, ui::TableView::ScrollPosition::top, true);
        return;
    }
    // allTracks starts as an empty list, which counts as present; only an optional that has been
    // reset blocks the topic.
    if (!track_ || !allTracks) return;
    auto name = track_->trackName().value_or("");
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, name,
        SiteCatalystTaggingHelper::ContextData{{"prop12", std::string(APP_HEADER) + "/Learn/" + name},
                                               {"prop13", row->text}});
    if (router)
        router->navigateToLearningCenterTrackDetailsScene(track_, static_cast<std::size_t>(indexPath.row), *rows);
}

void LearningCenterTrackViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The offset is negative while the header shows, so the inverted value is the space above the
    // first row: 250 at rest, 350 when pulled down by 100.
    const double invertedOffset = -scrollView.contentOffset().y;
    platform::consoleLine("inverted offset is " + std::to_string(invertedOffset));
    // Kept between 0 and 400: a pull beyond 400 stretches the picture no further, and scrolling
    // past the header gives 0 rather than a negative height.
    const double height = std::min(std::max(invertedOffset, 0.0), maxHeightHeader);
    headerImageView->setFrame({0, 0, ui::Application::shared().deviceProfile().screenSize.width, height});
    // The frame takes effect at once; the constraint gets the same height so that the next layout
    // pass does not put the old one back.
    headerImageViewHeightConstraint->setConstant(height);
    showOrHideSubLabelOnScroll(invertedOffset);
    showOrHideHeaderLabelOnScroll(invertedOffset);
    // A positive offset means the header's space has fully scrolled away, so the bar shows the
    // name only once the picture's height is 0.
    navigationItem().setTitle(scrollView.contentOffset().y > 0 && track_ ? track_->trackName().value_or("")
                                                                         : std::string());
}

void LearningCenterTrackViewController::showOrHideSubLabelOnScroll(double invertedOffset) {
    const double bottom = subLabelBottomConstraint->constant();
    // The limit is the introduction's lower edge, 250 - 20 = 230. Below it the text vanishes at
    // once, since alpha takes only the values 0 and 1.
    subHeadLabel->setAlpha(invertedOffset < headerImageViewHeight() + bottom ? 0 : 1);
}

void LearningCenterTrackViewController::showOrHideHeaderLabelOnScroll(double invertedOffset) {
    const double bottom = subLabelBottomConstraint->constant();
    const double labelHeight = subHeadLabel->frame().height();
    const double spacing = spacingBetweenLabels->constant();
    // The limit is the title's lower edge: with an introduction 60 high, 250 - 20 - (60 + 8) =
    // 162. It lies below the introduction's limit of 230, so on the way up the introduction goes
    // first and the title after it.
    headerLabel->setAlpha(invertedOffset < headerImageViewHeight() + bottom - (labelHeight + spacing) ? 0 : 1);
}
