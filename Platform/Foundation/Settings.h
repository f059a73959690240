#pragma once
// The user's settings: one file, "settings.ini" in the app's folder of the user's config home
// ($XDG_CONFIG_HOME/Kestrova, else ~/.config/Kestrova), with environment variables over it, laid over the app
// package's property lists as the main bundle reads them. That is where a deployment sets the services' hosts,
// the providers' client ids and which environment a run talks to, without editing the package.
//
//   # A comment; blank lines are skipped.
//   [ConfigLocal]                                  the property list "ConfigLocal.plist"
//   emailProviders.gmail.clientID = 1234.apps…     a dotted path into it; a number names an array's element
//
// The variable KESTROVA_CONFIGLOCAL_EMAILPROVIDERS_GMAIL_CLIENTID (the list and the path in capitals, anything
// but a letter or digit as "_") sets the same value and wins over the file; a variable reaches values that the
// package or the file holds. A value takes the kind of the value it replaces (text, a whole number, a number,
// true or false); one that cannot, that replaces a group of values, or that is not a web address where the
// package holds one, is refused: it is named on the console at launch and its entry then reads as missing, so
// the feature that needs it says so instead of running on a value nobody chose.
//
// Read once, at launch; the app never writes this file. Not the app's own stored preferences (UserDefaults).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Core/Export.h"

namespace platform {

class Bundle;

class PLATFORM_CORE_API Settings final {
public:
    // The settings the app launched with: none until `loadAtLaunch`. Any thread.
    static std::shared_ptr<const Settings> current();
    // Reads the user's file and the environment once, checks them against the main bundle's property lists and
    // names every problem on the console. Later calls do nothing.
    static void loadAtLaunch();

    // Settings read from a file (missing: none) and environment entries ("NAME=value").
    static Settings read(const std::filesystem::path& file, const std::vector<std::string>& environment);
    // The user's settings file, whether or not it exists.
    static std::filesystem::path defaultFile();
    // The variable that sets `keyPath` of the property list `list`.
    static std::string environmentName(const std::string& list, const std::string& keyPath);

    // The root of the property list `list` with the settings laid over it. Each refused value is described in
    // `problems` when given.
    nlohmann::json overlaid(const std::string& list, nlohmann::json root,
                            std::vector<std::string>* problems = nullptr) const;
    // The file's own problems (lines that are not settings), then those of every property list of `bundle`.
    std::vector<std::string> check(const Bundle& bundle) const;

    // Where a person sets a value, for a message naming a missing one: the key, its section, the file the app
    // launched with (else the default one), and the variable.
    static std::string whereToSet(const std::string& list, const std::string& keyPath);

    const std::filesystem::path& file() const { return file_; }

private:
    struct Entry {
        std::string keyPath;
        std::string value;
        std::string origin;  // "settings.ini line 4" or the variable's name
    };
    std::filesystem::path file_;
    std::map<std::string, std::vector<Entry>> fileEntries_;  // by property list, in file order
    std::map<std::string, std::string> environment_;         // KESTROVA_… variables
    std::vector<std::string> fileProblems_;
};

namespace testing {
// Makes `settings` the current ones (as if the app had launched with them) while the token lives.
class PLATFORM_CORE_API SettingsOverride {
public:
    explicit SettingsOverride(Settings settings);
    ~SettingsOverride();
    SettingsOverride(const SettingsOverride&) = delete;
    SettingsOverride& operator=(const SettingsOverride&) = delete;
};
}  // namespace testing

}  // namespace platform
