/*
 * Routes a hit to the bridge operation chosen by its method, and converts the shared action labels
 * to text and back. Tags given as a struct are first turned into a context map and then take the
 * same path as a ready map. Both label conversions search one table, so a label changed there
 * changes in both directions.
 */
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"

#include <array>
#include <utility>

#include "Kestrova/Core/Analytics/AppTrackingHelper.h"

namespace {

using PageReference = SiteCatalystTaggingHelper::PageReference;

// A new reference needs a row here and a larger array size. More rows than the size do not
// compile; a size larger than the rows would fill up with the first reference and an empty text,
// which fromString would then match for an empty string.
constexpr std::array<std::pair<PageReference, std::string_view>, 21> pageReferences{{
    {PageReference::rememberMeChecked, "Remember Me Enabled"},
    {PageReference::rememberMeUnChecked, "Remember Me Disabled"},
    {PageReference::startFreeTrial, "Start Free Trial"},
    {PageReference::loadCall, "LoadCall"},
    {PageReference::startFreeTrialOverlay, "Start Free Trial Overlay"},
    {PageReference::showDetails, "Show Details"},
    {PageReference::termsApply, "Terms Apply"},
    {PageReference::getStarted, "Get Started"},
    {PageReference::settings, "Settings"},
    {PageReference::viewAlert, "View Alert"},
    {PageReference::screenLoad, "Screen Load"},
    {PageReference::sortAtoZ, "AtoZ"},
    {PageReference::category, "Category"},
    {PageReference::dateDiscovered, "Date Discovered"},
    {PageReference::privacyPolicy, "PrivacyPolicy"},
    {PageReference::allAccounts, "AllAccounts"},
    {PageReference::breaches, "Breaches"},
    {PageReference::newAccounts, "NewAccounts"},
    {PageReference::favorite, "Favorite"},
    {PageReference::viewAccountList, "View Account List"},
    {PageReference::showPasswords, "Show Password"},
}};

}  // namespace

SiteCatalystTaggingHelper::ContextData SiteCatalystTaggingHelper::SiteCatalystTagsData::getCdataBlock() const {
    ContextData data;
    // The pairs hold pointers to the members, so no optional is copied to build the list.
    for (const auto& [key, value] : {std::pair<const char*, const std::optional<std::string>*>{"prop12", &prop12},
                                     {"prop13", &prop13},
                                     {"eVar41", &eVar41},
                                     {"event272", &event272},
                                     {"prop29", &prop29}}) {
        // One dereference reaches the optional, the second its string. A tag set to an empty
        // string counts as present and still gets its key; with only prop12 set, the map has one
        // entry.
        if (*value) data[key] = **value;
    }
    return data;
}

void SiteCatalystTaggingHelper::callAdobeTracker(AdobeTrackingHelperMethods method, const std::string& name,
                                                 ContextData cData) {
    using Method = AdobeTrackingHelperMethods;
    // There is no default case, so a method added to the enum without a case here would send
    // nothing.
    switch (method) {
    case Method::trackSCPageViewContextData:
        AppTrackingHelper::trackSCPageViewContextData(name, std::move(cData));
        break;
    case Method::trackSCActionContextData: AppTrackingHelper::trackSCActionContextData(name, std::move(cData)); break;
    case Method::trackSCBackgroundActionContextData:
        AppTrackingHelper::trackSCBackgroundActionContextData(name, std::move(cData));
        break;
    case Method::trackSCTimedActionStart: AppTrackingHelper::trackSCTimedActionStart(name, std::move(cData)); break;
    case Method::trackSCTimedActionUpdate: AppTrackingHelper::trackSCTimedActionUpdate(name, std::move(cData)); break;
    case Method::trackSCTimedActionEndContextData:
        AppTrackingHelper::trackSCTimedActionEndContextData(name, std::move(cData));
        break;
    case Method::trackSCTimedActionEnd: AppTrackingHelper::trackSCTimedActionEnd(name); break;
    case Method::trackingSCTimedActionExists:
        // Nobody asks through this entry, so the answer goes nowhere.
        AppTrackingHelper::trackingSCTimedActionExists(name);
        break;
    }
}

void SiteCatalystTaggingHelper::callAdobeTracker(AdobeTrackingHelperMethods method, const std::string& name,
                                                 const SiteCatalystTagsData& cData) {
    // The argument is a context map, so this picks the other overload and does not call itself.
    callAdobeTracker(method, name, cData.getCdataBlock());
}

std::string toString(SiteCatalystTaggingHelper::PageReference reference) {
    for (const auto& [value, text] : pageReferences) {
        if (value == reference) return std::string(text);
    }
    // Reached only for a reference that has no row in the table.
    return {};
}

template <>
std::optional<SiteCatalystTaggingHelper::PageReference> fromString<SiteCatalystTaggingHelper::PageReference>(
    std::string_view text) {
    for (const auto& [value, name] : pageReferences) {
        // The texts in the table are distinct, so at most one row can match: "AtoZ" gives
        // sortAtoZ, while "atoz" gives nothing.
        if (name == text) return value;
    }
    return std::nullopt;
}
