/*
 * Builds the sections of the account details screen from one account. `getAccountDisplayModels`
 * fills a single model through `setAccountModel`, which collects the categories that have data and
 * looks for a privacy policy address, and whether an address was found decides which sections
 * follow. That filled model then becomes a row itself: it is retyped in place, not copied, so
 * anything needed from it in its earlier state must be taken first. The remaining rows are fresh
 * models that carry only a type and localized texts.
 */
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailDisplayModel.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/AccountModelExtensions.h"
#include "Platform/Core/Factory.h"

namespace {
using DisplayType = AccountDetailDisplayModel::DisplayType;
using CategoryItems = AccountDetailDisplayModel::CategoryItems;

// Used for lookups in both directions. The array size must equal the number of rows: a size too
// large would leave a null name at the end, which the text lookup would then compare against.
constexpr std::array<std::pair<DisplayType, const char*>, 6> displayTypeNames{{
    {DisplayType::privacyInfoHeader, "privacyInfoHeader"},
    {DisplayType::privacyCategoryHeader, "privacyCategoryHeader"},
    {DisplayType::privacyCategoryInfo, "privacyCategoryInfo"},
    {DisplayType::noPrivacyInfo, "noPrivacyInfo"},
    {DisplayType::whatYouCanDo, "whatYouCanDo"},
    {DisplayType::header, "header"},
}};

// These names are matched against the account's category names and also form the image names, so a
// changed spelling affects both. The match is exact: "Medical" is found, "medical" is not.
constexpr std::array<std::pair<CategoryItems, const char*>, 10> categoryItemNames{{
    {CategoryItems::financial, "Financial"},
    {CategoryItems::account, "Account"},
    {CategoryItems::medical, "Medical"},
    {CategoryItems::device, "Device"},
    {CategoryItems::online, "Online"},
    {CategoryItems::social, "Social"},
    {CategoryItems::personal, "Personal"},
    {CategoryItems::contact, "Contact"},
    {CategoryItems::lifestyle, "Lifestyle"},
    {CategoryItems::other, "Other"},
}};

// Accepts only https addresses that name a host. The scheme is lower-cased first, so "HTTPS"
// passes as well; a missing scheme becomes an empty string and fails.
bool isOpenablePolicyAddress(const platform::URL& url) {
    auto scheme = url.scheme().value_or("");
    // Taking the character as unsigned matters, because `std::tolower` is undefined for negative
    // values other than EOF.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    auto host = url.host();
    return scheme == "https" && host && !host->empty();
}
}  // namespace

std::string toString(DisplayType type) {
    for (const auto& [value, name] : displayTypeNames)
        if (value == type) return name;
    // Reached only by a value without a row in the table.
    return {};
}

std::string toString(CategoryItems item) {
    for (const auto& [value, name] : categoryItemNames)
        if (value == item) return name;
    return {};
}

std::optional<DisplayType> displayTypeFromString(const std::string& text) {
    for (const auto& [value, name] : displayTypeNames)
        if (text == name) return value;
    return std::nullopt;
}

std::optional<CategoryItems> categoryItemFromString(const std::string& text) {
    for (const auto& [value, name] : categoryItemNames)
        if (text == name) return value;
    return std::nullopt;
}

std::shared_ptr<AccountDetailDisplayModel> AccountDetailDisplayModel::create() {
    return platform::Factory::make<AccountDetailDisplayModel>();
}

// The account has to be stored first, since both setters read it from the member. Expects a fresh
// model: categories are added to those already there, and an account without a policy address
// leaves the privacy fields as they were. A null account adds nothing and clears the
// classification.
void AccountDetailDisplayModel::setAccountModel(std::shared_ptr<AccountModel> accountModel) {
    accountModel_ = std::move(accountModel);
    setCategoryInfo();
    classifications = accountModel_ ? accountType(*accountModel_) : std::nullopt;
    setPrivacyInfo();
}

void AccountDetailDisplayModel::setCategoryInfo() {
    if (!accountModel_ || !accountModel_->categories()) return;
    for (const auto& name : *accountModel_->categories()) {
        auto items = accountModel_->getCollectedInformation(name);
        // A category without collected items is left out of both members, so each name added to
        // `relatedCategories` also has its items in `categories`.
        if (items.empty()) continue;
        relatedCategories.push_back(name);
        categories[name] = std::move(items);
    }
}

// The first record that yields a non-empty address settles the result, and later records are not
// looked at.
void AccountDetailDisplayModel::setPrivacyInfo() {
    if (!accountModel_ || !accountModel_->domainItems()) return;
    for (const auto& record : *accountModel_->domainItems()) {
        // Only the first entry that has an address counts within a record. If that address is the
        // empty string, the search moves on to the next record, not to the next entry.
        auto withAddress = std::find_if(record.domains.begin(), record.domains.end(),
                                        [](const auto& entry) { return entry.second.domainURL.has_value(); });
        if (withAddress == record.domains.end() || withAddress->second.domainURL->empty()) continue;
        itemDescription = localizedString("QK_AccountBreach_PrivacyPolicy_Description");
        auto url = platform::URL::fromString(*withAddress->second.domainURL);
        // An address that cannot be opened still counts as a policy. For one starting with
        // "http:", `privacyUrl` stays empty while `hasPrivacyUrl` becomes true, so the policy
        // sections appear without a link.
        privacyUrl = url && isOpenablePolicyAddress(*url) ? url : std::nullopt;
        hasPrivacyUrl = true;
        return;
    }
}

// Going through the table keeps unknown names from reaching the image lookup: "Device" asks for
// "Device_Enabled", and a name without a row gives null.
std::shared_ptr<ui::Image> AccountDetailDisplayModel::getCategoryImage(const std::string& category) const {
    auto item = categoryItemFromString(category);
    if (!item) return nullptr;
    return ui::Image::named(toString(*item) + "_Enabled");
}

// Keeps the order of first appearance: Social, Device, Social gives Social, Device.
std::vector<std::string> AccountDetailDisplayModel::uniqueRelatedCategories() const {
    std::vector<std::string> names;
    for (const auto& name : relatedCategories)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

std::shared_ptr<AccountDetailDisplayModel> AccountDetailDisplayModel::createHeaderDisplayModel(
    const std::string& headerTitle) {
    auto model = create();
    model->displayType = DisplayType::header;
    model->headerTitle = headerTitle;
    return model;
}

std::shared_ptr<AccountDetailDisplayModel> AccountDetailDisplayModel::createPrivacyInfoHeaderDisplayModel() {
    auto model = create();
    model->displayType = DisplayType::privacyInfoHeader;
    model->title = localizedString("QK_Account_Privacy_Info_Available");
    model->itemDescription = localizedString("QK_AccountBreach_PrivacyPolicy_Description");
    return model;
}

std::shared_ptr<AccountDetailDisplayModel> AccountDetailDisplayModel::createPrivacyCategoryHeaderDisplayModel(
    const AccountDetailDisplayModel& privacyModel) {
    auto model = create();
    model->relatedCategories = privacyModel.relatedCategories;
    model->displayType = DisplayType::privacyCategoryHeader;
    return model;
}

// Changes the type of the model passed in and returns the same object, so the row keeps its
// categories and link, and every holder of the pointer sees the new type.
std::shared_ptr<AccountDetailDisplayModel> AccountDetailDisplayModel::createPrivacyCategoryInfoDisplayModel(
    const std::shared_ptr<AccountDetailDisplayModel>& privacyModel) {
    privacyModel->displayType = DisplayType::privacyCategoryInfo;
    return privacyModel;
}

// Also reuses the model passed in, overwriting its title texts; categories already collected stay
// on it.
std::shared_ptr<AccountDetailDisplayModel> AccountDetailDisplayModel::createNoPrivacyInfoAvailable(
    const std::shared_ptr<AccountDetailDisplayModel>& privacyModel) {
    privacyModel->displayType = DisplayType::noPrivacyInfo;
    privacyModel->headerTitle = localizedString("QK_AccountDetails_Privacy_Details_Header_Title");
    privacyModel->title = localizedString("QK_AccountBreach_DescriptionText");
    privacyModel->itemDescription = localizedString("QK_AccountBreach_NoPrivacyPolicy_Description");
    return privacyModel;
}

// The index becomes the end of the text key, so each index used needs its own localized entry: 0
// reads "QK_Account_Learn_Common_Question_0".
std::shared_ptr<AccountDetailDisplayModel> AccountDetailDisplayModel::createWhatYouCanDoDisplayModel(int index) {
    auto model = create();
    model->displayType = DisplayType::whatYouCanDo;
    model->title = localizedString("QK_Account_Learn_Common_Question_" + std::to_string(index));
    return model;
}

// The keys are section positions, counted from 0 without gaps. With a policy address there are
// five sections, the questions being section 4; without one there are four, and the questions are
// section 3. A null account gives the shorter form.
std::map<int, std::shared_ptr<AccountDetailDisplayModelContent>> AccountDetailDisplayModel::getAccountDisplayModels(
    const std::shared_ptr<AccountModel>& accountModel) {
    auto model = create();
    model->setAccountModel(accountModel);

    std::map<int, std::shared_ptr<AccountDetailDisplayModelContent>> sections;
    auto add = [&sections](std::shared_ptr<AccountDetailDisplayModel> header,
                           std::vector<std::shared_ptr<AccountDetailDisplayModel>> rows) {
        // The size before the insertion is the next free position, so the order of the `add` calls
        // is the order on the screen.
        const int index = static_cast<int>(sections.size());
        sections[index] = std::make_shared<AccountDetailDisplayModelContent>(std::move(header), std::move(rows));
    };

    add(nullptr, {createHeaderDisplayModel(localizedString("QK_AccountDetails_Privacy_Details_Header_Title"))});
    if (model->hasPrivacyUrl) {
        add(nullptr, {createPrivacyInfoHeaderDisplayModel()});
        // The header copies the category names before the model is retyped as the content row.
        auto header = createPrivacyCategoryHeaderDisplayModel(*model);
        add(header, {createPrivacyCategoryInfoDisplayModel(model)});
    } else {
        add(nullptr, {createNoPrivacyInfoAvailable(model)});
    }
    add(nullptr, {createHeaderDisplayModel(localizedString("QK_AccountDetails_What_You_Can_Do_Header_Title"))});
    add(nullptr,
        {createWhatYouCanDoDisplayModel(0), createWhatYouCanDoDisplayModel(1), createWhatYouCanDoDisplayModel(2)});
    return sections;
}
