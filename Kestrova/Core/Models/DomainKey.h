#pragma once
// Domain names as small numbers, one number per name for the whole process, so that linking accounts to breach
// alerts compares numbers instead of text. Names are taken as written (letter case included), as the links
// compare them. A name once given a number keeps it for the process's life: the few thousand domains a
// session meets cost less than telling when a number could be given back.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "Kestrova/Core/Export.h"

using DomainKey = std::uint32_t;

// The name's number, given it now when it has none. Safe from any thread.
KESTROVA_APP_CORE_API DomainKey internDomainKey(std::string_view domain);
// The name's number, without giving it one: nothing for a name never interned.
KESTROVA_APP_CORE_API std::optional<DomainKey> findDomainKey(std::string_view domain);

// A short list of keys held in place, as an account's one to three domains are, so reading them costs no trip to
// another part of memory; a longer list is held on the heap.
class KESTROVA_APP_CORE_API DomainKeyList {
public:
    DomainKeyList() = default;
    DomainKeyList(const DomainKeyList&) = delete;
    DomainKeyList& operator=(const DomainKeyList&) = delete;
    DomainKeyList(DomainKeyList&&) noexcept = default;
    DomainKeyList& operator=(DomainKeyList&&) noexcept = default;

    // Makes room for `count` keys; any held before are dropped.
    void assign(std::size_t count);
    void set(std::size_t index, DomainKey key) { data()[index] = key; }
    std::span<const DomainKey> keys() const { return {spill_ ? spill_.get() : inPlace_.data(), size_}; }

private:
    DomainKey* data() { return spill_ ? spill_.get() : inPlace_.data(); }

    std::array<DomainKey, 4> inPlace_{};
    std::uint32_t size_ = 0;
    std::unique_ptr<DomainKey[]> spill_;
};
