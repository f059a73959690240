/*
 * Shows the learn tab as one table: track cards, a heading row and the common questions, with a
 * retry footer under the questions after a failed load. viewDidLoad prepares the table, starts
 * decoding the card pictures and asks the interactor for the tracks; the answer returns through
 * displayTracks, displayError or showRetryView. The table reads its state from tracks_ and
 * hideRetryView, so both must be set before a reload. A tap on a card stores the track in the
 * interactor and then calls the router, which reads it from there.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeViewController.h"

#include <limits>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetAction.h"
#include "Kestrova/UI/CustomActionSheetController/Theme.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/UI/TabScreenFaces.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/App/Application.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImagePreparation.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
// The smallest positive normal double, about 2.2e-308, not a negative number: a height that is
// above zero but takes no visible room.
constexpr double hiddenHeight = std::numeric_limits<double>::min();
// The sections as plain integers, so they can serve as case labels and be compared with the
// section numbers the table passes in.
constexpr int trackCards =
    static_cast<int>(LearningCenterHomeViewController::LearnTrackTableViewSection::trackCardsCell);
constexpr int questionsHeader =
    static_cast<int>(LearningCenterHomeViewController::LearnTrackTableViewSection::commonQuestionsHeaderCell);
constexpr int questions =
    static_cast<int>(LearningCenterHomeViewController::LearnTrackTableViewSection::commonQuestionsListCell);
// Base of the tab's analytics names: the page itself, the introduction sheet's page below it, and
// the page sent along with each tap.
const std::string learnPage = std::string(APP_HEADER) + "/Learn";
}  // namespace

std::vector<ui::Font> learningCenterHomeFaces() {
    // The bar's large title and the sheet over the list come first: they are the tab's first frame. The track
    // cards and common questions follow once the tracks have arrived.
    using Style = ::Appearance::Style;
    std::vector<ui::Font> faces{appFont(DefaultFont::medium, 30)};
    appendStyleFaces(faces, {Style::corvaneTitle2, Style::corvaneBody, Style::corvaneSubhead, Style::corvaneCaption1});
    faces.push_back(appFont(DefaultFont::bold, 24));
    faces.push_back(appFont(DefaultFont::regular, 15));
    return faces;
}

std::shared_ptr<LearningCenterHomeViewController> LearningCenterHomeViewController::getInstance() {
    return ui::Storyboard::named(LEARNING_CENTER_HOME_STORYBOARD_ID)
        ->instantiate<LearningCenterHomeViewController>(LEARNING_CENTER_HOME_VIEWCONTROLLER_ID);
}

std::shared_ptr<LearningCenterHomeViewController> LearningCenterHomeViewController::create() {
    return platform::Factory::make<LearningCenterHomeViewController>();
}

void LearningCenterHomeViewController::setup() {
    screen::wire<LearningCenterHomeInteractor, LearningCenterHomePresenter, LearningCenterHomeRouter>(*this);
}

// The one place where a loaded list takes effect. The list and the footer flag are set before the
// reload, because the reload asks for rows and footer heights that depend on them. An empty list
// also hides the retry footer: it counts as an answer, not as a failure.
void LearningCenterHomeViewController::setTracks(std::optional<std::vector<std::shared_ptr<TrackModel>>> tracks) {
    tracks_ = std::move(tracks);
    hideRetryView = true;
    LoadingIndicator::hide();
    learnTrackTableView->reloadData();
}

// Needs the bar button made in loadView, so it cannot be called before the view is loaded.
void LearningCenterHomeViewController::setShowSettingsBadge(bool show) {
    showSettingsBadge_ = show;
    settingBarButton->setImage(settingsImage(show));
}

void LearningCenterHomeViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    learnTrackTableView = ui::TableView::create(root->bounds());
    learnTrackTableView->setBackgroundColor(ui::Color::whiteColor());
    learnTrackTableView->setAccessibilityIdentifier("LearningCenterHomeTable");
    // The table is placed by the constraints below; left on, the ones derived from its frame would
    // compete with them.
    learnTrackTableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(learnTrackTableView);
    // Written from the root's bottom to the table's, so a positive constant lifts the table: on a
    // root 812 high, a constant of 20 ends the table at 792. It is kept in a member because
    // registerCells changes the constant on one screen type.
    tableViewBottomConstraint = root->bottomAnchor().constraintEqualTo(learnTrackTableView->bottomAnchor());
    for (const auto& constraint : {
             learnTrackTableView->topAnchor().constraintEqualTo(root->topAnchor()),
             learnTrackTableView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             learnTrackTableView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
             tableViewBottomConstraint,
         }) {
        constraint->setActive(true);
    }
    settingBarButton = ui::BarButtonItem::createWithImage(
        settingsImage(false), platform::bindWeak(this, &LearningCenterHomeViewController::profileIconTapped));
    settingBarButton->accessibilityIdentifier = "LearningCenterHomeSettingsItem";
    // On the left, where the other tabs keep their settings button.
    navigationItem().setLeftBarButtonItem(settingBarButton);
}

void LearningCenterHomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A title given beforehand is kept.
    if (!title()) setTitle(localizedString("QK_Tab_Learn", "Learn"));
    // The table gets its data source and cell classes before the load starts, as the reply reloads
    // it.
    registerCells();
    prepareCardImages();
    retrieveTracks(false);
    // Room below the last row, so it can be scrolled clear of the bottom edge.
    learnTrackTableView->setContentInset({0, 0, tableViewBottomInset, 0});
}

// The cards come with the tracks, each with a large picture that would be decoded in the frame that first shows
// them: they are read and decoded on a background queue while the tracks load, and the screen holds them, since
// the named images keep only small pictures once nothing shows them.
void LearningCenterHomeViewController::prepareCardImages() {
    auto weak = platform::weakSelf<LearningCenterHomeViewController>(this);
    platform::DispatchQueue::global(platform::DispatchQueue::QoS::userInitiated).async([weak] {
        std::vector<std::shared_ptr<ui::Image>> images;
        for (auto type : {TrackModel::TrackType::digitalFootprint, TrackModel::TrackType::securityBasics,
                          TrackModel::TrackType::identityTheft}) {
            // A picture that cannot be found is left out, so the result may hold fewer pictures
            // than there are types.
            if (auto image = ui::Image::named(cardImageName(type))) {
                ui::prepareImageToDraw(*image);
                images.push_back(std::move(image));
            }
        }
        // The result goes back to the main queue, since the screen's members are used only there.
        // The screen is locked only at this point, so the background work never keeps it alive,
        // and pictures for a closed screen are released. The assignment copies pointers, not
        // pictures.
        platform::DispatchQueue::main().async([weak, images = std::move(images)] {
            if (auto self = weak.lock()) self->cardImages_ = images;
        });
    });
}

void LearningCenterHomeViewController::registerCells() {
    // shared_from_this works only once a shared pointer owns the screen, so this cannot move into
    // the constructor.
    auto self = std::static_pointer_cast<LearningCenterHomeViewController>(shared_from_this());
    learnTrackTableView->setDelegate(self);
    learnTrackTableView->dataSource = self;
    learnTrackTableView->registerClass<LearningCenterTrackCardsTableViewCell>(LEARNING_CENTER_TRACKCARDS_CELL_ID);
    learnTrackTableView->registerClass<CommonQuestionsHeaderTableViewCell>(
        LEARNING_CENTER_COMMON_QUESTIONS_HEADER_CELL_ID);
    learnTrackTableView->registerClass<CommonQuestionsListTableViewCell>(LEARNING_CENTER_COMMON_QUESTIONS_LIST_CELL_ID);
    // Only this screen type gets the gap below the table; elsewhere it reaches the root's bottom
    // edge.
    if (screenType() == ScreenType::iPhoneX) tableViewBottomConstraint->setConstant(iphoneXBottomConstraintHeight);
}

void LearningCenterHomeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    showCustomActionSheetIfNeeded();
    setupNavigationBar();
    // Counted anew on each appearance, so a mailbox signed in again in the settings clears the
    // badge on the way back. One mailbox waiting is enough to show it.
    setShowSettingsBadge(AccountManager::sharedInstance().getConnectedEmailsWithReauthenticateStatus() > 0);
}

// Counts a page view at every appearance, including a return from a pushed screen, not just the
// first visit.
void LearningCenterHomeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, learnPage,
                                                SiteCatalystTaggingHelper::ContextData{});
}

// The bar belongs to the stack and is shared with the screens pushed on it, so its look is set
// again whenever this screen appears. Without a stack there is no bar to set up.
void LearningCenterHomeViewController::setupNavigationBar() {
    auto stack = navigationController();
    if (!stack) return;
    stack->navigationBar()->setAccessibilityIdentifier(LEARNING_CENTER_HOME_NAV_BAR_ACCESS_ID);
    // The list starts below the bar, not under it.
    stack->navigationBar()->setTranslucent(false);
    enableLargeTitle(*stack, setBlueNavBarGradient());
    addShadowBelow(*stack, ui::Color::rgba(0, 0.2, 0.627451, 1));
}

// Shows the introduction once, on the first visit; the flag in the user defaults stops it
// afterwards.
void LearningCenterHomeViewController::showCustomActionSheetIfNeeded() {
    if (UserDefaultsHelper::didNavigateToLearnTab()) return;
    auto& appearance = ::Appearance::shared();
    auto gotIt = CustomActionSheetAction::create(
        appearance.styleText(
            localizedString("QK_Got_It", "Got it"),
            appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneSubhead, 0, ui::Color::whiteColor())),
        CustomActionSheetActionStyle::proceed);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                learnPage + "/Overlay/ReadySetLearn",
                                                SiteCatalystTaggingHelper::ContextData{});
    showCustomActionSheet(*this,
                          appearance.styleText(localizedString("QK_Learn_CustomActionSheet_Title"),
                                               appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneTitle2)),
                          appearance.styleText(localizedString("QK_Learn_Action_Sheet_Description"),
                                               appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneBody)),
                          Theme::basicBlue, {gotIt});
    // Set as soon as the sheet is up, not when "Got it" is tapped, so leaving the app with the
    // sheet open does not bring it back next time.
    UserDefaultsHelper::setDidNavigateToLearnTab(true);
}

// The loading overlay shown here is taken down by setTracks, displayError or showRetryView, so any
// new outcome must hide it too. isRetry decides how a failure is shown: false gives the alert,
// true the retry footer.
void LearningCenterHomeViewController::retrieveTracks(bool isRetry) {
    LoadingIndicator::show();
    if (interactor) interactor->retrieveTracks(isRetry);
}

void LearningCenterHomeViewController::profileIconTapped() {
    if (router) router->navigateToSettingsScene();
}

// Counts as a first try again, so another failure brings the alert back. The cycle is: alert, a
// repeat from the alert with isRetry true, the footer if that fails too, then this button with
// false. The footer goes away while the load runs.
void LearningCenterHomeViewController::tryAgainButtonTapped() {
    retrieveTracks(false);
    hideRetryView = true;
    learnTrackTableView->reloadData();
}

void LearningCenterHomeViewController::displayTracks(const std::vector<std::shared_ptr<TrackModel>>& tracks) {
    setTracks(tracks);
    learnTrackTableView->reloadData();
}

// The overlay goes first, so it does not cover the alert. Of the two handlers one loads again as a
// retry and the other shows the retry footer, so the user is left with a way to load the tracks
// either way.
void LearningCenterHomeViewController::displayError(const std::string& errorMessage) {
    LoadingIndicator::hide();
    auto alert =
        createGenericAlertWithParam(localizedString("QK_Connection_Unsuccessful"), errorMessage,
                                    localizedString("QK_Cancel", "Cancel"), localizedString("QK_Retry", "Try Again"),
                                    platform::bindWeak(this, &LearningCenterHomeViewController::retrieveTracks, true),
                                    platform::bindWeak(this, &LearningCenterHomeViewController::showRetryView));
    // On a first visit the introduction may still be up; the alert comes over it.
    std::shared_ptr<ui::ViewController> host = platform::strongSelf(this);
    while (host->parent()) host = host->parent();
    while (host->presentedViewController()) host = host->presentedViewController();
    // By now host is the front screen: the loops climb to the outermost container and then follow
    // what it presents to the end. A controller that is already presenting cannot present a second
    // one, so the alert has to start there.
    host->present(alert, true);
}

// The flag alone does not bring the footer up: showsFooter also wants the list to be missing or
// empty.
void LearningCenterHomeViewController::showRetryView() {
    LoadingIndicator::hide();
    hideRetryView = false;
    learnTrackTableView->reloadData();
}

// Until tracks arrive there are no cards, but the heading and the questions do not depend on the
// load and show at once, also after a failure.
int LearningCenterHomeViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    switch (section) {
    case trackCards: return tracks_ ? static_cast<int>(tracks_->size()) : 0;
    case questionsHeader: return 1;
    case questions: return numberOfCommonQuestions;
    default: return 0;
    }
}

// The row number is part of the text's key: row 0 reads "QK_Learn_Common_Question_0". Each row
// below numberOfCommonQuestions needs such a text, and the text itself is used to look up the
// answer when the row is tapped.
std::string LearningCenterHomeViewController::commonQuestion(int row) {
    return localizedString("QK_Learn_Common_Question_" + std::to_string(row));
}

std::shared_ptr<ui::TableViewCell> LearningCenterHomeViewController::tableViewCellForRowAt(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    switch (indexPath.section) {
    case trackCards: {
        auto cell = std::dynamic_pointer_cast<LearningCenterTrackCardsTableViewCell>(
            table.dequeueReusableCell(LEARNING_CENTER_TRACKCARDS_CELL_ID));
        // Anything that does not fit the current list, or a cell of another class, gets an empty
        // plain cell instead of an index out of range.
        if (!cell || !tracks_ || indexPath.row >= static_cast<int>(tracks_->size())) return ui::TableViewCell::create();
        const auto& track = (*tracks_)[static_cast<std::size_t>(indexPath.row)];
        // Set on every call, because a reused cell still shows the picture of the track it had
        // before.
        cell->trackCardImageView->setImage(ui::Image::named(cardImageName(track->trackType())));
        cell->setTrack(track);
        return cell;
    }
    case questionsHeader: {
        auto cell = table.dequeueReusableCell(LEARNING_CENTER_COMMON_QUESTIONS_HEADER_CELL_ID);
        // The cast only checks the class; the dequeued cell itself is returned, as nothing in it
        // needs filling.
        return std::dynamic_pointer_cast<CommonQuestionsHeaderTableViewCell>(cell) ? cell : ui::TableViewCell::create();
    }
    case questions: {
        auto cell = std::dynamic_pointer_cast<CommonQuestionsListTableViewCell>(
            table.dequeueReusableCell(LEARNING_CENTER_COMMON_QUESTIONS_LIST_CELL_ID));
        if (!cell) return ui::TableViewCell::create();
        setStyleAndText(*cell->commonQuestionsLabel, ::Appearance::Style::corvaneBody, commonQuestion(indexPath.row), 0,
                        ui::Color::rgba(0.2901961, 0.2901961, 0.2901961, 1));
        // A reused cell was laid out for another question, perhaps of another length, so it is
        // asked to lay itself out again.
        cell->setNeedsLayout();
        return cell;
    }
    default: return ui::TableViewCell::create();
    }
}

// The heading section gets no visible gap above it, so it follows the cards directly; the other
// sections get 20 points.
double LearningCenterHomeViewController::tableViewHeightForHeaderInSection(ui::TableView&, int section) {
    return section == questionsHeader ? hiddenHeight : 20;
}

// Asked for both the footer's height and its view, so the two always agree. With no tracks and
// hideRetryView false, the questions section gets the footer; with one track loaded no section
// does, whatever the flag says.
bool LearningCenterHomeViewController::showsFooter(int section) const {
    if (tracks_ && !tracks_->empty()) return false;
    return section == questions && !hideRetryView;
}

double LearningCenterHomeViewController::tableViewHeightForFooterInSection(ui::TableView&, int section) {
    return showsFooter(section) ? retryFooterViewHeight : hiddenHeight;
}

std::shared_ptr<ui::View> LearningCenterHomeViewController::tableViewViewForFooterInSection(ui::TableView&,
                                                                                            int section) {
    if (!showsFooter(section)) return nullptr;
    // The table keeps one footer and hands it out again, as a reused header-footer view would be. It is made
    // when a failed load first shows it, not in the turn that opens the tab.
    if (!retryFooter_) retryFooter_ = LearningCenterRetryFooterView::create();
    retryFooter_->delegate = std::static_pointer_cast<LearningCenterHomeViewController>(shared_from_this());
    return retryFooter_;
}

// Cards and questions react to a tap; the heading row does nothing.
void LearningCenterHomeViewController::tableViewDidSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == trackCards) {
        // The row is checked against the current list again, as the list may have been replaced
        // since the table was drawn.
        if (!tracks_ || indexPath.row >= static_cast<int>(tracks_->size())) return;
        const auto& track = (*tracks_)[static_cast<std::size_t>(indexPath.row)];
        // Must come before the routing below, because the router takes the track from the
        // interactor's store.
        if (interactor) interactor->setTrack(track);
        auto name = track->trackName().value_or("");
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, name,
            SiteCatalystTaggingHelper::ContextData{{"prop12", learnPage}, {"prop13", name}});
        if (router) router->routeToLearningCenterTrackScene();
        return;
    }
    if (indexPath.section != questions) return;
    // The answer is found by the question's displayed text, so that text must match what the
    // lookup knows. If nothing is found, the tap is neither tracked nor followed by a new screen.
    auto topic = AppHelper::getCommonQuestionsInfo(commonQuestion(indexPath.row));
    if (!topic) return;
    auto name = topic->topicName.value_or("");
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, name,
        SiteCatalystTaggingHelper::ContextData{{"prop12", learnPage}, {"prop13", name}});
    if (router) router->navigateToLearningCenterDetail(topic);
}
