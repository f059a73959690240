#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"

namespace viz {

std::shared_ptr<VizUserAccountViewModel> VizUserAccountViewModel::create(const VizUserAccount& account,
                                                                         IndexPath path) {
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
    : name_(std::move(name)),
      domainCategory_(std::move(domainCategory)),
      hasBreach_(hasBreach),
      account_(std::move(account)),
      path_(path) {}

bool operator==(const VizUserAccountViewModel& lhs, const VizUserAccountViewModel& rhs) {
    return lhs.account() == rhs.account();
}

}  // namespace viz
