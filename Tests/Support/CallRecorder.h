#pragma once
// Records the calls a test expects of a callback or a delegate: how many came and, in order, copies of their
// arguments. The recorder is itself callable, and `callback()` hands out a copyable callable that records into
// the same list, so a completion may outlive the statement that made it. A delegate class in a test forwards its
// operation to a recorder member instead of counting by hand.
//
//   testsupport::CallRecorder<std::optional<platform::Error>> done;
//   worker.load(done.callback());
//   ASSERT_EQ(done.count(), 1u);
//   EXPECT_FALSE(done.last<0>());

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace testsupport {

template <typename... Args>
class CallRecorder {
public:
    using Call = std::tuple<std::remove_cvref_t<Args>...>;

    void operator()(Args... args) const { calls_->emplace_back(std::forward<Args>(args)...); }

    // A callable recording into this recorder; it stays valid after the recorder is gone.
    auto callback() const {
        return [calls = calls_](Args... args) { calls->emplace_back(std::forward<Args>(args)...); };
    }

    std::size_t count() const { return calls_->size(); }
    bool empty() const { return calls_->empty(); }
    const std::vector<Call>& calls() const { return *calls_; }
    void clear() const { calls_->clear(); }

    // Argument I of the last call; the test asserts a call came first.
    template <std::size_t I = 0>
    const auto& last() const {
        return std::get<I>(calls_->back());
    }
    // Argument I of every call, in order.
    template <std::size_t I = 0>
    auto values() const {
        std::vector<std::tuple_element_t<I, Call>> column;
        for (const auto& call : *calls_) column.push_back(std::get<I>(call));
        return column;
    }

private:
    std::shared_ptr<std::vector<Call>> calls_ = std::make_shared<std::vector<Call>>();
};

}  // namespace testsupport
