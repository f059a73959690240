/*
 * Walks a model's accounts as row and group pairs. The plain iterator keeps a cursor and looks its
 * group up at each step; the shuffled one hands out a list collected beforehand, so later model
 * changes do not alter its paths.
 */
#include "Kestrova/UI/Viz/RenderingDataModelExtensions.h"

#include "KestrovaViz/Extensions/RandomSource.h"
#include "KestrovaViz/Extensions/Shuffle.h"

std::optional<viz::IndexPath> RenderingDataModelIterator::next() {
    if (!model_ || group_ >= static_cast<std::int64_t>(model_->displayGroups.size())) return std::nullopt;
    auto group = model_->groupAt(group_);
    if (!group) return std::nullopt;
    const auto count = static_cast<std::int64_t>(group->accounts.size());
    // The cursor stays put here, so further calls look at the same group again.
    if (row_ >= count) return std::nullopt;
    auto result = viz::IndexPath::make(row_, group_);
    // Groups of 2 and 1 accounts give row 0 and row 1 of group 0, then row 0 of group 1.
    if (row_ + 1 < count) {
        ++row_;
    } else {
        ++group_;
        row_ = 0;
    }
    return result;
}

std::optional<viz::IndexPath> RandomizedIndexPathIterator::next() {
    if (index_ >= paths_.size()) return std::nullopt;
    return paths_[index_++];
}

RenderingDataModelIterator makeIterator(const std::shared_ptr<viz::RenderingDataModel>& model) {
    return RenderingDataModelIterator(model);
}

RandomizedIndexPathIterator randomized(const std::shared_ptr<viz::RenderingDataModel>& model) {
    std::vector<viz::IndexPath> paths;
    // A null model ends the walk at once and leaves the list empty.
    for (auto walk = makeIterator(model); auto path = walk.next();) paths.push_back(*path);
    viz::RandomSource random;
    return RandomizedIndexPathIterator(viz::shuffled(paths, random));
}
