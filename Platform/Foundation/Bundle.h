#pragma once
// The app package: a folder of resources read by name and type, its property lists, its information
// dictionary ("Info.plist") and its string table ("Localizable.strings"). The main bundle is the "Resources"
// folder beside the executable. Not a general file API: a resource name never leads out of the folder.
//
// A bundle is a cheap handle; copies share the information dictionary and string table, each read once, on
// first use, from any thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Core/Export.h"

namespace platform {

// A string table in the "key" = "value"; form, read as UTF-8 (a byte-order mark is skipped): "/* */" and "//"
// comments, the escapes \" \\ \n \t \r and \Uxxxx (UTF-16, surrogate pairs joined). A malformed entry is
// reported with the line where it began and skipped, and reading resumes on the next line. When a key appears
// twice the later entry wins, and the repeat is reported.
struct PLATFORM_CORE_API StringsTable {
    std::unordered_map<std::string, std::string> entries;
    std::vector<std::string> problems;  // "line N: what was wrong"
};
PLATFORM_CORE_API StringsTable parseStringsTable(std::string_view text);

class PLATFORM_CORE_API Bundle final {
public:
    // bugprone-exception-escape takes every function named main for the program's entry point; this is the bundle's.
    static const Bundle& main();  // NOLINT(bugprone-exception-escape)
    // The bundle at a folder, or nothing when there is no folder there.
    static std::optional<Bundle> atPath(const std::filesystem::path& folder);

    const std::filesystem::path& bundlePath() const;

    // The file or folder "<name>.<type>" (just "<name>" when the type is empty) in the bundle. Names and types
    // holding "/", ".." or a NUL are refused.
    std::optional<std::filesystem::path> path(const std::string& name, const std::string& type) const;
    std::optional<std::vector<std::uint8_t>> data(const std::string& name, const std::string& type) const;
    // The root of the property list "<name>.plist"; nothing when it is missing or unreadable.
    std::optional<nlohmann::json> propertyList(const std::string& name) const;

    // The information dictionary: an object, empty when the bundle has no readable "Info.plist".
    const nlohmann::json& infoDictionary() const;

    // The string table's text for the key, or the key itself when the table has no entry. The comment is for
    // translators only.
    std::string localizedString(const std::string& key, const std::string& comment = "") const;

private:
    struct Contents;
    explicit Bundle(std::filesystem::path folder);
    std::shared_ptr<Contents> contents_;
};

}  // namespace platform
