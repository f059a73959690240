#pragma once
// Root of the reference types: the one class that derives from
// enable_shared_from_this, so every object can hand out weak references to
// itself after creation. Not for value records.

#include <memory>

#include "Platform/Core/Export.h"

namespace platform {

class PLATFORM_CORE_API Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

// A typed weak reference to an object; empty while the object is being built
// (before any shared_ptr owns it).
template <typename T>
std::weak_ptr<T> weakSelf(T* self) {
    return std::weak_ptr<T>(std::static_pointer_cast<T>(self->weak_from_this().lock()));
}

template <typename T>
std::shared_ptr<T> strongSelf(T* self) {
    return std::static_pointer_cast<T>(self->weak_from_this().lock());
}

}  // namespace platform
