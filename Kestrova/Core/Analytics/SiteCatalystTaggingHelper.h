#pragma once
// The one entry by which screens report page views and actions: a kind of hit, a name (the page name of a
// page view, the label of an action) and context data, handed unchanged to the tracker bridge, which adds
// the app's own values. Holds no state; runs wholly on the caller's thread.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"

class KESTROVA_APP_CORE_API SiteCatalystTaggingHelper final {
public:
    using ContextData = std::map<std::string, std::string>;

    enum class AdobeTrackingHelperMethods {
        trackSCPageViewContextData,
        trackSCActionContextData,
        trackSCBackgroundActionContextData,
        trackSCTimedActionStart,
        trackSCTimedActionUpdate,
        trackSCTimedActionEndContextData,
        trackSCTimedActionEnd,
        trackingSCTimedActionExists,
    };

    // The five tags a caller may set; each present one fills the context key of its own name.
    struct SiteCatalystTagsData {
        std::optional<std::string> prop12 = std::nullopt;
        std::optional<std::string> prop13 = std::nullopt;
        std::optional<std::string> eVar41 = std::nullopt;
        std::optional<std::string> event272 = std::nullopt;
        std::optional<std::string> prop29 = std::nullopt;

        ContextData getCdataBlock() const;
        bool operator==(const SiteCatalystTagsData&) const = default;
    };

    // The fixed action labels of controls that several screens share.
    enum class PageReference {
        rememberMeChecked,
        rememberMeUnChecked,
        startFreeTrial,
        loadCall,
        startFreeTrialOverlay,
        showDetails,
        termsApply,
        getStarted,
        settings,
        viewAlert,
        screenLoad,
        sortAtoZ,
        category,
        dateDiscovered,
        privacyPolicy,
        allAccounts,
        breaches,
        newAccounts,
        favorite,
        viewAccountList,
        showPasswords,
    };

    SiteCatalystTaggingHelper() = delete;

    // Exactly one bridge operation runs; the timed-action end without data and the running-action question
    // take the name only. The caller's data is never changed.
    static void callAdobeTracker(AdobeTrackingHelperMethods method, const std::string& name, ContextData cData = {});
    static void callAdobeTracker(AdobeTrackingHelperMethods method, const std::string& name,
                                 const SiteCatalystTagsData& cData);
};

KESTROVA_APP_CORE_API std::string toString(SiteCatalystTaggingHelper::PageReference reference);
// Exact, case-sensitive match of the label; nothing for any other text.
template <>
KESTROVA_APP_CORE_API std::optional<SiteCatalystTaggingHelper::PageReference>
fromString<SiteCatalystTaggingHelper::PageReference>(std::string_view text);
