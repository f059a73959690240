#pragma once
// `bindWeak(this, &Class::method)`: a callback for a control event, a gesture, a notification, an alert button or a
// service reply that calls the method while the object is alive and does nothing once it has gone. The object is
// held weakly, so what keeps the callback never keeps its target alive. The callback's arguments are passed on when
// the method takes them and dropped when it takes none (a button's action rarely needs the button). Call it once
// the object is owned by a shared pointer (from setup() or later, never from a constructor).

#include <functional>
#include <type_traits>
#include <utility>

#include "Platform/Core/Object.h"

namespace platform {

template <typename T, typename Method>
auto bindWeak(T* self, Method method) {
    return [weak = weakSelf(self), method](auto&&... args) {
        auto target = weak.lock();
        if (!target) return;
        if constexpr (std::is_invocable_v<Method, T*, decltype(args)...>)
            std::invoke(method, target.get(), std::forward<decltype(args)>(args)...);
        else
            std::invoke(method, target.get());
    };
}

}  // namespace platform
