/*
 * Builds placed accounts from a record or from bare values, and stores a separate name and lens
 * only when the record does not hold the same ones. The accessors read from whichever place has
 * them, which works because the constructor leaves at least one of own_ and account_ set.
 */
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"

namespace viz {

std::shared_ptr<VizUserAccountViewModel> VizUserAccountViewModel::create(const VizUserAccount& account,
                                                                         IndexPath path) {
    // A missing name becomes empty text here, and the constructor compares it with the same
    // fallback, so a nameless record needs no Own either.
    return std::make_shared<VizUserAccountViewModel>(account.name().value_or(""), account.domainCategory(),
                                                     account.hasBreach(), account, path);
}

std::shared_ptr<VizUserAccountViewModel> VizUserAccountViewModel::create(std::string name,
                                                                         DataCategoryRef domainCategory, bool hasBreach,
                                                                         IndexPath path) {
    return std::make_shared<VizUserAccountViewModel>(std::move(name), LensType::domain(std::move(domainCategory)),
                                                     hasBreach, std::nullopt, path);
}

VizUserAccountViewModel::VizUserAccountViewModel(std::string name, LensType domainCategory, bool hasBreach,
                                                 std::optional<VizUserAccount> account, IndexPath path)
    : hasBreach_(hasBreach), account_(std::move(account)), path_(path) {
    // The record's own only when it is the very same: the same text, and the
    // same category object in the same lens.
    const bool recordsOwn = account_ && name == account_->name().value_or("") &&
                            domainCategory.kind() == account_->domainCategory().kind() &&
                            domainCategory.category() == account_->domainCategory().category();
    // Without a record this branch is always taken; that is what lets the accessors dereference
    // account_ whenever own_ is null.
    if (!recordsOwn) own_ = std::make_unique<const Own>(Own{std::move(name), std::move(domainCategory)});
}

const std::string& VizUserAccountViewModel::name() const {
    // The function answers a reference, so a nameless record needs an empty string that outlives
    // the call.
    static const std::string none;
    if (own_) return own_->name;
    return account_->name() ? *account_->name() : none;
}

const LensType& VizUserAccountViewModel::domainCategory() const {
    return own_ ? own_->domainCategory : account_->domainCategory();
}

bool operator==(const VizUserAccountViewModel& lhs, const VizUserAccountViewModel& rhs) {
    // Compares the optionals, so two accounts made from bare values are equal whatever their
    // names, and one with a record never equals one without.
    return lhs.account() == rhs.account();
}

}  // namespace viz
