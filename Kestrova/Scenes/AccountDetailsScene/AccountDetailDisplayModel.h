#pragma once
// The rows and sections of one account's page, built once from the account when the page loads: section titles,
// the privacy summary (whether a policy address was found, the categories of collected data with their items)
// and the questions on what the user can do. The privacy content cell keeps each category's collapsed or
// expanded state in the model that holds the account, so the state outlives cell reuse and table reloads.
// Not for the sphere or the account list. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Models/CorvaneDomainCategory.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/Network/URL.h"
#include "Platform/UI/Drawing/Image.h"

class AccountModel;
class AccountDetailDisplayModelContent;

class AccountDetailDisplayModel final : public platform::Object {
public:
    enum class DisplayType {
        privacyInfoHeader,
        privacyCategoryHeader,
        privacyCategoryInfo,
        noPrivacyInfo,
        whatYouCanDo,
        header
    };
    enum class CategoryItems {
        financial,
        account,
        medical,
        device,
        online,
        social,
        personal,
        contact,
        lifestyle,
        other
    };

    static std::shared_ptr<AccountDetailDisplayModel> create();

    const std::string whatYouCanDoCategoriesKey = "0";

    const std::shared_ptr<AccountModel>& accountModel() const { return accountModel_; }
    // Runs the account observer: the categories, the domain category and the privacy fields are read from it.
    void setAccountModel(std::shared_ptr<AccountModel> accountModel);

    std::map<std::string, std::vector<std::string>> categories;
    std::vector<std::string> relatedCategories;
    std::optional<CorvaneDomainCategory> classifications;
    bool hasPrivacyUrl = false;
    std::optional<std::string> headerTitle;
    std::optional<std::string> title;
    std::optional<std::string> itemDescription;
    // Only an https address with a host: any other address the service lists is never opened.
    std::optional<platform::URL> privacyUrl;
    std::optional<DisplayType> displayType;
    std::map<std::string, std::string> viewMoreLessCategoryDictionary;
    bool isStickyHeader = false;
    double itemHeight = -1;  // the table's automatic dimension

    // The category's "<name>_Enabled" asset; null for a name that is no category item or a missing asset.
    std::shared_ptr<ui::Image> getCategoryImage(const std::string& category) const;
    void setCategoryInfo();
    void setPrivacyInfo();

    // `relatedCategories` with each name once, in the order of first appearance: the category header's buttons
    // and the content cell's default category both come from this list, so the highlighted button is always
    // the category whose items show.
    std::vector<std::string> uniqueRelatedCategories() const;

    // Section index (0 to n-1) to section: four sections without a policy address, five with one.
    static std::map<int, std::shared_ptr<AccountDetailDisplayModelContent>> getAccountDisplayModels(
        const std::shared_ptr<AccountModel>& accountModel);

    static std::shared_ptr<AccountDetailDisplayModel> createHeaderDisplayModel(const std::string& headerTitle);
    static std::shared_ptr<AccountDetailDisplayModel> createPrivacyInfoHeaderDisplayModel();
    static std::shared_ptr<AccountDetailDisplayModel> createPrivacyCategoryHeaderDisplayModel(
        const AccountDetailDisplayModel& privacyModel);

private:
    AccountDetailDisplayModel() = default;
    friend class platform::Factory;

    static std::shared_ptr<AccountDetailDisplayModel> createPrivacyCategoryInfoDisplayModel(
        const std::shared_ptr<AccountDetailDisplayModel>& privacyModel);
    static std::shared_ptr<AccountDetailDisplayModel> createNoPrivacyInfoAvailable(
        const std::shared_ptr<AccountDetailDisplayModel>& privacyModel);
    static std::shared_ptr<AccountDetailDisplayModel> createWhatYouCanDoDisplayModel(int index);

    std::shared_ptr<AccountModel> accountModel_;
};

std::string toString(AccountDetailDisplayModel::DisplayType type);
std::string toString(AccountDetailDisplayModel::CategoryItems item);
// Exact, case-sensitive match; nothing for any other text.
std::optional<AccountDetailDisplayModel::DisplayType> displayTypeFromString(const std::string& text);
std::optional<AccountDetailDisplayModel::CategoryItems> categoryItemFromString(const std::string& text);

// One section of the page: an optional header model and the row models in row order.
class AccountDetailDisplayModelContent final : public platform::Object {
public:
    AccountDetailDisplayModelContent(std::shared_ptr<AccountDetailDisplayModel> header,
                                     std::vector<std::shared_ptr<AccountDetailDisplayModel>> rows)
        : header(std::move(header)), rows(std::move(rows)) {}

    std::shared_ptr<AccountDetailDisplayModel> header;
    std::vector<std::shared_ptr<AccountDetailDisplayModel>> rows;
};
