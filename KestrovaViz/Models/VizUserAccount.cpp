#include "KestrovaViz/Models/VizUserAccount.h"

#include <functional>

#include "KestrovaViz/Extensions/StringExtensions.h"

namespace viz {

VizUserAccount::VizUserAccount(std::string objectId, std::optional<std::string> name, StateDataCategoryRef state,
                               std::vector<std::string> domains, DataCategoryRef domainCategory,
                               std::vector<PersonalData> personalDataItems, std::optional<std::string> email,
                               DataCategoryRef emailCategory, bool favorite)
    : objectId_(std::move(objectId)),
      name_(std::move(name)),
      email_(std::move(email)),
      emailCategory_(
          LensType::email(emailCategory ? std::move(emailCategory) : makeDataCategory(DefaultDataCategory::none))),
      favorite_(favorite),
      state_(std::move(state)),
      domains_(std::move(domains)),
      domainCategory_(
          LensType::domain(domainCategory ? std::move(domainCategory) : makeDataCategory(DefaultDataCategory::none))),
      personalDataItems_(std::move(personalDataItems)) {}

// A record built without a state (a null reference from the app) reads as
// unbreached instead of crashing.
bool VizUserAccount::hasBreach() const { return state_ && state_->hasBreach(); }

std::optional<std::string> VizUserAccount::domain() const {
    if (domains_.empty()) return std::nullopt;
    return domains_.front();
}

std::vector<LensType> VizUserAccount::personalDataCategories() const {
    std::vector<LensType> categories;
    categories.reserve(personalDataItems_.size());
    for (const auto& item : personalDataItems_) categories.push_back(item.category());
    return categories;
}

std::string VizUserAccount::firstLetter() const {
    if (!name_ || name_->empty()) return "";
    return firstCharacter(*name_);
}

std::int64_t VizUserAccount::hashValue() const {
    return static_cast<std::int64_t>(std::hash<std::string>{}(objectId_));
}

}  // namespace viz
