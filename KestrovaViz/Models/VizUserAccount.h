#pragma once
// The library's record of one account the app discovered for the user, and
// the interface through which account sets and grouping keys see it. A plain
// value: its identity is its `objectId` alone, so records that differ in any
// other field are still the same account.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/LensType.h"
#include "KestrovaViz/Models/PersonalData.h"
#include "Platform/Time/Date.h"

namespace viz {

class KESTROVA_VIZ_API UserAccount {
public:
    virtual ~UserAccount() = default;

    virtual const std::string& objectId() const = 0;
    virtual void setObjectId(std::string objectId) = 0;
    virtual const std::optional<std::string>& name() const = 0;
    virtual void setName(std::optional<std::string> name) = 0;
    virtual const StateDataCategoryRef& state() const = 0;
    virtual void setState(StateDataCategoryRef state) = 0;
    virtual bool hasBreach() const = 0;
    virtual bool favorite() const = 0;
    virtual bool hasPersonalData() const = 0;
    virtual const std::vector<std::string>& domains() const = 0;
    virtual void setDomains(std::vector<std::string> domains) = 0;
    virtual std::optional<std::string> domain() const = 0;
    virtual const LensType& domainCategory() const = 0;
    virtual void setDomainCategory(LensType lens) = 0;
    virtual const std::vector<PersonalData>& personalDataItems() const = 0;
    virtual void setPersonalDataItems(std::vector<PersonalData> items) = 0;
    virtual std::vector<LensType> personalDataCategories() const = 0;
    virtual const std::optional<std::string>& email() const = 0;
    virtual void setEmail(std::optional<std::string> email) = 0;
    virtual const LensType& emailCategory() const = 0;
    virtual void setEmailCategory(LensType lens) = 0;

protected:
    UserAccount() = default;
    UserAccount(const UserAccount&) = default;
    UserAccount& operator=(const UserAccount&) = default;
};

class KESTROVA_VIZ_API VizUserAccount final : public UserAccount {
public:
    // An absent domain or e-mail category becomes `DefaultDataCategory::none`
    // in that lens. `logoUrl`, `createdDate` and `bestDomain` start absent; the
    // app writes them afterwards.
    VizUserAccount(std::string objectId, std::optional<std::string> name, StateDataCategoryRef state,
                   std::vector<std::string> domains, DataCategoryRef domainCategory,
                   std::vector<PersonalData> personalDataItems, std::optional<std::string> email,
                   DataCategoryRef emailCategory, bool favorite = false);

    const std::string& objectId() const override { return objectId_; }
    void setObjectId(std::string objectId) override { objectId_ = std::move(objectId); }
    const std::optional<std::string>& name() const override { return name_; }
    void setName(std::optional<std::string> name) override { name_ = std::move(name); }
    const std::optional<std::string>& email() const override { return details().email; }
    void setEmail(std::optional<std::string> email) override { ownDetails().email = std::move(email); }
    const LensType& emailCategory() const override { return details().emailCategory; }
    // Stores the lens as given, whatever its kind; nothing is re-derived.
    void setEmailCategory(LensType lens) override { ownDetails().emailCategory = std::move(lens); }
    const std::optional<std::string>& logoUrl() const { return details().logoUrl; }
    void setLogoUrl(std::optional<std::string> url) { ownDetails().logoUrl = std::move(url); }
    const std::optional<platform::Date>& createdDate() const { return details().createdDate; }
    void setCreatedDate(std::optional<platform::Date> date) { ownDetails().createdDate = date; }
    bool favorite() const override { return favorite_; }
    void setFavorite(bool favorite) { favorite_ = favorite; }
    const StateDataCategoryRef& state() const override { return state_; }
    void setState(StateDataCategoryRef state) override { state_ = std::move(state); }
    const std::vector<std::string>& domains() const override { return domains_; }
    void setDomains(std::vector<std::string> domains) override { domains_ = std::move(domains); }
    const std::optional<std::string>& bestDomain() const { return details().bestDomain; }
    void setBestDomain(std::optional<std::string> domain) { ownDetails().bestDomain = std::move(domain); }
    const LensType& domainCategory() const override { return domainCategory_; }
    // Stores the lens as given, whatever its kind; nothing is re-derived.
    void setDomainCategory(LensType lens) override { domainCategory_ = std::move(lens); }
    const std::vector<PersonalData>& personalDataItems() const override { return personalDataItems_; }
    void setPersonalDataItems(std::vector<PersonalData> items) override { personalDataItems_ = std::move(items); }

    // Read afresh from the state category, so replacing the state flips it.
    bool hasBreach() const override;
    bool hasPersonalData() const override { return !personalDataItems_.empty(); }
    // The first of `domains`, not `bestDomain`.
    std::optional<std::string> domain() const override;
    std::vector<LensType> personalDataCategories() const override;
    // The first user-perceived character (extended grapheme cluster) of the
    // name, unchanged; "" without a name.
    std::string firstLetter() const;
    std::int64_t hashValue() const;

    friend bool operator==(const VizUserAccount& lhs, const VizUserAccount& rhs) {
        return lhs.objectId_ == rhs.objectId_;
    }

private:
    // The mailbox, its lens, the logo, the creation date and the best domain:
    // what a record carries for the app's lists and the mailbox lens. Every
    // copy of a record (the groupings, the placed account, the app's lists)
    // shares one block, and a setter copies it first while it is shared, so a
    // copy still behaves as a value of its own. A record that carries none of
    // them has no block at all: a sphere holds thousands of records.
    struct Details {
        std::optional<std::string> email;
        LensType emailCategory;
        std::optional<std::string> logoUrl;
        std::optional<platform::Date> createdDate;
        std::optional<std::string> bestDomain;
    };
    const Details& details() const { return details_ ? *details_ : noDetails(); }
    Details& ownDetails();
    static const Details& noDetails();

    std::string objectId_;
    std::optional<std::string> name_;
    StateDataCategoryRef state_;
    std::vector<std::string> domains_;
    LensType domainCategory_;
    std::vector<PersonalData> personalDataItems_;
    std::shared_ptr<Details> details_;
    bool favorite_ = false;
};

}  // namespace viz

template <>
struct KESTROVA_VIZ_API std::hash<viz::VizUserAccount> {
    std::size_t operator()(const viz::VizUserAccount& account) const noexcept {
        return static_cast<std::size_t>(account.hashValue());
    }
};
