/*
 * Narrows the library's generic account record to the app's own types. The lens readers check the
 * kind tag first and then the concrete type of the category behind it, and either mismatch gives
 * an empty result. Values are returned as copies, so a result does not depend on the account
 * staying alive.
 */
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"

#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"
#include "Platform/Text/Text.h"

std::optional<CorvaneDomainCategory> corvaneDomainCategory(const viz::VizUserAccount& account) {
    const auto& lens = account.domainCategory();
    if (lens.kind() != viz::LensType::Kind::domain) return std::nullopt;
    auto category = dynamic_cast<const viz::EnumDataCategory<CorvaneDomainCategory>*>(lens.category().get());
    if (category == nullptr) return std::nullopt;
    return category->value();
}

std::optional<CorvaneEmailCategory> corvaneEmailCategory(const viz::VizUserAccount& account) {
    const auto& lens = account.emailCategory();
    if (lens.kind() != viz::LensType::Kind::email) return std::nullopt;
    // The email category is itself the lens's category class, not an enumeration in a wrapper, so
    // the whole object is copied out.
    auto category = dynamic_cast<const CorvaneEmailCategory*>(lens.category().get());
    if (category == nullptr) return std::nullopt;
    return *category;
}

std::optional<CorvaneStatusCategory> corvaneStatusCategory(const viz::VizUserAccount& account) {
    // No kind tag is checked here: the concrete type alone decides, and an account with a null
    // state also gives nullopt.
    auto state = dynamic_cast<const CorvaneStatusDataCategory*>(account.state().get());
    if (state == nullptr) return std::nullopt;
    return state->value();
}

bool hasPersonalData(const viz::VizUserAccount& account, CorvanePersonalDataCategory category) {
    const auto wanted = makeDataCategory(category);
    for (const auto& lens : account.personalDataCategories()) {
        if (lens.kind() != viz::LensType::Kind::personalData) continue;
        const auto& carried = lens.category();
        // The type is tested before the comparison below dereferences the pointer, so a null
        // category or one of a foreign type is skipped.
        if (dynamic_cast<const viz::EnumDataCategory<CorvanePersonalDataCategory>*>(carried.get()) == nullptr) {
            continue;
        }
        if (*carried == *wanted) return true;
    }
    return false;
}

bool hasSharedPersonalData(const viz::VizUserAccount& account) {
    for (const auto& item : account.personalDataItems()) {
        if (item.shared()) return true;
    }
    return false;
}

std::string firstLetterUppercase(const viz::VizUserAccount& account) {
    return platform::text::uppercased(account.firstLetter());
}

std::string logoUrlForCaching(const viz::VizUserAccount& account) { return account.objectId(); }
