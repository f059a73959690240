#include "Platform/Foundation/PropertyList.h"

#include <plist/plist.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// libplist parses and frees nested containers by recursion, so deep nesting would overflow the stack inside
// it. Both checks below measure the nesting first, without recursion, so such input is refused before it
// reaches the library.

// The nesting of <array> and <dict> elements; comments are skipped so a commented-out tag does not count.
bool xmlNestsTooDeep(std::string_view xml) {
    int depth = 0;
    std::size_t i = 0;
    while ((i = xml.find('<', i)) != std::string_view::npos) {
        std::string_view rest = xml.substr(i);
        if (rest.starts_with("<!--")) {
            std::size_t end = xml.find("-->", i + 4);
            if (end == std::string_view::npos) return false;  // unterminated: the parser refuses it
            i = end + 3;
            continue;
        }
        bool closing = rest.starts_with("</");
        std::string_view name = rest.substr(closing ? 2 : 1);
        std::size_t nameLength = name.starts_with("array") ? 5 : name.starts_with("dict") ? 4 : 0;
        std::size_t tagEnd = xml.find('>', i);
        if (nameLength > 0 && nameLength < name.size() &&
            (name[nameLength] == '>' || name[nameLength] == ' ' || name[nameLength] == '/' ||
             name[nameLength] == '\t' || name[nameLength] == '\n' || name[nameLength] == '\r')) {
            bool empty = tagEnd != std::string_view::npos && tagEnd > i && xml[tagEnd - 1] == '/';
            if (closing) {
                --depth;
            } else if (!empty && ++depth > PropertyListMaximumDepth) {
                return true;
            }
        }
        if (tagEnd == std::string_view::npos) return false;
        i = tagEnd + 1;
    }
    return false;
}

std::uint64_t bigEndian(const std::uint8_t* bytes, std::size_t count) {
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
    if (bytes.size() < headerSize + trailerSize + 1) return "truncated binary property list";
    const std::uint8_t* trailer = bytes.data() + bytes.size() - trailerSize;
    std::size_t offsetSize = trailer[6];
    std::size_t referenceSize = trailer[7];
    std::uint64_t objectCount = bigEndian(trailer + 8, 8);
    std::uint64_t topObject = bigEndian(trailer + 16, 8);
    std::uint64_t tableOffset = bigEndian(trailer + 24, 8);
    std::uint64_t tableEnd = bytes.size() - trailerSize;
    if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8 || objectCount == 0 ||
        topObject >= objectCount || tableOffset < headerSize || tableOffset > tableEnd ||
        objectCount > (tableEnd - tableOffset) / offsetSize) {
        return "corrupt binary property list trailer";
    }

    auto objectOffset = [&](std::uint64_t index) -> std::optional<std::uint64_t> {
        std::uint64_t offset = bigEndian(bytes.data() + tableOffset + index * offsetSize, offsetSize);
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
        std::uint8_t kind = marker >> 4;
        bool isContainer = kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD;
        bool isText = kind == 0x5 || kind == 0x6;
        if (!isContainer && !isText) return References{};
        std::uint64_t count = marker & 0x0F;
        std::uint64_t position = *offset + 1;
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
            if (count > (tableOffset - position) / unitSize) return std::nullopt;
            for (std::uint64_t i = 0; i < count; ++i) {
                if (bigEndian(bytes.data() + position + i * unitSize, unitSize) == 0) return std::nullopt;
            }
            return References{};
        }
        std::uint64_t available = (tableOffset - position) / referenceSize;
        if (kind == 0xD) {
            if (count > available / 2) return std::nullopt;
            count *= 2;
        } else if (count > available) {
            return std::nullopt;
        }
        return References{position, count};
    };

    enum class State : std::uint8_t { unseen, open, done };
    std::vector<State> states(objectCount, State::unseen);
    std::vector<std::uint16_t> heights(objectCount, 0);
    // The library copies an object each time it is referenced, so shared containers multiply; the count of
    // values after that copying is bounded too.
    constexpr std::uint64_t maximumValues = std::uint64_t{1} << 22;
    std::vector<std::uint64_t> values(objectCount, 0);
    struct Frame {
        std::uint64_t object;
        References references;
        std::uint64_t next = 0;
        std::uint16_t tallestChild = 0;
        std::uint64_t values = 1;
    };
    std::vector<Frame> path;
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
                if (parent.values > maximumValues) return "property list holds too many values";
            }
            continue;
        }
        std::uint64_t child =
            bigEndian(bytes.data() + frame.references.start + frame.next * referenceSize, referenceSize);
        ++frame.next;
        if (child >= objectCount) return "binary property list reference out of range";
        switch (states[child]) {
            case State::open:
                return "binary property list refers to itself";
            case State::done:
                if (path.size() + heights[child] > static_cast<std::size_t>(PropertyListMaximumDepth)) {
                    return "property list nests too deeply";
                }
                if (heights[child] > frame.tallestChild) frame.tallestChild = heights[child];
                frame.values += values[child];
                if (frame.values > maximumValues) return "property list holds too many values";
                break;
            case State::unseen:
                if (path.size() >= static_cast<std::size_t>(PropertyListMaximumDepth)) {
                    return "property list nests too deeply";
                }
                if (auto problem = open(child)) return problem;
                break;
        }
    }
    return std::nullopt;
}

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

// Texts libplist hands out are malloc'ed copies.
std::string takeText(char* text) {
    std::string result = text ? text : "";
    std::free(text);
    return result;
}

// JSON text must be UTF-8, and the library passes on whatever bytes a file holds.
bool isUTF8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        std::uint32_t codePoint = 0;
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
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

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

// Property-list dates count seconds from 2001-01-01 in UTC.
std::string isoDate(std::int32_t secondsSince2001) {
    using namespace std::chrono;
    constexpr sys_days referenceDay = sys_days(year(2001) / January / 1);
    sys_seconds moment = referenceDay + seconds(secondsSince2001);
    sys_days day = floor<days>(moment);
    year_month_day date(day);
    hh_mm_ss time(moment - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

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
            std::int32_t seconds = 0;
            std::int32_t microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            sawDateOrData = true;
            return nlohmann::json(isoDate(seconds));
        }
        case PLIST_DATA: {
            char* value = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &value, &length);
            std::string text = base64(value, value ? length : 0);
            std::free(value);
            sawDateOrData = true;
            return nlohmann::json(std::move(text));
        }
        case PLIST_ARRAY: {
            nlohmann::json array = nlohmann::json::array();
            std::uint32_t count = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < count; ++i) {
                auto item = toJSON(plist_array_get_item(node, i), depth + 1, problem, sawDateOrData);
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
                object[name] = std::move(*item);
            }
            return object;
        }
        case PLIST_UID:
            problem = "property list holds a keyed-archive reference";
            return std::nullopt;
        default:
            problem = "property list holds a value of an unknown kind";
            return std::nullopt;
    }
}

PropertyListReading failure(const std::string& description) {
    return PropertyListReading{std::nullopt,
                               Error{CocoaErrorDomain, PropertyListReadCorruptError, description, nlohmann::json::object()},
                               false};
}

}  // namespace

PropertyListReading readPropertyList(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return failure("the property list is empty");
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return failure("the property list is too large");
    const char* data = reinterpret_cast<const char*>(bytes.data());
    auto length = static_cast<std::uint32_t>(bytes.size());
    plist_t root = nullptr;
    if (bytes.size() >= 6 && std::memcmp(data, "bplist", 6) == 0) {
        if (auto problem = binaryStructureProblem(bytes)) return failure(*problem);
        plist_from_bin(data, length, &root);
    } else {
        if (xmlNestsTooDeep(std::string_view(data, bytes.size()))) return failure("property list nests too deeply");
        plist_from_xml(data, length, &root);
    }
    PlistPointer owner(root);
    if (!root) return failure("the data is not a property list");
    std::string problem;
    bool sawDateOrData = false;
    auto value = toJSON(root, 1, problem, sawDateOrData);
    if (!value) return failure(problem);
    return PropertyListReading{std::move(value), std::nullopt, sawDateOrData};
}

PropertyListReading readPropertyList(std::string_view bytes) {
    return readPropertyList(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace platform
