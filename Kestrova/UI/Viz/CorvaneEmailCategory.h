#pragma once
// Which of the user's mailboxes an account was found in: a zero-based position
// and the address, carried into the sphere library as the e-mail lens. Only the
// position names it: two mailbox categories at one position are equal whatever
// their addresses.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KestrovaViz/Models/DataCategory.h"
#include "Platform/UI/Drawing/Color.h"

class CorvaneEmailCategory final : public viz::DataCategory {
public:
    static CorvaneEmailCategory email(std::int64_t indexValue, std::string emailValue) {
        return CorvaneEmailCategory(indexValue, std::move(emailValue));
    }
    CorvaneEmailCategory(std::int64_t indexValue, std::string emailValue)
        : indexValue_(indexValue), emailValue_(std::move(emailValue)) {}

    std::int64_t indexValue() const { return indexValue_; }
    const std::string& emailValue() const { return emailValue_; }
    // The position in decimal.
    std::string rawValue() const override { return std::to_string(indexValue_); }

    // One colour per mailbox position.
    static const std::vector<ui::Color>& colors();
    // Black from position 4 on, where the palette ends.
    ui::Color color() const;

    viz::DataCategoryRef makeDataCategory() const { return std::make_shared<const CorvaneEmailCategory>(*this); }

    friend bool operator==(const CorvaneEmailCategory& lhs, const CorvaneEmailCategory& rhs) {
        return lhs.indexValue_ == rhs.indexValue_;
    }

private:
    std::int64_t indexValue_;
    std::string emailValue_;
};

template <>
struct std::hash<CorvaneEmailCategory> {
    std::size_t operator()(const CorvaneEmailCategory& category) const noexcept {
        return std::hash<std::int64_t>()(category.indexValue());
    }
};
