#pragma once
// The one way reference types are made: `Factory::make<T>(arguments)` builds the object behind a shared pointer and,
// when the class has a `setup()`, runs it before anyone else sees the object, so nothing meets it half wired (a
// constructor cannot yet hand out weak references to itself). A class keeps its constructor protected, befriends
// `platform::Factory` and offers `static std::shared_ptr<T> create()` returning `platform::Factory::make<T>()`.

#include <memory>
#include <utility>

#include "Platform/Core/Export.h"

namespace platform {

class PLATFORM_CORE_API Factory {
public:
    template <typename T, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        std::shared_ptr<T> object(new T(std::forward<Args>(args)...));
        if constexpr (requires(T & built) { built.setup(); }) object->setup();
        return object;
    }
};

}  // namespace platform
