#pragma once
// Walking the render-ready model's placed accounts by index path: group by
// group in display order, inside a group in account order, or in one shuffled
// order. The walks read the model afresh at every step and must stay on one
// thread while the model is not being changed.

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "KestrovaViz/Models/IndexPath.h"
#include "KestrovaViz/Models/RenderingDataModel.h"

class RenderingDataModelIterator {
public:
    explicit RenderingDataModelIterator(std::shared_ptr<viz::RenderingDataModel> model) : model_(std::move(model)) {}

    // The next path, or nothing once the walk is over. A group without accounts
    // ends the walk: the layout step makes none, and a caller expects each
    // placed account once.
    std::optional<viz::IndexPath> next();

private:
    std::shared_ptr<viz::RenderingDataModel> model_;
    std::int64_t group_ = 0;
    std::int64_t row_ = 0;
};

class RandomizedIndexPathIterator {
public:
    explicit RandomizedIndexPathIterator(std::vector<viz::IndexPath> paths) : paths_(std::move(paths)) {}
    std::optional<viz::IndexPath> next();

private:
    std::vector<viz::IndexPath> paths_;
    std::size_t index_ = 0;
};

RenderingDataModelIterator makeIterator(const std::shared_ptr<viz::RenderingDataModel>& model);
// The same paths in a uniformly random order, drawn once now.
RandomizedIndexPathIterator randomized(const std::shared_ptr<viz::RenderingDataModel>& model);

// The model's paths as a sequence for range-for and the standard algorithms.
class IndexPathSequence {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = viz::IndexPath;
        using difference_type = std::ptrdiff_t;
        using pointer = const viz::IndexPath*;
        using reference = const viz::IndexPath&;

        iterator() = default;
        explicit iterator(std::shared_ptr<viz::RenderingDataModel> model)
            : walk_(std::make_shared<RenderingDataModelIterator>(std::move(model))) {
            advance();
        }
        reference operator*() const { return *current_; }
        pointer operator->() const { return &*current_; }
        iterator& operator++() {
            advance();
            return *this;
        }
        void operator++(int) { advance(); }
        friend bool operator==(const iterator& lhs, const iterator& rhs) {
            return lhs.current_.has_value() == rhs.current_.has_value() && (!lhs.current_ || lhs.walk_ == rhs.walk_);
        }

    private:
        void advance() { current_ = walk_ ? walk_->next() : std::nullopt; }
        std::shared_ptr<RenderingDataModelIterator> walk_;
        std::optional<viz::IndexPath> current_;
    };

    explicit IndexPathSequence(std::shared_ptr<viz::RenderingDataModel> model) : model_(std::move(model)) {}
    iterator begin() const { return iterator(model_); }
    iterator end() const { return iterator(); }

private:
    std::shared_ptr<viz::RenderingDataModel> model_;
};

inline IndexPathSequence indexPaths(const std::shared_ptr<viz::RenderingDataModel>& model) {
    return IndexPathSequence(model);
}
