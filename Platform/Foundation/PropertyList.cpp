/*
 * Turns a binary or XML property list into one JSON value, or into an error that says what was
 * wrong. Input that starts with "bplist" has its object graph walked first, then is parsed by
 * libplist and converted by toJSON; all other input goes to XMLReader, which works without the
 * library. Both paths write dates as UTC text and data as base64, and set a flag when they do,
 * since JSON has no type for either. Both also refuse keyed-archive references and text that is
 * not UTF-8. Nesting is limited by PropertyListMaximumDepth on either path, with the root at depth
 * 1.
 */
#include "Platform/Foundation/PropertyList.h"

#include <plist/plist.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Text/Text.h"

namespace platform {
namespace {

// libplist parses and frees nested containers by recursion, so deep nesting would overflow the stack inside
// it. The binary structure check below measures the nesting first, without recursion, so such input is
// refused before it reaches the library. XML is read here, not by the library: its XML reader crashes on
// unknown elements and takes a malformed value ("12abc", bad base64, an unreadable date) for a default one.

std::uint64_t bigEndian(const std::uint8_t* bytes, std::size_t count) {
    // The first byte ends up highest, so 01 02 reads as 258. The count may be at most 8, since a
    // ninth byte would push the first one out.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// Walks the object graph of a binary property list (header, objects, offset table, 32-byte trailer) without
// recursion, and reports a structure the library must not see: references out of range, cycles, or nesting
// beyond the limit. Returns the problem, or nothing when the structure is sound.
std::optional<std::string> binaryStructureProblem(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t headerSize = 8;
    constexpr std::size_t trailerSize = 32;
    // The smallest input that passes is 41 bytes: header, trailer and one byte between them. The
    // trailer is then known to lie wholly inside the input.
    if (bytes.size() < headerSize + trailerSize + 1) return "truncated binary property list";
    const std::uint8_t* trailer = bytes.data() + bytes.size() - trailerSize;
    std::size_t offsetSize = trailer[6];
    std::size_t referenceSize = trailer[7];
    std::uint64_t objectCount = bigEndian(trailer + 8, 8);
    std::uint64_t topObject = bigEndian(trailer + 16, 8);
    std::uint64_t tableOffset = bigEndian(trailer + 24, 8);
    std::uint64_t tableEnd = bytes.size() - trailerSize;
    // The order of these tests matters: the offset size must be known to be nonzero before the
    // division, and the table must start before the trailer for the subtraction not to wrap.
    // Dividing also avoids an overflow that multiplying the count could bring. With 8 bytes of
    // table and offsets of 2 bytes, at most 4 objects fit.
    if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8 || objectCount == 0 ||
        topObject >= objectCount || tableOffset < headerSize || tableOffset > tableEnd ||
        objectCount > (tableEnd - tableOffset) / offsetSize) {
        return "corrupt binary property list trailer";
    }

    auto objectOffset = [&](std::uint64_t index) -> std::optional<std::uint64_t> {
        std::uint64_t offset = bigEndian(bytes.data() + tableOffset + index * offsetSize, offsetSize);
        // Objects may start only between the header and the offset table. The index must already
        // be below objectCount, as the callers ensure.
        if (offset < headerSize || offset >= tableOffset) return std::nullopt;
        return offset;
    };
    struct References {
        std::uint64_t start = 0;
        std::uint64_t count = 0;
    };
    // The references a container holds (none for a scalar); nothing when the object is malformed. Texts are
    // checked here too: the library aborts the process on a text holding a NUL character.
    auto referencesOf = [&](std::uint64_t index) -> std::optional<References> {
        auto offset = objectOffset(index);
        if (!offset) return std::nullopt;
        std::uint8_t marker = bytes[*offset];
        // The high half of the marker byte is the kind and the low half the count, so 0xA3 is an
        // array of three.
        std::uint8_t kind = marker >> 4;
        bool isContainer = kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD;
        bool isText = kind == 0x5 || kind == 0x6;
        if (!isContainer && !isText) return References{};
        std::uint64_t count = marker & 0x0F;
        std::uint64_t position = *offset + 1;
        // A low half of 15 means the count follows as an integer object of its own, whose marker
        // gives the size as a power of two. In AF 10 14 the size is 1 byte and the array holds
        // 0x14 = 20 references. Sizes above 8 bytes are refused, as bigEndian could not hold them.
        if (count == 0x0F) {
            if (position >= tableOffset) return std::nullopt;
            std::uint8_t countMarker = bytes[position];
            std::size_t countSize = std::size_t{1} << (countMarker & 0x0F);
            if ((countMarker >> 4) != 0x1 || countSize > 8 || position + 1 + countSize > tableOffset) {
                return std::nullopt;
            }
            count = bigEndian(bytes.data() + position + 1, countSize);
            position += 1 + countSize;
        }
        if (isText) {
            std::uint64_t unitSize = kind == 0x6 ? 2 : 1;
            // Dividing the space left avoids multiplying a count from the file, which could
            // overflow. The loop below may then read each unit without a further range check.
            if (count > (tableOffset - position) / unitSize) return std::nullopt;
            // The library drops a surrogate without its partner and reads on, so a damaged text would come
            // back shorter as if it were whole.
            bool awaitingLowSurrogate = false;
            for (std::uint64_t i = 0; i < count; ++i) {
                std::uint64_t unit = bigEndian(bytes.data() + position + i * unitSize, unitSize);
                if (unit == 0) return std::nullopt;
                if (unitSize == 1) continue;
                bool high = unit >= 0xD800 && unit <= 0xDBFF;
                bool low = unit >= 0xDC00 && unit <= 0xDFFF;
                // A low surrogate must come exactly when the unit before it was a high one. This
                // catches a lone low surrogate and a high one followed by anything else; a high
                // one at the very end is caught after the loop.
                if (awaitingLowSurrogate != low) return std::nullopt;
                awaitingLowSurrogate = high;
            }
            if (awaitingLowSurrogate) return std::nullopt;
            return References{};
        }
        std::uint64_t available = (tableOffset - position) / referenceSize;
        // A dictionary's count is in pairs, and each pair takes two references, so 0xD2 stands for
        // four. The limit is tested before doubling, so that the doubling cannot overflow.
        if (kind == 0xD) {
            if (count > available / 2) return std::nullopt;
            count *= 2;
        } else if (count > available) {
            return std::nullopt;
        }
        return References{position, count};
    };

    // An open object is on the path from the root to the current one, so meeting it again means a
    // cycle. A done object has its height and value count recorded and need not be walked again.
    enum class State : std::uint8_t { unseen, open, done };
    std::vector<State> states(objectCount, State::unseen);
    // A height counts levels from an object down to its deepest descendant, itself included: 1 for
    // a scalar or an empty container.
    std::vector<std::uint16_t> heights(objectCount, 0);
    // The library copies an object each time it is referenced, so shared containers multiply; the count of
    // values after that copying is bounded too, by what the file could hold written out without sharing
    // containers (writers share only scalars, each reference a byte or more), with room for small files.
    const std::uint64_t maximumValues = 4 * static_cast<std::uint64_t>(bytes.size()) + 4096;
    std::vector<std::uint64_t> values(objectCount, 0);
    // One level of the walk. It starts with one value, the object itself, and adds up its
    // children's totals as they finish, while next is the reference to follow after that.
    struct Frame {
        std::uint64_t object;
        References references;
        std::uint64_t next = 0;
        std::uint16_t tallestChild = 0;
        std::uint64_t values = 1;
    };
    // This explicit stack takes the place of recursion. Its size is the depth of the object now
    // being read.
    std::vector<Frame> path;
    // Marks the object as open and puts it on the path. The push may move the frames, so a
    // reference to a frame taken earlier must not be used after this call.
    auto open = [&](std::uint64_t index) -> std::optional<std::string> {
        auto references = referencesOf(index);
        if (!references) return "corrupt binary property list object";
        states[index] = State::open;
        path.push_back(Frame{index, *references});
        return std::nullopt;
    };
    if (auto problem = open(topObject)) return problem;
    while (!path.empty()) {
        Frame& frame = path.back();
        // The object has no references left. Its height and count go into the tables for later
        // references, and into its parent, before the walk returns there. Both are copied out
        // first because pop_back destroys the frame.
        if (frame.next == frame.references.count) {
            std::uint16_t height = static_cast<std::uint16_t>(frame.tallestChild + 1);
            std::uint64_t count = frame.values;
            states[frame.object] = State::done;
            heights[frame.object] = height;
            values[frame.object] = count;
            path.pop_back();
            if (!path.empty()) {
                Frame& parent = path.back();
                if (height > parent.tallestChild) parent.tallestChild = height;
                parent.values += count;
                // Testing after each addition stops growth early. If every level refers twice to
                // the next, the totals run 1, 3, 7, 15 and so on, so a file of a few dozen small
                // objects could stand for billions of values.
                if (parent.values > maximumValues) return "property list holds too many values";
            }
            continue;
        }
        std::uint64_t child =
            bigEndian(bytes.data() + frame.references.start + frame.next * referenceSize, referenceSize);
        ++frame.next;
        // Both states and heights are indexed with this number, so the range test has to come
        // first.
        if (child >= objectCount) return "binary property list reference out of range";
        switch (states[child]) {
        case State::open: return "binary property list refers to itself";
        case State::done:
            // A finished object may have been met first near the root and be referred to again
            // from deeper down, so its depth is worked out afresh here. With three objects on the
            // path and a child of height 2, the deepest value sits at level 5.
            if (path.size() + heights[child] > static_cast<std::size_t>(PropertyListMaximumDepth)) {
                return "property list nests too deeply";
            }
            if (heights[child] > frame.tallestChild) frame.tallestChild = heights[child];
            frame.values += values[child];
            if (frame.values > maximumValues) return "property list holds too many values";
            break;
        case State::unseen:
            // The child would stand one level below the current path, so a path already at the
            // limit cannot take it.
            if (path.size() >= static_cast<std::size_t>(PropertyListMaximumDepth)) {
                return "property list nests too deeply";
            }
            if (auto problem = open(child)) return problem;
            break;
        }
    }
    return std::nullopt;
}

// Frees a whole tree from its root. The nodes that the array and dictionary iterators hand out
// belong to that tree and must not be freed on their own.
struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

// Texts libplist hands out are malloc'ed copies.
std::string takeText(char* text) {
    // A null text becomes an empty one, and free accepts the null as well.
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

// JSON text must be UTF-8, and the library passes on whatever bytes a file holds.
bool isUTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        std::uint32_t codePoint = 0;
        // The lead byte tells how many continuation bytes follow and gives the first bits of the
        // code point. A continuation byte in lead position, or a lead of 0xF8 and above, ends in
        // the refusal.
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        // A character needs its lead byte and all its continuation bytes: with two bytes left, a
        // three-byte character is cut off and refused.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses a character written longer than needed, surrogates and values past the Unicode
        // range. C0 80, for example, decodes to 0, which is below the 0x80 that a two-byte form
        // must reach.
        if (codePoint < smallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// Three bytes give four characters, and a remainder of one or two bytes is padded with "=". "M"
// gives "TQ==", "Ma" gives "TWE=", and a length of 0 gives an empty text without touching the
// pointer.
std::string base64(const char* data, std::uint64_t length) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string result;
    result.reserve((length + 2) / 3 * 4);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    std::uint64_t i = 0;
    for (; i + 2 < length; i += 3) {
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) result += alphabet[(group >> shift) & 0x3F];
    }
    if (i < length) {
        std::uint32_t group = bytes[i] << 16;
        if (i + 1 < length) group |= bytes[i + 1] << 8;
        result += alphabet[(group >> 18) & 0x3F];
        result += alphabet[(group >> 12) & 0x3F];
        result += i + 1 < length ? alphabet[(group >> 6) & 0x3F] : '=';
        result += '=';
    }
    return result;
}

// Property-list dates count seconds from 2001-01-01 in UTC. Nothing for a moment outside the years 1 to
// 9999, which the text form cannot hold.
constexpr std::chrono::sys_days referenceDay =
    std::chrono::sys_days(std::chrono::year(2001) / std::chrono::January / 1);
constexpr double earliestDate = -63113904000.0;  // 0001-01-01, from 2001
constexpr double latestDate = 252423993599.0;    // 9999-12-31T23:59:59, from 2001

std::optional<std::string> isoDate(double secondsSince2001) {
    using namespace std::chrono;
    // Written as a negated range so that a NaN, for which every comparison is false, is refused
    // too. The test has to precede the cast, because converting a double outside the integer's
    // range is undefined. The one second added to the end lets fractions of the last second
    // through.
    if (!(secondsSince2001 >= earliestDate && secondsSince2001 < latestDate + 1)) return std::nullopt;
    // Rounding down, not toward zero, keeps moments before 2001 in the right second: -0.5 becomes
    // 2000-12-31T23:59:59Z.
    sys_seconds moment = referenceDay + seconds(static_cast<std::int64_t>(std::floor(secondsSince2001)));
    sys_days day = floor<days>(moment);
    year_month_day date(day);
    hh_mm_ss time(moment - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return std::string(text);
}

// This libplist hands a date out as 32-bit seconds, which run out in 2038 after its 2001 epoch (2069); its
// binary writer keeps the whole value, a big-endian double right after the 8-byte header.
std::optional<double> dateSeconds(plist_t node) {
    char* encoded = nullptr;
    std::uint32_t length = 0;
    // The node is written out as a small list of its own. Its object directly follows the header,
    // so the marker is byte 8 and the double fills bytes 9 to 16, which is why at least 17 bytes
    // are needed.
    plist_to_bin(node, &encoded, &length);
    std::unique_ptr<char, decltype(&std::free)> owner(encoded, &std::free);
    if (!encoded || length < 17 || static_cast<std::uint8_t>(encoded[8]) != 0x33) return std::nullopt;
    std::uint64_t bits = bigEndian(reinterpret_cast<const std::uint8_t*>(encoded) + 9, 8);
    double seconds = 0;
    // Copies the bit pattern; a cast would convert the integer's numeric value instead.
    std::memcpy(&seconds, &bits, sizeof seconds);
    return seconds;
}

// Converts one node and, by recursion, whatever it contains. The first failure sets the problem
// and returns nothing, and each level above passes that on, so no partly converted value gets out.
std::optional<nlohmann::json> toJSON(plist_t node, int depth, std::string& problem, bool& sawDateOrData) {
    if (depth > PropertyListMaximumDepth) {
        problem = "property list nests too deeply";
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return nlohmann::json(value != 0);
    }
    case PLIST_UINT: {
        // This libplist keeps every integer as 64 unsigned bits; negative numbers come back in two's
        // complement, so the signed reading is the one that round-trips what the file says.
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return nlohmann::json(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        // JSON has no form for infinity or NaN.
        if (!std::isfinite(value)) {
            problem = "property list holds a number JSON cannot hold";
            return std::nullopt;
        }
        return nlohmann::json(value);
    }
    case PLIST_STRING: {
        char* value = nullptr;
        plist_get_string_val(node, &value);
        std::string text = takeText(value);
        if (!isUTF8(text)) {
            problem = "property list text is not UTF-8";
            return std::nullopt;
        }
        return nlohmann::json(std::move(text));
    }
    case PLIST_DATE: {
        auto seconds = dateSeconds(node);
        auto text = seconds ? isoDate(*seconds) : std::nullopt;
        if (!text) {
            problem = "property list holds a date out of range";
            return std::nullopt;
        }
        sawDateOrData = true;
        return nlohmann::json(std::move(*text));
    }
    case PLIST_DATA: {
        char* value = nullptr;
        std::uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        // With a null pointer the length is taken as 0, so base64 has nothing to read.
        std::string text = base64(value, value ? length : 0);
        std::free(value);
        sawDateOrData = true;
        return nlohmann::json(std::move(text));
    }
    case PLIST_ARRAY: {
        // Items are read in turn: reading them by index walks the list from its start every time.
        nlohmann::json array = nlohmann::json::array();
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        // The iterator is a malloc'ed block; the owner frees it on the early returns below as well
        // as at the end.
        std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
        while (true) {
            plist_t value = nullptr;
            plist_array_next_item(node, iterator, &value);
            if (!value) break;
            auto item = toJSON(value, depth + 1, problem, sawDateOrData);
            if (!item) return std::nullopt;
            array.push_back(std::move(*item));
        }
        return array;
    }
    case PLIST_DICT: {
        nlohmann::json object = nlohmann::json::object();
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
        while (true) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            // A null value marks the end of the dictionary. A key handed out with it still has to
            // be freed.
            if (!value) {
                std::free(key);
                break;
            }
            std::string name = takeText(key);
            if (!isUTF8(name)) {
                problem = "property list key is not UTF-8";
                return std::nullopt;
            }
            auto item = toJSON(value, depth + 1, problem, sawDateOrData);
            if (!item) return std::nullopt;
            // When a key is repeated, the value read last stays.
            object[name] = std::move(*item);
        }
        return object;
    }
    case PLIST_UID: problem = "property list holds a keyed-archive reference"; return std::nullopt;
    default: problem = "property list holds a value of an unknown kind"; return std::nullopt;
    }
}

// Reads an XML property list, without recursion, into the JSON value. Only what a property list may hold
// is taken: one root (inside <plist> or alone), the ten value elements, comments, processing instructions,
// a document type without an internal subset, character references and CDATA sections in text. Anything
// else, and any value that does not read whole, is an error rather than a guess.
class XMLReader {
public:
    explicit XMLReader(std::string_view xml) : xml_(xml) {}

    // A date or data value was read as text somewhere in the document.
    bool sawDateOrData() const { return sawDateOrData_; }

    // The problem is written only on failure. A failure that left no wording behind gets a general
    // one, so the caller has a text to report in either case.
    std::optional<nlohmann::json> read(std::string& problem) {
        auto result = document();
        if (!result) problem = problem_.empty() ? "the data is not a property list" : problem_;
        return result;
    }

private:
    enum class Kind : std::uint8_t { plist, array, dict };
    // One open element. For an array or dictionary the value is what has been read so far; for the
    // root frame it is discarded until the root arrives, which is how the reader tells that there
    // is none yet.
    struct Container {
        Kind kind;
        nlohmann::json value;
        std::optional<std::string> key;  // a dictionary's key still waiting for its value
    };

    std::optional<nlohmann::json> fail(std::string problem) {
        problem_ = std::move(problem);
        return std::nullopt;
    }
    // The same as fail, for the functions that answer with a bool.
    bool failed(std::string problem) {
        problem_ = std::move(problem);
        return false;
    }

    static bool isArchiveReference(const nlohmann::json& dictionary) {
        // Only a dictionary with this single key and an integer under it counts. With a second
        // key, or a text as the value, it is an ordinary dictionary.
        if (dictionary.size() != 1) return false;
        auto found = dictionary.find("CF$UID");
        return found != dictionary.end() && found->is_number_integer();
    }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isNameCharacter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':';
    }
    // The cursor may stand at the end, where the rest is empty and nothing matches, but must not
    // pass it, since substr would throw.
    bool startsWith(std::string_view text) const { return xml_.substr(at_).starts_with(text); }
    void skipSpace() {
        while (at_ < xml_.size() && isSpace(xml_[at_])) ++at_;
    }
    // Past the first `end` from here; false when there is none.
    bool skipPast(std::string_view end) {
        // When the end is not found the cursor stays where it was.
        auto found = xml_.find(end, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }

    // Comments, processing instructions and (outside the root) one document type, at `at_`. False with a
    // problem when one is malformed; `skipped` tells whether anything was.
    bool skipMarkup(bool& skipped, bool prolog) {
        skipped = false;
        if (startsWith("<!--")) {
            // Stepping over the opening first keeps its own dashes from counting as the closing:
            // "<!-->" needs a later "-->" to end.
            at_ += 4;
            if (!skipPast("-->")) return failed("unterminated comment");
        } else if (startsWith("<?")) {
            at_ += 2;
            if (!skipPast("?>")) return failed("unterminated processing instruction");
        } else if (prolog && startsWith("<!DOCTYPE")) {
            auto end = xml_.find('>', at_);
            if (end == std::string_view::npos) return failed("unterminated document type");
            // An internal subset could define entities; a property list never has one.
            if (xml_.substr(at_, end - at_).find('[') != std::string_view::npos) {
                return failed("property list document type has an internal subset");
            }
            at_ = end + 1;
        } else {
            return true;
        }
        skipped = true;
        return true;
    }
    // White space and markup between elements.
    bool skipMisc(bool prolog) {
        // Space and markup may alternate, so this goes round until a pass finds only space. The
        // cursor then stands on a tag, on stray text or at the end.
        while (true) {
            skipSpace();
            bool skipped = false;
            if (!skipMarkup(skipped, prolog)) return false;
            if (!skipped) return true;
        }
    }

    struct Tag {
        std::string_view name;
        bool closing = false;
        bool empty = false;  // <name/>
    };
    // The tag at `at_` (which is '<'), attributes skipped.
    std::optional<Tag> tag() {
        // The name is a view into the document and needs no copy. On success the cursor is past
        // the closing ">"; on failure it may be left inside the tag, so the callers give up the
        // whole reading.
        Tag result;
        ++at_;
        if (at_ < xml_.size() && xml_[at_] == '/') {
            result.closing = true;
            ++at_;
        }
        std::size_t nameStart = at_;
        while (at_ < xml_.size() && isNameCharacter(xml_[at_])) ++at_;
        result.name = xml_.substr(nameStart, at_ - nameStart);
        if (result.name.empty()) return std::nullopt;
        // Attributes: name = "value" or 'value', until the end of the tag.
        while (true) {
            skipSpace();
            if (at_ >= xml_.size()) return std::nullopt;
            char c = xml_[at_];
            if (c == '>') {
                ++at_;
                return result;
            }
            // A slash is taken only directly before ">" and only in a start tag, so "</array/>" is
            // refused.
            if (c == '/' && !result.closing && at_ + 1 < xml_.size() && xml_[at_ + 1] == '>') {
                at_ += 2;
                result.empty = true;
                return result;
            }
            if (result.closing || !isNameCharacter(c)) return std::nullopt;
            while (at_ < xml_.size() && isNameCharacter(xml_[at_])) ++at_;
            skipSpace();
            if (at_ >= xml_.size() || xml_[at_] != '=') return std::nullopt;
            ++at_;
            skipSpace();
            if (at_ >= xml_.size() || (xml_[at_] != '"' && xml_[at_] != '\'')) return std::nullopt;
            // The value ends at the same kind of quote that opened it, so it may hold the other
            // kind, or a ">". In <plist version="1.0"> the name is plist and the version is
            // stepped over unread.
            auto close = xml_.find(xml_[at_], at_ + 1);
            if (close == std::string_view::npos) return std::nullopt;
            at_ = close + 1;
        }
    }

    // The text of a scalar element up to its closing tag, with references and CDATA sections undone.
    std::optional<std::string> text(std::string_view element) {
        // Collects plain runs, references and CDATA contents in turn, and drops comments and
        // processing instructions. For a string element, a&amp;b<!--x--><![CDATA[<c>]]></string>
        // gives "a&b<c>", with the cursor past the closing tag.
        std::string out;
        while (true) {
            auto next = xml_.find_first_of("<&", at_);
            if (next == std::string_view::npos) {
                problem_ = "truncated property list";
                return std::nullopt;
            }
            out.append(xml_.substr(at_, next - at_));
            at_ = next;
            if (xml_[at_] == '&') {
                if (!reference(out)) return std::nullopt;
                continue;
            }
            if (startsWith("<![CDATA[")) {
                at_ += 9;
                auto end = xml_.find("]]>", at_);
                if (end == std::string_view::npos) {
                    problem_ = "unterminated CDATA section";
                    return std::nullopt;
                }
                out.append(xml_.substr(at_, end - at_));
                at_ = end + 3;
                continue;
            }
            bool skipped = false;
            if (!skipMarkup(skipped, false)) return std::nullopt;
            if (skipped) continue;
            auto closing = tag();
            // Whatever tag is left must be the closing tag of this very element; a nested element
            // or another closing tag makes the text malformed.
            if (!closing || !closing->closing || closing->name != element) {
                problem_ = "property list text holds markup";
                return std::nullopt;
            }
            return out;
        }
    }

    // A character or entity reference at `at_`, appended as UTF-8.
    bool reference(std::string& out) {
        auto end = xml_.find(';', at_);
        // The limit keeps a stray "&" from pairing with a semicolon far along in the text. The
        // longest code point without leading zeros, "&#x10FFFF;", has its semicolon at distance 9.
        if (end == std::string_view::npos || end - at_ > 12) return failed("malformed reference in property list text");
        std::string_view name = xml_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        static constexpr std::pair<std::string_view, char> entities[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, character] : entities) {
            if (name == entity) {
                out += character;
                return true;
            }
        }
        if (name.size() < 2 || name[0] != '#') return failed("unknown entity in property list text");
        // "#x41" is read as hexadecimal 41 and "#65" as decimal 65, both giving "A".
        bool hex = name[1] == 'x';
        std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t codePoint = 0;
        auto [end2, error] = std::from_chars(digits.data(), digits.data() + digits.size(), codePoint, hex ? 16 : 10);
        // The digits must be used up whole, so "#12z" fails, as does a number too large for 32
        // bits. Code point 0 is refused here because the check for NUL characters in document sees
        // only the raw text, not what a reference stands for.
        if (digits.empty() || error != std::errc() || end2 != digits.data() + digits.size() || codePoint == 0 ||
            codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return failed("malformed character reference in property list text");
        }
        text::appendUTF8(out, static_cast<char32_t>(codePoint));
        return true;
    }

    static std::string_view trimmed(std::string_view text) {
        while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
        while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
        return text;
    }

    // Decimal or 0x-hexadecimal, optionally signed; a value above the signed range stays unsigned.
    static std::optional<nlohmann::json> integer(std::string_view text) {
        text = trimmed(text);
        bool negative = !text.empty() && text.front() == '-';
        // The sign is taken off by hand because from_chars reads no sign for an unsigned number.
        // It stands before the base prefix, so "-0x10" is -16.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
        int base = 10;
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            text.remove_prefix(2);
        }
        std::uint64_t magnitude = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
        // Empty text, trailing characters and numbers beyond 64 bits are refused. A bare "0x" is
        // too short for the prefix test, so it is read as decimal and fails at the "x".
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
        constexpr std::uint64_t signedLimit = std::uint64_t{1} << 63;
        if (negative) {
            if (magnitude > signedLimit) return std::nullopt;
            // Negating in unsigned arithmetic keeps the lowest value working: a magnitude of 2^63
            // becomes the smallest signed number, which negating a signed value could not reach
            // without overflow.
            return nlohmann::json(static_cast<std::int64_t>(~magnitude + 1));
        }
        if (magnitude >= signedLimit) return nlohmann::json(magnitude);
        return nlohmann::json(static_cast<std::int64_t>(magnitude));
    }

    static std::optional<nlohmann::json> real(std::string_view text) {
        text = trimmed(text);
        // Only decimal notation: from_chars would also take "inf", "nan" and hexadecimal, none of which
        // JSON can hold or a property list writer writes.
        if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return std::nullopt;
        std::string_view digits = text.front() == '+' ? text.substr(1) : text;
        double value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // A value too large for a double, such as "1e999", comes back as a range error and is
        // refused rather than turned into infinity.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return nlohmann::json(value);
    }

    // "yyyy-MM-ddTHH:mm:ssZ", in UTC, as property lists write dates.
    static std::optional<nlohmann::json> date(std::string_view text) {
        using namespace std::chrono;
        text = trimmed(text);
        // The length and the separators are fixed, so every position read below exists.
        if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
            text[16] != ':' || text[19] != 'Z') {
            return std::nullopt;
        }
        // Gives -1 when a character is not a digit; the range test below then refuses the whole
        // date.
        auto number = [&](std::size_t at, std::size_t length) -> int {
            int value = 0;
            for (std::size_t i = at; i < at + length; ++i) {
                if (text[i] < '0' || text[i] > '9') return -1;
                value = value * 10 + (text[i] - '0');
            }
            return value;
        };
        int y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2), mi = number(14, 2),
            s = number(17, 2);
        if (y < 1 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
        year_month_day day{year(y), month(static_cast<unsigned>(mo)), std::chrono::day(static_cast<unsigned>(d))};
        // Catches what the single ranges do not: month 0 or 13, day 0, and days the month lacks,
        // such as 30 February.
        if (!day.ok()) return std::nullopt;
        auto moment = sys_days(day) + hours(h) + minutes(mi) + seconds(s);
        // The difference is in seconds, so 2001-01-02T00:00:01Z becomes 86401. Going through
        // isoDate gives the same spelling as the binary reader.
        auto text2 = isoDate(static_cast<double>((moment - referenceDay).count()));
        if (!text2) return std::nullopt;
        return nlohmann::json(std::move(*text2));
    }

    // Base64 with white space anywhere, padded to whole groups, given back in the canonical form the binary
    // reader gives.
    static std::optional<nlohmann::json> data(std::string_view text) {
        // Each character adds six bits to the group, and four characters give up to three bytes.
        // "TWE=" fills the group as 0x4D6100, and its one padding sign drops the last byte,
        // leaving "Ma".
        std::string decoded;
        std::uint32_t group = 0;
        int count = 0;
        int padding = 0;
        for (char c : text) {
            if (isSpace(c)) continue;
            int value = -1;
            if (c >= 'A' && c <= 'Z') value = c - 'A';
            else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
            else if (c >= '0' && c <= '9') value = c - '0' + 52;
            else if (c == '+') value = 62;
            else if (c == '/') value = 63;
            else if (c == '=') value = 0;
            if (value < 0) return std::nullopt;
            if (c == '=') {
                // Padding may stand only third or fourth in a group, since one character alone
                // carries too few bits for a byte.
                if (count < 2) return std::nullopt;
                ++padding;
            } else if (padding > 0) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
            if (++count == 4) {
                decoded += static_cast<char>(group >> 16);
                if (padding < 2) decoded += static_cast<char>((group >> 8) & 0xFF);
                if (padding < 1) decoded += static_cast<char>(group & 0xFF);
                group = 0;
                count = 0;
                if (padding > 0) padding = 3;  // nothing may follow a padded group
            }
        }
        // A group left unfinished, as in "TWE" without its padding, is refused rather than
        // completed.
        if (count != 0) return std::nullopt;
        // Encoding the bytes again drops white space and any unused bits in the last character:
        // "TR==" comes back as "TQ==".
        return nlohmann::json(base64(decoded.data(), decoded.size()));
    }

    // A scalar element whose start tag has been read.
    std::optional<nlohmann::json> scalar(const Tag& start) {
        std::string_view name = start.name;
        if (name == "true" || name == "false") {
            // Both <true/> and <true></true> are taken, the latter also with white space or
            // comments inside.
            if (!start.empty) {
                auto content = text(name);
                if (!content) return std::nullopt;
                if (!trimmed(*content).empty()) return fail("property list boolean holds text");
            }
            return nlohmann::json(name == "true");
        }
        // An empty element counts as empty text. That is a valid string and valid data, while an
        // integer, real or date refuses it as malformed.
        std::string content;
        if (!start.empty) {
            auto read = text(name);
            if (!read) return std::nullopt;
            content = std::move(*read);
        }
        std::optional<nlohmann::json> value;
        if (name == "string") {
            value = nlohmann::json(std::move(content));
        } else if (name == "integer") {
            value = integer(content);
        } else if (name == "real") {
            value = real(content);
        } else if (name == "date") {
            value = date(content);
            sawDateOrData_ = true;
        } else if (name == "data") {
            value = data(content);
            sawDateOrData_ = true;
        } else {
            return fail("property list holds an unknown element");
        }
        if (!value) return fail("property list holds a malformed <" + std::string(name) + ">");
        return value;
    }

    // Hands a finished value to the container it belongs in.
    bool place(std::vector<Container>& open, nlohmann::json value) {
        Container& parent = open.back();
        switch (parent.kind) {
        case Kind::array: parent.value.push_back(std::move(value)); return true;
        case Kind::dict:
            // Each key serves one value: it is cleared once used, so the next value needs its own.
            // A repeated key overwrites the earlier value.
            if (!parent.key) return failed("property list dictionary value without a key");
            parent.value[*parent.key] = std::move(value);
            parent.key.reset();
            return true;
        case Kind::plist:
            if (!parent.value.is_discarded()) return failed("property list has more than one root");
            parent.value = std::move(value);
            return true;
        }
        return false;
    }

    std::optional<nlohmann::json> document() {
        // Checking the whole text once up front means that the names, texts and keys cut from it
        // later, at ASCII characters, need no check of their own.
        if (xml_.find('\0') != std::string_view::npos) return fail("property list holds a NUL character");
        if (!isUTF8(xml_)) return fail("property list text is not UTF-8");
        if (startsWith("\xEF\xBB\xBF")) at_ += 3;
        if (!skipMisc(true)) return std::nullopt;
        // The root frame stands for <plist>, or for the document when the root value stands alone.
        std::vector<Container> open;
        open.push_back(Container{Kind::plist, nlohmann::json(nlohmann::json::value_t::discarded), std::nullopt});
        bool wrapped = false;
        if (startsWith("<plist")) {
            auto start = tag();
            // The prefix test above also matches longer names, such as <plistx>, which are refused
            // here.
            if (!start || start->name != "plist") return fail("malformed <plist> tag");
            if (start->empty) return fail("property list has no root");
            wrapped = true;
        }
        while (true) {
            if (!skipMisc(false)) return std::nullopt;
            bool rootDone = open.size() == 1 && !open.front().value.is_discarded();
            // A root standing alone ends the document as soon as it is complete; inside <plist>
            // the loop goes on to the closing tag.
            if (rootDone && !wrapped) break;
            if (at_ >= xml_.size()) return fail("truncated property list");
            if (xml_[at_] != '<') return fail("property list holds stray text");
            auto element = tag();
            if (!element) return fail("malformed tag in property list");
            // This refers into the open vector and becomes invalid once a container is pushed or
            // popped, so each branch finishes with it before doing so.
            Container& current = open.back();
            if (element->closing) {
                std::string_view expected = current.kind == Kind::array  ? "array"
                                            : current.kind == Kind::dict ? "dict"
                                                                         : "plist";
                if (element->name != expected) return fail("mismatched closing tag in property list");
                if (current.kind == Kind::plist) {
                    if (current.value.is_discarded()) return fail("property list has no root");
                    break;
                }
                if (current.kind == Kind::dict && current.key) return fail("property list key without a value");
                // The XML form has no element for a keyed archive's reference: writers spell one as this
                // dictionary, and readers take it back as the reference, which the binary reader refuses.
                if (current.kind == Kind::dict && isArchiveReference(current.value)) {
                    return fail("property list holds a keyed-archive reference");
                }
                // The value has to be moved out before its frame is popped; after that, the last
                // open container is the parent that place adds it to.
                nlohmann::json finished = std::move(current.value);
                open.pop_back();
                if (!place(open, std::move(finished))) return std::nullopt;
                continue;
            }
            if (element->name == "key") {
                // A key is allowed only directly in a dictionary, and not while an earlier key
                // still waits for its value.
                if (current.kind != Kind::dict || current.key) return fail("misplaced <key> in property list");
                std::string key;
                if (!element->empty) {
                    auto read = text("key");
                    if (!read) return std::nullopt;
                    key = std::move(*read);
                }
                current.key = std::move(key);
                continue;
            }
            // These two tests come before the element's contents are read, so a container with no
            // valid place is refused at its start tag. Scalars and empty containers pass through
            // place, which tests again.
            if (current.kind == Kind::dict && !current.key) return fail("property list dictionary value without a key");
            if (current.kind == Kind::plist && !current.value.is_discarded()) {
                return fail("property list has more than one root");
            }
            bool isArray = element->name == "array";
            if (isArray || element->name == "dict") {
                nlohmann::json empty = isArray ? nlohmann::json::array() : nlohmann::json::object();
                if (element->empty) {
                    if (!place(open, std::move(empty))) return std::nullopt;
                    continue;
                }
                // The root frame counts in the size, so the size equals the depth the new
                // container would have: 1 for a root container.
                if (open.size() > static_cast<std::size_t>(PropertyListMaximumDepth)) {
                    return fail("property list nests too deeply");
                }
                open.push_back(Container{isArray ? Kind::array : Kind::dict, std::move(empty), std::nullopt});
                continue;
            }
            auto value = scalar(*element);
            if (!value || !place(open, std::move(*value))) return std::nullopt;
        }
        // After the root, or after </plist>, only white space, comments and processing
        // instructions may follow.
        if (!skipMisc(false)) return std::nullopt;
        if (at_ != xml_.size()) return fail("property list continues after its root");
        return std::move(open.front().value);
    }

    std::string_view xml_;
    std::size_t at_ = 0;
    bool sawDateOrData_ = false;
    std::string problem_;
};

// A failed reading has no value, and its date and data flag is false whatever was met before the
// failure.
PropertyListReading failure(const std::string& description) {
    return PropertyListReading{
        std::nullopt, Error{CocoaErrorDomain, PropertyListReadCorruptError, description, nlohmann::json::object()},
        false};
}

}  // namespace

PropertyListReading readPropertyList(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return failure("the property list is empty");
    // The library takes the length as 32 bits, so a larger size would be cut short in the cast
    // below.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return failure("the property list is too large");
    const char* data = reinterpret_cast<const char*>(bytes.data());
    std::string problem;
    // The length is tested first so that the comparison does not read past a short input.
    if (bytes.size() < 6 || std::memcmp(data, "bplist", 6) != 0) {
        XMLReader reader(std::string_view(data, bytes.size()));
        auto value = reader.read(problem);
        if (!value) return failure(problem);
        return PropertyListReading{std::move(value), std::nullopt, reader.sawDateOrData()};
    }
    // This has to run before plist_from_bin, which relies on it for the nesting limit and for
    // texts the library cannot take.
    if (auto structureProblem = binaryStructureProblem(bytes)) return failure(*structureProblem);
    plist_t root = nullptr;
    plist_from_bin(data, static_cast<std::uint32_t>(bytes.size()), &root);
    // Takes ownership at once, so the tree is freed on each return below; toJSON copies what it
    // needs into the JSON value.
    PlistPointer owner(root);
    if (!root) return failure("the data is not a property list");
    bool sawDateOrData = false;
    auto value = toJSON(root, 1, problem, sawDateOrData);
    if (!value) return failure(problem);
    return PropertyListReading{std::move(value), std::nullopt, sawDateOrData};
}

PropertyListReading readPropertyList(std::string_view bytes) {
    // Views the same bytes without copying them, so they must stay in place until the call
    // returns.
    return readPropertyList(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace platform
