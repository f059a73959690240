/*
 * Shows the help questions as a table and opens the answer to the one tapped, with a bottom button
 * that starts a support mail. The rows come from a model built once in the constructor; the table
 * callbacks check their indexes against it. A row tap is reported to analytics and then goes to
 * the router, while the button goes to the interactor, whose composer or error returns through the
 * displayMailViewController overloads and is presented here.
 */
#include <algorithm>

#include "Kestrova/Scenes/Support/SupportViewController.h"

#include <limits>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/Support/SupportCell.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
// Equal to the number of fixed entries, so no listed row is beyond it. A sixth entry would still
// open its answer, but its taps would go unreported until this is raised.
constexpr int taggedRows = 5;
// Room for the bottom bar, which floats over the list's lower edge.
constexpr double bottomBarRoom = 110;
}  // namespace

std::shared_ptr<SupportViewController> SupportViewController::getInstance() {
    return ui::Storyboard::named(SUPPORT_STORYBOARD_ID)->instantiate<SupportViewController>(SUPPORT_VC_ID);
}

std::shared_ptr<SupportViewController> SupportViewController::create() {
    return platform::Factory::make<SupportViewController>();
}

// The entries are read here and not again on later appearances, so the list keeps the premium
// status of the moment the screen was made.
SupportViewController::SupportViewController()
    : supportScreenModel(SupportScreenModel().getSupportScreenDetails()),
      siteCatalystPageName(std::string(APP_HEADER) + "/Settings/FAQs") {}

// Connects the screen with its interactor, presenter and router. The tap handlers check router and
// interactor for null, so a tap without this wiring does nothing more than report itself.
void SupportViewController::setup() { screen::wire<SupportInteractor, SupportPresenter, SupportRouter>(*this); }

void SupportViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    // This frame is only a starting value; viewDidLayoutSubviews sets the real one.
    supportTableView = ui::TableView::create(root->bounds());
    supportTableView->setAccessibilityIdentifier("SupportTableView");
    supportTableView->setBackgroundColor(ui::Color::whiteColor());
    // Leaves the height to each cell, so long questions get taller rows through
    // SupportCell::sizeThatFits.
    supportTableView->rowHeight = ui::TableView::automaticDimension;
    // An inset and not a shorter frame: rows can pass behind the bar, yet the last one can be
    // scrolled clear of it.
    supportTableView->setContentInset({0, 0, bottomBarRoom, 0});
    root->addSubview(supportTableView);
    // Bound weakly because the arrow belongs to this screen; a strong binding would make the
    // screen keep itself alive.
    setStandardBackArrow(*this, platform::bindWeak(this, &SupportViewController::backButtonTapped));
}

void SupportViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    supportTableView->dataSource = platform::strongSelf(this);
    supportTableView->setDelegate(platform::strongSelf(this));
    // Must be in place before the first row is asked for, as tableViewCellForRowAt dequeues by
    // this identifier and shows a blank cell if it gets no SupportCell.
    supportTableView->registerCell(SUPPORT_CELL_ID, [] { return SupportCell::fromNib(SUPPORT_CELL_ID); });
}

void SupportViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    navigationItem().setTitle(localizedString("QK_Support_Title", "Support Title"));
}

void SupportViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The list starts under the bar.
    auto bounds = view()->bounds();
    // Read on every layout pass, so the list follows a change of insets. With a view 844 high and
    // a top inset of 91, it starts at 91 and is 753 high; the clamp covers a view shorter than its
    // inset.
    double top = safeAreaInsets().top;
    supportTableView->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
}

void SupportViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

int SupportViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    // The section argument is ignored, which fits the single section the model builds. The cell
    // and tap callbacks do look up by section, so adding one means changing this count as well.
    if (supportScreenModel.empty() || !supportScreenModel.front().supportItems) return 0;
    return static_cast<int>(supportScreenModel.front().supportItems->size());
}

std::shared_ptr<ui::TableViewCell> SupportViewController::tableViewCellForRowAt(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SupportCell>(table.dequeueReusableCell(SUPPORT_CELL_ID));
    // A null pointer stands for a section out of range. The sign is tested before the cast, since
    // -1 would turn into a huge unsigned index.
    const auto* section = indexPath.section >= 0 && indexPath.section < static_cast<int>(supportScreenModel.size())
                              ? &supportScreenModel[static_cast<std::size_t>(indexPath.section)]
                              : nullptr;
    // The table needs a cell in any case, so a bad index or failed dequeue yields an empty one.
    if (!cell || !section || !section->supportItems || indexPath.row < 0 ||
        indexPath.row >= static_cast<int>(section->supportItems->size()))
        return ui::TableViewCell::create();
    cell->loadContents((*section->supportItems)[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

std::shared_ptr<ui::View> SupportViewController::tableViewViewForHeaderInSection(ui::TableView& table, int) {
    return ui::View::create({0, 0, table.bounds().width(), 20});
}

double SupportViewController::tableViewHeightForFooterInSection(ui::TableView&, int) {
    // For a double, min() is the smallest positive normal value, not a negative one, so the footer
    // takes up practically no height without being exactly zero.
    return screenType() == ScreenType::iPhoneX ? std::numeric_limits<double>::min() : 26;
}

void SupportViewController::tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(supportScreenModel.size())) return;
    const auto& section = supportScreenModel[static_cast<std::size_t>(indexPath.section)];
    if (!section.supportItems || indexPath.row < 0 || indexPath.row >= static_cast<int>(section.supportItems->size()))
        return;
    // A copy, so the entry stays valid whatever happens to the model while the answer opens.
    const auto item = (*section.supportItems)[static_cast<std::size_t>(indexPath.row)];
    // Done before the push, while the tapped row is still on screen for its text to be read.
    addSiteCatalystTagging(table, indexPath);
    if (!router) return;
    // Decided by the entry's own flag and not by its row, so the account deletion entry is routed
    // correctly whether it sits in row 3 or, for premium users, row 4.
    if (item.isDestructive) {
        router->navigateToSupportDetailsDestructiveViewController(item);
    } else {
        router->navigateToSupportDetailsViewController(item);
    }
}

void SupportViewController::addSiteCatalystTagging(ui::TableView& table, const ui::IndexPath& indexPath) {
    // The reported text is the one the row displays. With no such cell at this position only the
    // report is skipped; the answer still opens.
    auto cell = std::dynamic_pointer_cast<SupportCell>(table.cellForRowAt(indexPath));
    if (!cell || indexPath.row < 0 || indexPath.row >= taggedRows) return;
    auto text = cell->supportCellView()->titleLabel()->text();
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, text,
                                                {{"prop12", siteCatalystPageName}, {"prop13", text}});
}

CustomInputAccessoryView::InputAccessoryAttributes SupportViewController::createInputAccessoryAttributes() {
    CustomInputAccessoryView::InputAccessoryAttributes attributes(
        std::nullopt, toAttributedString(localizedString("QK_Support_ButtonCell_Button_Title")));
    attributes.theme = CustomInputAccessoryView::Theme::light;
    return attributes;
}

void SupportViewController::bottomButtonTapped() {
    auto title = localizedString("QK_Support_ButtonCell_Button_Title");
    // Reported before the interactor decides, so the tap counts even when mail can't be sent and
    // nothing opens.
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, title,
                                                {{"prop12", siteCatalystPageName}, {"prop13", title}});
    if (interactor) interactor->composeMailViewController();
}

void SupportViewController::displayMailViewController(
    const std::shared_ptr<ui::MailComposeViewController>& mailViewController) {
    present(mailViewController, true);
}

void SupportViewController::displayMailViewController(const platform::Error& error) {
    // Reached when closeHelpMail reports a failure to the interactor's closure. The title is left
    // empty, and the error's own description is the message.
    present(createAlert(std::string(), error.localizedDescription), true);
}
