/*
 * Fills the shared activity card with the result of mailbox scans. The icon and the date of the
 * last scan are set in every case; title and description then follow one of three branches:
 * first-time user, enough accounts added, or neither. Whether the user is new and when the last
 * scan ran come from shared app state, the counts from the caller. Each branch writes both texts,
 * which is what keeps a reused cell free of old ones.
 */
#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/SyncTableViewCell.h"

#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/ActivityIcons.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/DateExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/UserDefaultsHelper.h"

namespace {
// The same threshold serves the accounts added and the weeks counted.
constexpr int syncGrowthThreshold = 10;
const ui::Color syncDateColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.425514);
const ui::Color titleColor = ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 1);
const ui::Color syncTextColor = ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 0.749064);
}  // namespace

// Unlike the breach card, no title look is set here; the branches that show a title style it
// themselves.
std::shared_ptr<SyncTableViewCell> SyncTableViewCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<SyncTableViewCell>(reuseIdentifier);
    cell->setAccessibilityIdentifier("ActivitySyncCard");
    return cell;
}

// The page name is fixed for the cell's life and goes out with each analytics call.
SyncTableViewCell::SyncTableViewCell(std::string reuseIdentifier)
    : ActivityCardCell(std::move(reuseIdentifier)), siteCatalystPageName(std::string(APP_HEADER) + "/Activity") {}

void SyncTableViewCell::loadContents(const std::vector<std::shared_ptr<AccountModel>>& accounts,
                                     int numberOfAccountsAdded, int numberOfWeeksSinceAccountGrew) {
    // Places the card before any of its views is filled.
    placeCardView();
    const auto& card = *activityComponent();
    card.typeIconImage()->setImage(activityIcon("accountSyncMini"));
    // Without a stored scan time the date line stays empty rather than showing a made-up age.
    setStyleAndText(*card.dateLabel(), Appearance::Style::corvaneCaption1,
                    getDateDifference(UserDefaultsHelper::getLastScanTime(), true, true), 0, syncDateColor);
    // Tested before the growth, so a first-time user gets this wording however many accounts were
    // added, and nothing is reported to analytics.
    if (GlobalVariables::isFirstTimeUser()) {
        setStyleAndText(*card.titleLabel(), Appearance::Style::corvaneSubhead,
                        localizedString("QK_ActivityComponent_Sync_Title_FirstTimeUser"), 0, titleColor);
        // Without accounts there is nothing to count; a reused card must not keep an earlier count.
        setStyleAndText(*card.descriptionLabel(), Appearance::Style::corvaneFootnote,
                        accounts.empty() ? std::string()
                                         : localizedString("QK_ActivityComponent_Sync_Description_FirstTimeUser", "",
                                                           static_cast<std::int64_t>(accounts.size())),
                        0, syncTextColor);
    } else if (numberOfAccountsAdded >= syncGrowthThreshold) {
        // Runs on every configuration that reaches this branch, so reloading the row reports
        // again. For 12 added accounts the value is "Kestrova:Activity:AccountAdded:12".
        SiteCatalystTaggingHelper::callAdobeTracker(
            SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData, siteCatalystPageName,
            {{"prop43", "Kestrova:Activity:AccountAdded:" + std::to_string(numberOfAccountsAdded)}});
        setStyleAndText(*card.titleLabel(), Appearance::Style::corvaneSubhead,
                        localizedString("QK_ActivityComponent_Sync_Title_ReturningUser"), 0, titleColor);
        // The two texts take different arguments. With 12 accounts over 10 weeks the first gets 11
        // and then 12, the week count raised by one; over 9 weeks the second gets only the 12. The
        // order must match the placeholders in the localized strings.
        auto description = numberOfWeeksSinceAccountGrew >= syncGrowthThreshold
                               ? localizedString("QK_ActivityComponent_Sync_Description_ReturningUser_LastWeeks", "",
                                                 numberOfWeeksSinceAccountGrew + 1, numberOfAccountsAdded)
                               : localizedString("QK_ActivityComponent_Sync_Description_ReturningUser_LastWeek", "",
                                                 numberOfAccountsAdded);
        // Title and description are styled along with their text, so this branch does not depend
        // on what the cell showed before.
        setStyleAndText(*card.descriptionLabel(), Appearance::Style::corvaneFootnote, description, 0, syncTextColor);
    } else {
        // Too little growth to tell: a reused card must not keep an earlier user's texts.
        card.titleLabel()->setText("");
        // Only the text is cleared here; the next configuration with something to say sets the
        // style again.
        card.descriptionLabel()->setText("");
    }
    // Needed in all three branches, since emptied texts change the card's content as much as new
    // ones do.
    setNeedsLayout();
}
