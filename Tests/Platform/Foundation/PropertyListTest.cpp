/*
 * Exercises readPropertyList on XML and binary input, expecting either a JSON value or an error
 * from it. XML inputs are written out as text, while binary ones come from a small writer whose
 * methods append objects and return their indexes. Containers use those indexes as references, and
 * bytes() lays everything out around a chosen top object. Damaged and oversized inputs stand
 * beside valid ones, so a reader that becomes too strict fails here as well as one that becomes
 * too lax.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>

#include "Platform/Foundation/PropertyList.h"

using nlohmann::json;
using platform::readPropertyList;

namespace {

// Writes binary property lists object by object, so tests can shape the object graph (shared, cyclic or
// dangling references) the way a damaged or hostile file would.
class BinaryPropertyList {
public:
    // The index that the next added object will get. A container can refer to itself only if this
    // is read before the container is added.
    std::size_t nextIndex() const { return objects_.size(); }

    // The bytes go in unchecked, so a test can pass an embedded NUL; the count is the byte length.
    std::size_t text(const std::string& ascii) { return add(header(0x50, ascii.size()) + ascii); }
    // The count is in 16-bit units, not bytes: {'a', 0xD83D} becomes 62 00 61 D8 3D. Surrogates
    // are not checked for pairing here.
    std::size_t utf16(const std::vector<std::uint16_t>& units) {
        std::string encoded = header(0x60, units.size());
        for (auto unit : units) encoded += bigEndian(unit, 2);
        return add(std::move(encoded));
    }
    // The low half of this marker holds the length less one, so 0x80 announces a single byte.
    std::size_t uid(std::uint8_t value) { return add(std::string(1, '\x80') + static_cast<char>(value)); }
    // The low half of the marker gives the size as a power of two, here 2^3 = 8 bytes. Negative
    // values go out in two's complement, so -2 ends in FE after seven FF bytes.
    std::size_t integer(std::int64_t value) { return add(std::string(1, '\x13') + bigEndian(value, 8)); }
    std::size_t boolean(bool value) { return add(std::string(1, value ? '\x09' : '\x08')); }
    std::size_t date(double secondsSince2001) {
        std::uint64_t bits = 0;
        // Copies the double's bit pattern unchanged; a numeric cast would turn 0.75 into 0.
        std::memcpy(&bits, &secondsSince2001, sizeof bits);
        return add(std::string(1, '\x33') + bigEndian(bits, 8));
    }
    // Items are indexes of objects and are not checked, which lets tests build self-references and
    // indexes past the end.
    std::size_t array(const std::vector<std::size_t>& items) { return add(header(0xA0, items.size()) + refs(items)); }
    // All key references come first, then all value references, paired by position. Only the keys
    // are counted, so both lists must have the same length.
    std::size_t dictionary(const std::vector<std::size_t>& keys, const std::vector<std::size_t>& values) {
        return add(header(0xD0, keys.size()) + refs(keys) + refs(values));
    }

    // Lays out the magic, the objects, the offset table and a 32-byte trailer: 6 zero bytes, 2
    // size bytes and three 8-byte numbers. Offsets count from the start of the output, so the
    // first object sits at 8, right after the magic.
    std::string bytes(std::size_t top) const {
        std::string out = "bplist00";
        std::vector<std::size_t> offsets;
        for (const auto& object : objects_) {
            offsets.push_back(out.size());
            out += object;
        }
        std::size_t tableOffset = out.size();
        for (auto offset : offsets) out += bigEndian(offset, 8);
        out += std::string(6, '\0');
        // Must agree with the 8 bytes written for each entry of the table above.
        out += '\x08';  // offset size
        // Must agree with the 4 bytes that refs() writes for each reference.
        out += '\x04';  // reference size
        out += bigEndian(objects_.size(), 8) + bigEndian(top, 8) + bigEndian(tableOffset, 8);
        return out;
    }

private:
    // Writes the lowest size bytes of value, highest first: bigEndian(0x1234, 2) gives 12 34. The
    // shift has to be signed, since the loop ends when it drops below zero.
    static std::string bigEndian(std::uint64_t value, int size) {
        std::string out;
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
        return out;
    }
    // Counts up to 14 fit in the marker's low half, so an array of three starts with A3. A low
    // half of 15 means that the count follows as an integer of its own, here 12 and four bytes:
    // 50000 items start with AF 12 00 00 C3 50.
    static std::string header(int marker, std::size_t count) {
        if (count < 15) return std::string(1, static_cast<char>(marker | static_cast<int>(count)));
        return std::string(1, static_cast<char>(marker | 0x0F)) + '\x12' + bigEndian(count, 4);
    }
    static std::string refs(const std::vector<std::size_t>& items) {
        std::string out;
        for (auto item : items) out += bigEndian(item, 4);
        return out;
    }
    // Objects are only ever appended, so a returned index stays valid as the reference to that
    // object.
    std::size_t add(std::string encoded) {
        objects_.push_back(std::move(encoded));
        return objects_.size() - 1;
    }
    std::vector<std::string> objects_;
};

// A nested sample with text, a negative integer, booleans, an array and two dictionaries. Children
// are added before the container that refers to them, so the top dictionary is the last of 11
// objects, at index 10.
std::string sampleBinary() {
    BinaryPropertyList plist;
    auto environment = plist.text("environment");
    auto qa = plist.text("QA");
    auto count = plist.text("count");
    auto minusTwo = plist.integer(-2);
    auto flags = plist.text("flags");
    auto flagList = plist.array({plist.boolean(true), plist.boolean(false)});
    auto inner = plist.dictionary({environment, count}, {qa, minusTwo});
    auto section = plist.text("Debug");
    auto top = plist.dictionary({section, flags}, {inner, flagList});
    return plist.bytes(top);
}

}  // namespace

TEST(PropertyList, ReadsXMLWithEveryKind) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>Environments</key>
    <array>
        <dict>
            <key>environmentType</key><string>QA</string>
            <key>nested</key><dict><key>deeper</key><dict><key>leaf</key><integer>-42</integer></dict></dict>
        </dict>
        <dict/>
    </array>
    <key>apigeeBaseUrl</key><string>https://api.test/v1/%@?a=1&amp;b=2</string>
    <key>name</key><string>Zoë 日本</string>
    <key>ratio</key><real>0.25</real>
    <key>enabled</key><true/>
    <key>hidden</key><false/>
    <key>big</key><integer>9000000000</integer>
    <key>since</key><date>2001-01-02T03:04:05Z</date>
    <key>blob</key><data>aGVsbG8=</data>
    <key>empty</key><array/>
</dict>
</plist>)";
    auto reading = readPropertyList(xml);
    // The message is evaluated only when the check fails, which is when there should be an error
    // to read.
    ASSERT_TRUE(reading.value) << reading.error->localizedDescription;
    EXPECT_FALSE(reading.error);
    // JSON has no kind for dates or binary data, so both are expected as strings: the date in its
    // ISO form, the data still in base64.
    const json expected = {
        {"Environments",
         json::array({{{"environmentType", "QA"}, {"nested", {{"deeper", {{"leaf", -42}}}}}}, json::object()})},
        {"apigeeBaseUrl", "https://api.test/v1/%@?a=1&b=2"},
        {"name", "Zoë 日本"},
        {"ratio", 0.25},
        {"enabled", true},
        {"hidden", false},
        {"big", 9000000000},
        {"since", "2001-01-02T03:04:05Z"},
        {"blob", "aGVsbG8="},
        {"empty", json::array()},
    };
    EXPECT_EQ(*reading.value, expected);
    EXPECT_TRUE((*reading.value)["enabled"].is_boolean());
    // The JSON library compares integers and floats by value, so the comparison above would also
    // accept 9000000000.0.
    EXPECT_TRUE((*reading.value)["big"].is_number_integer());
}

TEST(PropertyList, ReadsBinaryAndRootArrays) {
    auto binary = readPropertyList(sampleBinary());
    ASSERT_TRUE(binary.value) << binary.error->localizedDescription;
    EXPECT_EQ(*binary.value, json({{"Debug", {{"environment", "QA"}, {"count", -2}}}, {"flags", {true, false}}}));

    auto array =
        readPropertyList("<plist version=\"1.0\"><array><string>a</string><integer>1</integer></array></plist>");
    ASSERT_TRUE(array.value);
    EXPECT_EQ(*array.value, json::array({"a", 1}));
}

TEST(PropertyList, MalformedInputIsAnErrorValue) {
    // The string with a NUL inside is given an explicit length, as building it from the bare
    // literal would stop at the NUL.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"garbage", std::string("\x01\x02\xff garbage <<<>>> \0 more", 24)},
        {"JSON", R"({"a": 1})"},
        {"truncated XML", "<plist version=\"1.0\"><dict><key>a</key><string>x"},
        {"value without key", "<plist version=\"1.0\"><dict><string>x</string></dict></plist>"},
        {"unclosed comment", "<plist version=\"1.0\"><!-- <dict>"},
        {"binary magic only", "bplist00"},
        {"text not UTF-8", "<plist version=\"1.0\"><dict><key>a</key><string>x\xff\xfe</string></dict></plist>"},
    };
    for (const auto& [name, bytes] : cases) {
        auto reading = readPropertyList(bytes);
        EXPECT_FALSE(reading.value) << name;
        // Ends the test when there is no error, because the next lines dereference it.
        ASSERT_TRUE(reading.error) << name;
        EXPECT_EQ(reading.error->domain, platform::CocoaErrorDomain) << name;
        EXPECT_EQ(reading.error->code, platform::PropertyListReadCorruptError) << name;
    }
}

TEST(PropertyList, DamagedBinaryNeverCrashes) {
    const std::string whole = sampleBinary();
    // Every shorter prefix has to fail: the format keeps its trailer in the last 32 bytes, so a
    // cut at any point leaves other bytes in that place.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        auto reading = readPropertyList(std::string_view(whole).substr(0, length));
        EXPECT_FALSE(reading.value) << "truncated to " << length;
        EXPECT_TRUE(reading.error) << "truncated to " << length;
    }
    // Starts after the 8-byte magic, so the input still announces itself as binary. The three
    // masks invert the whole byte, its lowest bit or its highest bit.
    for (std::size_t i = 8; i < whole.size(); ++i) {
        for (char flip : {'\xff', '\x01', '\x80'}) {
            std::string damaged = whole;
            damaged[i] = static_cast<char>(damaged[i] ^ flip);
            auto reading = readPropertyList(damaged);
            // A changed byte can still leave a valid list, as when the Q of QA becomes P, so the
            // test only asks for exactly one of value and error.
            EXPECT_NE(reading.value.has_value(), reading.error.has_value()) << "byte " << i;
        }
    }
}

TEST(PropertyList, HostileStructuresAreRefused) {
    // Deep enough to exhaust the stack of a reader that recurses without a limit.
    constexpr int depth = 100000;
    std::string deepXML = "<plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) deepXML += "<array>";
    for (int i = 0; i < depth; ++i) deepXML += "</array>";
    deepXML += "</plist>";
    EXPECT_TRUE(readPropertyList(deepXML).error);

    BinaryPropertyList deep;
    // Begins with an empty array and keeps wrapping it. Each array refers to the one added just
    // before, so the last index is the outermost.
    std::size_t inner = deep.array({});
    for (int i = 0; i < depth; ++i) inner = deep.array({inner});
    EXPECT_TRUE(readPropertyList(deep.bytes(inner)).error);

    BinaryPropertyList cyclic;
    std::size_t self = cyclic.nextIndex();
    // The only object is an array at index 0 whose single item is index 0 again.
    cyclic.array({self});
    EXPECT_TRUE(readPropertyList(cyclic.bytes(self)).error);

    // The library aborts on a key holding a NUL character.
    BinaryPropertyList nul;
    // The explicit length of 3 keeps the NUL and the b after it.
    std::size_t key = nul.text(std::string("a\0b", 3));
    std::size_t dictionary = nul.dictionary({key}, {nul.integer(1)});
    EXPECT_TRUE(readPropertyList(nul.bytes(dictionary)).error);

    BinaryPropertyList dangling;
    // Refers to index 7 in a list that holds a single object, index 0.
    std::size_t top = dangling.array({7});
    EXPECT_TRUE(readPropertyList(dangling.bytes(top)).error);

    // Each level refers twice to the one below: 2^60 values once every reference is a copy.
    BinaryPropertyList shared;
    std::size_t level = shared.integer(1);
    // This makes just 61 small objects in 60 levels, fewer than the 100 levels accepted below, so
    // neither size nor depth shows how far the copies would grow.
    for (int i = 0; i < 60; ++i) level = shared.array({level, level});
    EXPECT_TRUE(readPropertyList(shared.bytes(level)).error);

    // Nesting within the limit still reads.
    std::string fineXML = "<plist version=\"1.0\">";
    for (int i = 0; i < 100; ++i) fineXML += "<array>";
    for (int i = 0; i < 100; ++i) fineXML += "</array>";
    fineXML += "</plist>";
    EXPECT_TRUE(readPropertyList(fineXML).value);
}

TEST(PropertyList, MalformedXMLIsRefusedNotGuessed) {
    auto deepAfterCDATA = [] {
        // Closing tags inside a CDATA section are text; they must not make room for deeper nesting.
        std::string xml = "<plist><array><string><![CDATA[";
        for (int i = 0; i < 1000; ++i) xml += "</array>";
        xml += "]]></string>";
        for (int i = 0; i < 100000; ++i) xml += "<array>";
        for (int i = 0; i < 100000; ++i) xml += "</array>";
        return xml + "</array></plist>";
    };
    // Several inputs sit just past a boundary: -9223372036854775809 is one below the smallest
    // 64-bit integer, 2023 has no 29 February, and aGVsbG8 has 7 characters where padded base64
    // needs a multiple of four. The first two pass their full lengths, 35 and 32, so that the NUL
    // and the text after it are kept.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"NUL in a string", std::string("<plist><string>a\0b</string></plist>", 35)},
        {"NUL in a comment", std::string("<plist><!-- \0 --><true/></plist>", 32)},
        {"NUL by reference", "<plist><string>a&#0;b</string></plist>"},
        {"integer above 64 bits", "<plist><integer>99999999999999999999</integer></plist>"},
        {"integer below 64 bits", "<plist><integer>-9223372036854775809</integer></plist>"},
        {"integer with letters", "<plist><integer>12abc</integer></plist>"},
        {"empty integer", "<plist><integer/></plist>"},
        {"real with letters", "<plist><real>1.5x</real></plist>"},
        {"real not a number", "<plist><real>nan</real></plist>"},
        {"real out of range", "<plist><real>1e999</real></plist>"},
        {"two roots", "<plist><string>a</string><string>b</string></plist>"},
        {"no root", "<plist></plist>"},
        {"text after the root", "<plist><true/></plist>junk"},
        {"key without a value", "<plist><dict><key>a</key></dict></plist>"},
        {"two keys", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>"},
        {"key outside a dictionary", "<plist><array><key>a</key></array></plist>"},
        {"bad base64", "<plist><data>!!!</data></plist>"},
        {"base64 cut short", "<plist><data>aGVsbG8</data></plist>"},
        {"base64 after padding", "<plist><data>aGVsbA==bG8=</data></plist>"},
        {"unreadable date", "<plist><date>garbage</date></plist>"},
        {"impossible date", "<plist><date>2023-02-29T00:00:00Z</date></plist>"},
        {"unknown element", "<plist><foo>1</foo></plist>"},
        {"markup inside a string", "<plist><string>a<b/>c</string></plist>"},
        {"stray text in an array", "<plist><array>junk<true/></array></plist>"},
        {"unknown entity", "<plist><string>&foo;</string></plist>"},
        {"mismatched closing tag", "<plist><array></dict></plist>"},
        {"document type defining entities", "<!DOCTYPE plist [<!ENTITY a \"b\">]><plist><true/></plist>"},
        {"unterminated CDATA", "<plist><string><![CDATA[abc</string></plist>"},
        {"deep nesting after CDATA", deepAfterCDATA()},
    };
    for (const auto& [name, bytes] : cases) {
        auto reading = readPropertyList(bytes);
        EXPECT_FALSE(reading.value) << name << ": " << reading.value->dump();
        ASSERT_TRUE(reading.error) << name;
        EXPECT_EQ(reading.error->code, platform::PropertyListReadCorruptError) << name;
    }
}

TEST(PropertyList, ReadsEveryValidValueRight) {
    // The CDATA case shows two rules at once: markup inside the section is plain text, while the
    // references after it are decoded, giving a<b> and then &, A and B. White space around an
    // integer or inside data is dropped, 0x10 is read as hexadecimal, a comment adds nothing to a
    // string, and of two equal keys the later value wins.
    const std::vector<std::pair<std::string, json>> cases = {
        {"<plist><date>2100-01-01T00:00:00Z</date></plist>", "2100-01-01T00:00:00Z"},
        {"<plist><date>1900-06-30T12:34:56Z</date></plist>", "1900-06-30T12:34:56Z"},
        {"<plist><date>9999-12-31T23:59:59Z</date></plist>", "9999-12-31T23:59:59Z"},
        {"<plist><integer>18446744073709551615</integer></plist>", 18446744073709551615ULL},
        {"<plist><integer>-9223372036854775808</integer></plist>", INT64_MIN},
        {"<plist><integer> 0x10 </integer></plist>", 16},
        {"<plist><real>-2.5e3</real></plist>", -2500.0},
        {"<plist><string><![CDATA[a<b>]]>&amp;&#x41;&#66;</string></plist>", "a<b>&AB"},
        {"<plist><string><!-- note --></string></plist>", ""},
        {"<plist><data>aGVs\n  bG8=</data></plist>", "aGVsbG8="},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version='1.0'><true></true></plist>\n",
         true},
        {"<string>standing alone</string>", "standing alone"},
        {"<plist><dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict></plist>", {{"a", 2}}},
    };
    for (const auto& [xml, expected] : cases) {
        auto reading = readPropertyList(xml);
        ASSERT_TRUE(reading.value) << xml << ": " << reading.error->localizedDescription;
        EXPECT_EQ(*reading.value, expected) << xml;
    }

    // Binary dates are seconds from 2001 as a double, past 2069 and before 1901 too.
    BinaryPropertyList dates;
    // The year 2100 begins 36159 days of 86400 seconds after 2001, which gives 3124137600; 1900
    // begins 36890 days before it. The fraction in 0.75 is dropped from the text.
    auto top = dates.array({dates.date(3124137600.0), dates.date(-3187296000.0), dates.date(0.75)});
    auto reading = readPropertyList(dates.bytes(top));
    ASSERT_TRUE(reading.value) << reading.error->localizedDescription;
    EXPECT_EQ(*reading.value, json({"2100-01-01T00:00:00Z", "1900-01-01T00:00:00Z", "2001-01-01T00:00:00Z"}));

    BinaryPropertyList farOff;
    // The date is added before bytes() runs, since arguments are evaluated first. It lies far
    // beyond any four-digit year, and must be refused rather than written as some other date.
    EXPECT_TRUE(readPropertyList(farOff.bytes(farOff.date(1e300))).error);
}

TEST(PropertyList, LargeAndSharedBinaryContainersStayBounded) {
    // Fifty thousand items read in one pass.
    BinaryPropertyList large;
    auto yes = large.boolean(true);
    // All the items refer to one boolean, so sharing by itself is accepted. The count also needs
    // the long form of the header.
    auto reading = readPropertyList(large.bytes(large.array(std::vector<std::size_t>(50000, yes))));
    ASSERT_TRUE(reading.value) << reading.error->localizedDescription;
    EXPECT_EQ(reading.value->size(), 50000u);

    // Four hundred bytes whose shared references would copy into over two million values.
    BinaryPropertyList shared;
    std::size_t level = shared.integer(1);
    // Each level doubles the copies, up to 2^21 = 2097152 integers, while the input takes only 8 +
    // 22 * 9 + 22 * 8 + 32 = 414 bytes.
    for (int i = 0; i < 21; ++i) level = shared.array({level, level});
    auto bytes = shared.bytes(level);
    EXPECT_LT(bytes.size(), 500u);
    EXPECT_TRUE(readPropertyList(bytes).error);
}

// A lone surrogate cannot be written out as UTF-8: the text is damaged, not shorter.
TEST(PropertyList, BinaryTextWithALoneSurrogateIsRefused) {
    const std::vector<std::vector<std::uint16_t>> damaged = {
        {'a', 0xD83D},             // high surrogate at the end
        {0xD83D, 'b'},             // high surrogate followed by a plain unit
        {'a', 0xDE00, 'b'},        // low surrogate alone
        {0xD83D, 0xD83D, 0xDE00},  // two high surrogates in a row
    };
    for (const auto& units : damaged) {
        BinaryPropertyList plist;
        // The text sits inside an array, so its damage has to fail the whole reading and not just
        // drop one item.
        auto top = plist.array({plist.utf16(units)});
        auto reading = readPropertyList(plist.bytes(top));
        EXPECT_FALSE(reading.value) << "units: " << units.size();
        EXPECT_TRUE(reading.error);
    }
    BinaryPropertyList whole;
    auto top = whole.array({whole.utf16({'a', 0xD83D, 0xDE00, 0xE9})});
    auto reading = readPropertyList(whole.bytes(top));
    ASSERT_TRUE(reading.value) << (reading.error ? reading.error->localizedDescription : "");
    // The pair D83D DE00 is one character, 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, and takes
    // four UTF-8 bytes; E9 takes two.
    EXPECT_EQ(*reading.value, json::array({"a\xF0\x9F\x98\x80\xC3\xA9"}));
}

// XML spells a keyed archive's reference as a one-key dictionary; both forms of it are refused alike, while a
// dictionary that only looks similar stays a dictionary.
TEST(PropertyList, ArchiveReferencesAreRefusedInBothForms) {
    BinaryPropertyList binary;
    // The two arguments may be evaluated in either order; the returned indexes keep the references
    // right in both cases.
    auto top = binary.dictionary({binary.text("root")}, {binary.uid(1)});
    auto binaryReading = readPropertyList(binary.bytes(top));
    ASSERT_TRUE(binaryReading.error);
    auto xmlReading = readPropertyList(std::string(
        "<plist "
        "version=\"1.0\"><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict></plist>"));
    ASSERT_FALSE(xmlReading.value);
    ASSERT_TRUE(xmlReading.error);
    // Compares the two messages with each other, so the wording can change as long as both forms
    // give the same one.
    EXPECT_EQ(xmlReading.error->localizedDescription, binaryReading.error->localizedDescription);
    EXPECT_EQ(xmlReading.error->code, binaryReading.error->code);

    // The first dictionary holds text in place of an integer and the second has another key beside
    // it, so neither counts as a reference.
    auto alike = readPropertyList(
        std::string("<plist><array><dict><key>CF$UID</key><string>1</string></dict>"
                    "<dict><key>CF$UID</key><integer>1</integer><key>other</key><true/></dict></array></plist>"));
    ASSERT_TRUE(alike.value);
    EXPECT_EQ(*alike.value, json::parse(R"([{"CF$UID": "1"}, {"CF$UID": 1, "other": true}])"));
}
