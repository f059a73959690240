// What the rich-text reader holds while it reads, counted by the sanitizer allocator's hooks: every allocation
// the reading thread makes, Qt's and ICU's included, at its peak. The optimised build has no such hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "Platform/UI/Text/RichTextReader.h"

extern "C" {
// The sanitizer runtimes' allocator interface; absent (null) in a build without one.
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*)) __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer) __attribute__((weak));
}

namespace {

// Only the measuring thread counts: other tests' threads may still be about.
thread_local bool counting = false;
thread_local std::ptrdiff_t live = 0;
thread_local std::ptrdiff_t peak = 0;

void onAllocation(const volatile void*, std::size_t size) {
    if (!counting) return;
    live += static_cast<std::ptrdiff_t>(size);
    peak = std::max(peak, live);
}

void onRelease(const volatile void* pointer) {
    if (counting) live -= static_cast<std::ptrdiff_t>(__sanitizer_get_allocated_size(pointer));
}

bool hooksInstalled() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
                                  __sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease) != 0;
    return installed;
}

struct Reading {
    bool read = false;
    std::size_t peakBytes = 0;
};

Reading measure(const std::string& rtf) {
    live = peak = 0;
    counting = true;
    bool read = platform::RichTextReader::read(rtf).has_value();
    counting = false;
    return {read, static_cast<std::size_t>(std::max<std::ptrdiff_t>(peak, 0))};
}

std::string repeated(const std::string& head, const std::string& unit, std::size_t bytes, const std::string& tail) {
    std::string rtf = head;
    while (rtf.size() < bytes) rtf += unit;
    return rtf + tail;
}

}  // namespace

// Each input is two megabytes: hostile ones the reader refuses, and ones it reads, among them a document whose
// formatting changes nearly as often as the reader accepts (a run every 20 bytes), with links, colours and
// paragraph formats.
TEST(RichTextReaderMemory, StaysWithinASmallMultipleOfTheInput) {
    if (!hooksInstalled()) GTEST_SKIP() << "no sanitizer allocator to count with in this build";
    const std::size_t size = 2 << 20;
    std::string dense =
        "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\froman Times;}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green20\\blue20;}\\f0\\fs24 ";
    for (int i = 0; dense.size() < size; ++i) {
        dense +=
            "Your personal data \\b is shared\\b0  with {\\i our trusted partners} and {\\cf2 kept on file} for "
            "several years, as the law allows. ";
        if (i % 4 == 0)
            dense += "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/privacy/" + std::to_string(i % 40) +
                     "\"}{\\fldrslt \\ul read more\\ulnone}} about it. ";
        if (i % 3 == 0) dense += (i % 2 ? "\\par\\pard\\qj\\sa120 " : "\\par\\pard\\ql ");
    }
    dense += "}";
    // One address a megabyte long over text in five hundred styles: each style's attributes would copy it.
    std::string longLink =
        "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.com/" + std::string(1 << 20, 'a') + "\"}{\\fldrslt ";
    for (int halfPoints = 1; halfPoints <= 500; ++halfPoints) longLink += "\\fs" + std::to_string(halfPoints) + " x";
    longLink += "}}}";
    struct Case {
        const char* name;
        std::string rtf;
        bool read;
    };
    const Case cases[] = {
        {"bold toggled every few bytes", repeated("{\\rtf1 ", "\\b a\\b0 a", size, "}"), false},
        {"a dense real document", dense, true},
        {"a long address in many styles", longLink, false},
        {"bytes that each decode to three", repeated("{\\rtf1\\ansi ", "\x80", size, "}"), true},
        {"a bold phrase in every sentence",
         repeated("{\\rtf1\\ansi ", "A sentence of plain words with \\b one bold phrase\\b0  in it. ", size, "}"),
         true},
    };
    // The process's font database fills at the first document that names fonts: once, not for each document.
    ASSERT_TRUE(platform::RichTextReader::read(dense.substr(0, dense.find("\\par")) + "}"));
    for (const auto& c : cases) {
        auto reading = measure(c.rtf);
        EXPECT_EQ(reading.read, c.read) << c.name;
        // The registered faces and code page converters cost the same for a document of any length.
        const std::size_t fixed = 256 << 10;
        EXPECT_LE(reading.peakBytes, 8 * c.rtf.size() + fixed)
            << c.name << ": " << static_cast<double>(reading.peakBytes) / static_cast<double>(c.rtf.size())
            << " bytes for each byte read";
    }
}
