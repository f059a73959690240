#pragma once
// The help list's entries: five fixed questions with their answers from the string table. Cancelling premium
// (the fourth) is listed only for premium users; it and deleting the account (the fifth) are destructive: their
// answers end in a confirmation. An entry is handed by value to the answer screen opened for it. Main thread
// only.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Drawing/Image.h"

enum class SupportQAndA { QA1, QA2, QA3, QA4, QA5 };

// QA1 to QA5, in order.
const std::vector<SupportQAndA>& supportQAndAValues();
// The entry's title and description keys: "QK_Support_FAQ_" and "QK_Support_FAQ_Description_" with its number.
std::pair<std::string, std::string> value(SupportQAndA entry);

// One option line of an entry: an image and a title.
struct SupportItemOption {
    std::shared_ptr<ui::Image> image;
    std::optional<std::string> title;
    bool operator==(const SupportItemOption&) const = default;
};

struct SupportItem {
    std::optional<std::string> itemName;
    std::optional<std::string> itemDescription;
    std::vector<SupportItemOption> options;
    bool isDestructive = false;

    SupportItem() = default;
    SupportItem(std::optional<std::string> itemName, std::optional<std::string> itemDescription)
        : itemName(std::move(itemName)), itemDescription(std::move(itemDescription)) {}
    bool operator==(const SupportItem&) const = default;
};

// What the help list hands an answer screen before pushing it: the entry it answers. Both answer screens
// implement it; the list finds them through the storyboard registry.
class SupportItemInput {
public:
    virtual ~SupportItemInput() = default;
    virtual void setSupportItem(const SupportItem& item) = 0;
};

struct SupportSection {
    std::optional<std::vector<SupportItem>> supportItems;
};

struct SupportScreenModel {
    // One section of the entries, built from the premium flag at this moment.
    std::vector<SupportSection> getSupportScreenDetails() const;
    SupportSection getAccountSection() const;
};
