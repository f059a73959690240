/*
 * Builds an account record and answers the questions derived from its fields. The optional details
 * sit in a block that copies share: getters read it, or one constant set of defaults when there is
 * none, while their setters go through ownDetails(), which gives the record a block of its own
 * before handing out a writable reference.
 */
#include "KestrovaViz/Models/VizUserAccount.h"

#include <atomic>
#include <functional>

#include "KestrovaViz/Extensions/StringExtensions.h"

namespace viz {

VizUserAccount::VizUserAccount(std::string objectId, std::optional<std::string> name, StateDataCategoryRef state,
                               std::vector<std::string> domains, DataCategoryRef domainCategory,
                               std::vector<PersonalData> personalDataItems, std::optional<std::string> email,
                               DataCategoryRef emailCategory, bool favorite)
    : objectId_(std::move(objectId)),
      name_(std::move(name)),
      state_(std::move(state)),
      domains_(std::move(domains)),
      domainCategory_(
          LensType::domain(domainCategory ? std::move(domainCategory) : makeDataCategory(DefaultDataCategory::none))),
      personalDataItems_(std::move(personalDataItems)),
      favorite_(favorite) {
    // Either argument alone is enough for a block: a category without an address still makes one,
    // with the address left absent.
    if (email || emailCategory) {
        // Starting from noDetails() gives the e-mail lens its default category, which stays when
        // only an address was passed.
        details_ = std::make_shared<Details>(noDetails());
        details_->email = std::move(email);
        if (emailCategory) details_->emailCategory = LensType::email(std::move(emailCategory));
    }
}

const VizUserAccount::Details& VizUserAccount::noDetails() {
    static const Details none{std::nullopt, LensType::email(makeDataCategory(DefaultDataCategory::none)), std::nullopt,
                              std::nullopt, std::nullopt};
    return none;
}

// Creates the block even when the setter stores an absent value, so setEmail(std::nullopt) on a
// record without one allocates.
VizUserAccount::Details& VizUserAccount::ownDetails() {
    if (!details_) {
        details_ = std::make_shared<Details>(noDetails());
    } else if (details_.use_count() > 1) {
        // Writing in place would change the other holders' values too; after this copy they keep
        // the old block.
        details_ = std::make_shared<Details>(*details_);
    } else {
        // The last other copy may have let go on another thread just now: its
        // reads of the block come before this record writes to it.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *details_;
}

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

// Hashes the field that operator== compares, so equal records hash alike. std::hash promises the
// same result only within one run of the program.
std::int64_t VizUserAccount::hashValue() const {
    return static_cast<std::int64_t>(std::hash<std::string>{}(objectId_));
}

}  // namespace viz
