#pragma once
// KESTROVA_ADDRESS_SANITIZED is defined when this build runs under the address sanitizer, by gcc's sign or clang's.
// Standard C++ only: the web engine's process includes it too.

#if defined(__SANITIZE_ADDRESS__)
#define KESTROVA_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROVA_ADDRESS_SANITIZED 1
#endif
#endif
