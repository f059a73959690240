/*
 * Turns the fixed enum into the rows of the help list. getAccountSection walks the values in
 * order, takes each one's string keys from value and looks the texts up. The result is a snapshot,
 * so a change of premium status shows only once it is built again.
 */
#include "Kestrova/Scenes/Support/SupportModels.h"

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

const std::vector<SupportQAndA>& supportQAndAValues() {
    static const std::vector<SupportQAndA> values = {SupportQAndA::QA1, SupportQAndA::QA2, SupportQAndA::QA3,
                                                     SupportQAndA::QA4, SupportQAndA::QA5};
    return values;
}

std::pair<std::string, std::string> value(SupportQAndA entry) {
    // The enum counts from zero and the keys from one: QA3 is 2 and gives QK_Support_FAQ_3.
    // Reordering the enum would therefore change which texts an entry shows.
    auto number = std::to_string(static_cast<int>(entry) + 1);
    return {"QK_Support_FAQ_" + number, "QK_Support_FAQ_Description_" + number};
}

std::vector<SupportSection> SupportScreenModel::getSupportScreenDetails() const { return {getAccountSection()}; }

SupportSection SupportScreenModel::getAccountSection() const {
    std::vector<SupportItem> items;
    for (auto entry : supportQAndAValues()) {
        auto [title, description] = value(entry);
        SupportItem item(localizedString(title), localizedString(description));
        item.isDestructive = entry == SupportQAndA::QA4 || entry == SupportQAndA::QA5;
        // Skipping moves later entries up: without premium, row 3 is QA5, so a row number doesn't
        // identify an entry.
        if (entry == SupportQAndA::QA4 && !AccountManager::sharedInstance().isPremiumUser()) continue;
        items.push_back(std::move(item));
    }
    return SupportSection{std::move(items)};
}
