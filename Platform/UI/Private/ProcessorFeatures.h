#pragma once
// Whether the processor runs the AVX2 forms that some pixel loops carry beside their plain ones. The build targets
// plain x86-64, so such a form is compiled for AVX2 alone (KESTROVA_AVX2) and chosen while running, by this one check;
// not a place for the loops themselves.

#if defined(__x86_64__) && defined(__GNUC__)
#define KESTROVA_HAS_AVX2 1
#define KESTROVA_AVX2 __attribute__((target("avx2")))
#define KESTROVA_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#endif

namespace ui::detail {

inline bool avx2Supported() {
#if defined(KESTROVA_HAS_AVX2)
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
#else
    return false;
#endif
}

}  // namespace ui::detail
