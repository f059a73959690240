#pragma once
// `bindWeak(this, &Class::method, bound...)`: a callback for a control event, a gesture, a notification, an alert
// button or a service reply that calls the method while the object is alive and does nothing once it has gone. The
// object is held weakly, so what keeps the callback never keeps its target alive. The bound arguments are copied into
// the callback and passed first, the same on every call; the callback's own arguments follow when the method takes
// them and are dropped when it takes none (a button's action rarely needs the button). Call it once the object is
// owned by a shared pointer (from setup() or later, never from a constructor).

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Platform/Core/Object.h"

namespace platform {

namespace detail {

// Outside the callback's generic lambda on purpose: there clang checks the branch not taken as soon as the enclosing
// function is instantiated, since it does not depend on the lambda's own parameters.
template <typename Method, typename Target, typename... Bound, typename... Args>
void invokeBound(Method method, Target* target, const std::tuple<Bound...>& bound, Args&&... args) {
    std::apply(
        [&](const Bound&... boundArgs) {
            if constexpr (std::is_invocable_v<Method, Target*, const Bound&..., Args&&...>)
                std::invoke(method, target, boundArgs..., std::forward<Args>(args)...);
            else std::invoke(method, target, boundArgs...);
        },
        bound);
}

}  // namespace detail

template <typename T, typename Method, typename... Bound>
auto bindWeak(T* self, Method method, Bound&&... bound) {
    return [weak = weakSelf(self), method,
            bound = std::tuple<std::decay_t<Bound>...>(std::forward<Bound>(bound)...)](auto&&... args) -> void {
        auto target = weak.lock();
        if (!target) return;
        detail::invokeBound(method, target.get(), bound, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace platform
