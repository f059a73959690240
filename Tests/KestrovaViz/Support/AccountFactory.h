/*
 * `account` builds a complete record from little more than an id, using `category` and the two
 * state builders for its parts, and `personal` makes an entry for its personal data. The builders
 * create new objects on each call, so two equal-looking results share no pointers and tests
 * compare them by value or by id.
 */
#pragma once
// Small builders of categories and account records for the library's tests.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Models/VizUserAccount.h"

namespace viztest {

// The raw value is the whole content; it is returned as given, with no trimming or change of case.
class TextCategory final : public viz::DataCategory {
public:
    explicit TextCategory(std::string raw) : raw_(std::move(raw)) {}
    std::string rawValue() const override { return raw_; }

private:
    std::string raw_;
};

// A second concrete type, to show that only raw values count.
class OtherTextCategory final : public viz::DataCategory {
public:
    explicit OtherTextCategory(std::string raw) : raw_(std::move(raw)) {}
    std::string rawValue() const override { return raw_; }

private:
    std::string raw_;
};

class State final : public viz::StateDataCategory {
public:
    // The flags are independent of the text: a state called "safe" has no breach because `false`
    // is passed, not because of its name.
    State(std::string raw, bool breach, bool isNew = false) : raw_(std::move(raw)), breach_(breach), new_(isNew) {}
    std::string rawValue() const override { return raw_; }
    bool hasBreach() const override { return breach_; }
    bool isNew() const override { return new_; }

private:
    std::string raw_;
    bool breach_;
    bool new_;
};

// Calling this twice with the same text gives two objects, equal in raw value but not in address.
inline viz::DataCategoryRef category(const std::string& raw) { return std::make_shared<const TextCategory>(raw); }

inline viz::StateDataCategoryRef safeState() { return std::make_shared<const State>("safe", false); }
inline viz::StateDataCategoryRef breachedState() { return std::make_shared<const State>("breached", true); }

// The id supplies what is left out: `account("1")` is named "Name 1" and has the domain "1.com".
// An absent name is always filled in this way, so a test that needs a nameless record has to
// construct it directly. An absent category becomes a null reference.
inline viz::VizUserAccount account(const std::string& id, std::optional<std::string> domainCategory = std::nullopt,
                                   std::optional<std::string> name = std::nullopt,
                                   std::vector<viz::PersonalData> personalData = {}, bool breached = false) {
    return viz::VizUserAccount(id, name ? name : std::optional<std::string>("Name " + id),
                               breached ? breachedState() : safeState(), {id + ".com"},
                               domainCategory ? category(*domainCategory) : nullptr, std::move(personalData),
                               std::nullopt, nullptr);
}

inline viz::PersonalData personal(const std::string& raw) {
    // The text becomes a category inside a personal data lens; the list of fields is the same for
    // every entry.
    return viz::PersonalData(viz::LensType::personalData(category(raw)), {"field"});
}

}  // namespace viztest
