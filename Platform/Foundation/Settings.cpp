/*
 * Turns the settings file and the KESTROVA_ variables into plain text entries, and lays them over
 * a property list's JSON on request. read checks syntax alone, because the kind a value must take
 * is known only once overlaid has the list's root. overlaid sends the file's entries and then the
 * variables through the same apply and typedValue, so a variable wins. check runs overlaid over
 * the bundle's lists just to gather problems. The settings in force sit in one slot guarded by
 * currentMutex, and readers get a shared pointer to a constant object.
 */
#include "Platform/Foundation/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Platform/Core/Console.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

extern char** environ;

namespace platform {
namespace {

constexpr const char* environmentPrefix = "KESTROVA_";

// Guards the slot below and the settings saved by SettingsOverride. It is not recursive, so
// nothing that calls current() may run while it is held.
std::mutex currentMutex;
// Built on first use, so it does not depend on the order in which static objects are set up.
// Callers hold currentMutex while they use the reference.
std::shared_ptr<const Settings>& currentSlot() {
    static std::shared_ptr<const Settings> slot;
    return slot;
}

// The carriage return is cut as well, so a file with CRLF line ends reads like one with LF.
std::string trimmed(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Takes bytes as unsigned char because isalnum and toupper are undefined for negative values.
// Different paths can give one name: "a.b" and "a-b" both become "A_B".
std::string normalized(const std::string& text) {
    std::string name;
    for (unsigned char c : text) name += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    return name;
}

// Keeps empty parts, so "a..b" gives "a", "" and "b", and an empty path gives one empty part;
// isKeyPath relies on that to refuse such keys.
std::vector<std::string> splitPath(const std::string& keyPath) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = keyPath.find('.', start);
        parts.push_back(keyPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

// The whole part has to be a number: "12" gives 12, while "12x" stops early, "-1" is refused by
// the unsigned parse and a number too large for size_t is an error.
std::optional<std::size_t> arrayIndex(const std::string& part) {
    std::size_t index = 0;
    auto end = part.data() + part.size();
    auto [stop, error] = std::from_chars(part.data(), end, index);
    if (part.empty() || error != std::errc() || stop != end) return std::nullopt;
    return index;
}

bool isWebAddress(const std::string& text) {
    for (const char* scheme : {"https://", "http://"}) {
        if (text.starts_with(scheme)) {
            auto host = text.substr(std::string(scheme).size());
            return !host.empty() && host.front() != '/' && host.find_first_of(" \t") == std::string::npos;
        }
    }
    return false;
}

// The value `text` as the kind of `shipped` (text where nothing is shipped), or why it cannot be.
std::optional<nlohmann::json> typedValue(const nlohmann::json* shipped, const std::string& text, std::string& why) {
    // With no value to replace there is no kind to match, so a new key is taken as text, even "5"
    // or "true".
    if (!shipped || shipped->is_null()) return nlohmann::json(text);
    if (shipped->is_object() || shipped->is_array()) {
        why = "names a group of settings, not one value";
        return std::nullopt;
    }
    if (shipped->is_boolean()) {
        if (text == "true" || text == "yes" || text == "1") return nlohmann::json(true);
        if (text == "false" || text == "no" || text == "0") return nlohmann::json(false);
        why = "is \"" + text + "\", not true or false";
        return std::nullopt;
    }
    // Asked before is_number, which holds for integers too and would let "1.5" replace a whole
    // number.
    if (shipped->is_number_integer()) {
        std::int64_t number = 0;
        auto end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, number);
        // from_chars stops at the first character it cannot use, so the end check is what refuses
        // "12px" and "1.5"; a number beyond 64 bits comes back as an error.
        if (text.empty() || error != std::errc() || stop != end) {
            why = "is \"" + text + "\", not a whole number";
            return std::nullopt;
        }
        return nlohmann::json(number);
    }
    if (shipped->is_number()) {
        double number = 0;
        auto end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, number);
        if (text.empty() || error != std::errc() || stop != end) {
            why = "is \"" + text + "\", not a number";
            return std::nullopt;
        }
        return nlohmann::json(number);
    }
    // The check goes one way: an address can be replaced only by an address, while other text can
    // be replaced by any text.
    if (isWebAddress(shipped->get<std::string>()) && !isWebAddress(text)) {
        why = "is \"" + text + "\", not a web address (https://host/…)";
        return std::nullopt;
    }
    return nlohmann::json(text);
}

// Sets `keyPath` in `root` to `text`. A refused value removes the entry it was meant for, so whoever reads it
// finds it missing and says so.
void apply(nlohmann::json& root, const std::string& keyPath, const std::string& text, std::string& why) {
    // Walks down one part at a time. For "a.b.c" in an empty object, levels 0 and 1 create "a" and
    // "b", and level 2 stores the text at "c".
    auto parts = splitPath(keyPath);
    nlohmann::json* node = &root;
    for (std::size_t level = 0; level < parts.size(); ++level) {
        const auto& part = parts[level];
        bool last = level + 1 == parts.size();
        // A null stands for a group not made yet: operator[] below leaves one for a missing key,
        // as does push_back for a new list position.
        if (node->is_null()) *node = nlohmann::json::object();
        nlohmann::json* next = nullptr;
        if (node->is_object()) {
            auto found = node->find(part);
            if (last) {
                std::optional<nlohmann::json> value = typedValue(found == node->end() ? nullptr : &*found, text, why);
                if (value) {
                    (*node)[part] = std::move(*value);
                } else if (found != node->end() && !found->is_object() && !found->is_array()) {
                    node->erase(found);
                }
                return;
            }
            next = &(*node)[part];
        } else if (node->is_array()) {
            auto index = arrayIndex(part);
            // The position just past the end is allowed and appends, so a list of two takes 0, 1
            // and 2; a larger one would leave a gap.
            if (!index || *index > node->size()) {
                why = "has \"" + part + "\" where a list needs a position from 0 to " + std::to_string(node->size());
                return;
            }
            if (*index == node->size()) node->push_back(nullptr);
            if (last) {
                auto& slot = (*node)[*index];
                std::optional<nlohmann::json> value = typedValue(&slot, text, why);
                if (value) {
                    slot = std::move(*value);
                } else if (!slot.is_object() && !slot.is_array()) {
                    node->erase(*index);
                }
                return;
            }
            next = &(*node)[*index];
        } else {
            why = "goes on past \"" + parts[level - 1] + "\", which is one value, not a group";
            return;
        }
        node = next;
    }
}

// Every path to one value in `root`, dotted.
void collectLeaves(const nlohmann::json& node, const std::string& prefix, std::vector<std::string>& leaves) {
    // {"a": {"b": [1, 2]}} gives "a.b.0" and "a.b.1". An empty group gives no path, so no variable
    // can reach into it.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it)
            collectLeaves(*it, prefix.empty() ? it.key() : prefix + "." + it.key(), leaves);
    } else if (node.is_array()) {
        for (std::size_t index = 0; index < node.size(); ++index)
            collectLeaves(node[index], prefix + (prefix.empty() ? "" : ".") + std::to_string(index), leaves);
    } else if (!prefix.empty()) {
        leaves.push_back(prefix);
    }
}

bool isListName(const std::string& name) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

bool isKeyPath(const std::string& keyPath) {
    for (const auto& part : splitPath(keyPath))
        if (part.empty() || part.find_first_of(" \t=[]") != std::string::npos) return false;
    return true;
}

}  // namespace

std::shared_ptr<const Settings> Settings::current() {
    std::lock_guard lock(currentMutex);
    return currentSlot();
}

void Settings::loadAtLaunch() {
    {
        std::lock_guard lock(currentMutex);
        if (currentSlot()) return;
    }
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) environment.emplace_back(*entry);
    // Reading and checking run without the lock: both touch files, and a call to current() from
    // within them would block on the same mutex.
    auto settings = std::make_shared<const Settings>(read(defaultFile(), environment));
    for (const auto& problem : settings->check(Bundle::main())) consoleLine("Settings: " + problem);
    std::lock_guard lock(currentMutex);
    // Two threads can both get this far; the first to store wins and the other's result is
    // dropped.
    if (!currentSlot()) currentSlot() = std::move(settings);
}

std::filesystem::path Settings::defaultFile() { return UserDefaults::defaultFolder() / "settings.ini"; }

std::string Settings::environmentName(const std::string& list, const std::string& keyPath) {
    return environmentPrefix + normalized(list) + "_" + normalized(keyPath);
}

Settings Settings::read(const std::filesystem::path& file, const std::vector<std::string>& environment) {
    Settings settings;
    settings.file_ = file;
    for (const auto& entry : environment) {
        auto equals = entry.find('=');
        if (equals == std::string::npos || !entry.starts_with(environmentPrefix)) continue;
        settings.environment_[entry.substr(0, equals)] = entry.substr(equals + 1);
    }

    std::error_code error;
    // A missing file is the normal case and no problem; one that exists but does not open is
    // reported.
    if (!std::filesystem::exists(file, error)) return settings;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        settings.fileProblems_.push_back(file.string() + " cannot be read");
        return settings;
    }
    const std::string fileName = file.filename().string();
    std::string section;
    std::string line;
    int number = 0;
    while (std::getline(stream, line)) {
        ++number;
        auto where = fileName + " line " + std::to_string(number);
        // A UTF-8 byte order mark would otherwise stick to the first line and hide its "[" or "#".
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        auto text = trimmed(line);
        if (text.empty() || text.front() == '#' || text.front() == ';') continue;
        if (text.front() == '[') {
            // A lone "[" fails the first test, so the substr length never drops below zero; "[]"
            // gives an empty name, which isListName refuses.
            if (text.back() != ']' || !isListName(trimmed(text.substr(1, text.size() - 2)))) {
                settings.fileProblems_.push_back(where + ": \"" + text +
                                                 "\" is not a section such as [ConfigLocal]; its settings are skipped");
                section = "\n";  // no list has this name: the lines below it are skipped until the next section
                continue;
            }
            section = trimmed(text.substr(1, text.size() - 2));
            continue;
        }
        if (section == "\n") continue;
        auto equals = text.find('=');
        if (equals == std::string::npos) {
            settings.fileProblems_.push_back(where + ": expected \"key = value\"");
            continue;
        }
        auto key = trimmed(text.substr(0, equals));
        auto value = trimmed(text.substr(equals + 1));
        // Quotes keep spaces at either end of a value.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (section.empty()) {
            settings.fileProblems_.push_back(where + ": \"" + key + "\" comes before any [section]");
            continue;
        }
        if (!isKeyPath(key)) {
            settings.fileProblems_.push_back(where + ": \"" + key +
                                             "\" is not a key such as emailProviders.gmail.clientID");
            continue;
        }
        // Kept in file order with duplicates, so the last line for a key is applied last and wins.
        settings.fileEntries_[section].push_back(Entry{key, value, where});
    }
    // Reaching the end sets only eof and fail; bad means a read error. The entries read until then
    // are kept.
    if (stream.bad()) settings.fileProblems_.push_back(file.string() + " cannot be read to its end");
    return settings;
}

nlohmann::json Settings::overlaid(const std::string& list, nlohmann::json root,
                                  std::vector<std::string>* problems) const {
    auto report = [&](const std::string& origin, const std::string& keyPath, const std::string& why) {
        if (problems && !why.empty()) problems->push_back(origin + ": " + list + " " + keyPath + " " + why);
    };
    if (auto entries = fileEntries_.find(list); entries != fileEntries_.end()) {
        for (const auto& entry : entries->second) {
            std::string why;
            apply(root, entry.keyPath, entry.value, why);
            report(entry.origin, entry.keyPath, why);
        }
    }
    if (environment_.empty()) return root;
    const std::string prefix = environmentName(list, "");
    std::vector<std::string> leaves;
    // Gathered after the file's entries went in, so a variable can also replace a value that only
    // the file added. A variable's name cannot be turned back into a path, since normalized loses
    // the case and the dots, so each known path is turned into its name and looked up.
    collectLeaves(root, "", leaves);
    for (const auto& keyPath : leaves) {
        auto variable = environment_.find(environmentName(list, keyPath));
        if (variable == environment_.end()) continue;
        std::string why;
        apply(root, keyPath, variable->second, why);
        report(variable->first, keyPath, why);
    }
    if (problems) {
        // A variable of this list that reached no value is a typing slip the person should hear of.
        std::vector<std::string> names;
        // Uses the paths gathered before the variables were applied, so a variable whose value was
        // refused is not reported a second time as unknown.
        for (const auto& keyPath : leaves) names.push_back(environmentName(list, keyPath));
        for (const auto& [name, value] : environment_) {
            if (!name.starts_with(prefix)) continue;
            if (std::find(names.begin(), names.end(), name) == names.end())
                problems->push_back(name + " names no setting of " + list + "; it is not used");
        }
    }
    return root;
}

std::vector<std::string> Settings::check(const Bundle& bundle) const {
    std::vector<std::string> problems = fileProblems_;
    std::vector<std::string> lists;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(bundle.bundlePath(), error)) {
        if (file.path().extension() == ".plist") lists.push_back(file.path().stem().string());
    }
    // Folder order is unspecified; sorting keeps the problems in the same order from run to run.
    std::sort(lists.begin(), lists.end());
    for (const auto& [list, entries] : fileEntries_) {
        if (std::find(lists.begin(), lists.end(), list) == lists.end())
            problems.push_back(entries.front().origin + ": [" + list +
                               "] names no settings list of the app; its settings are not used");
    }
    for (const auto& list : lists) {
        // The package's own list, not the main bundle's overlaid reading of it.
        auto bytes = bundle.data(list, "plist");
        if (!bytes) continue;
        auto root = readPropertyList(*bytes).value;
        // The resulting root is thrown away, since only the problems count here. A list that does
        // not read as a property list is skipped.
        if (root) overlaid(list, std::move(*root), &problems);
    }
    return problems;
}

std::string Settings::whereToSet(const std::string& list, const std::string& keyPath) {
    auto settings = current();
    auto file = settings ? settings->file() : defaultFile();
    return keyPath + " under [" + list + "] in " + file.string() + ", or the variable " +
           environmentName(list, keyPath);
}

namespace testing {
namespace {
// The settings in force before the live override, or null if none were loaded; guarded by
// currentMutex.
std::shared_ptr<const Settings> overridden;
}
SettingsOverride::SettingsOverride(Settings settings) {
    std::lock_guard lock(currentMutex);
    overridden = currentSlot();
    currentSlot() = std::make_shared<const Settings>(std::move(settings));
}
SettingsOverride::~SettingsOverride() {
    std::lock_guard lock(currentMutex);
    currentSlot() = std::move(overridden);
}
}  // namespace testing

}  // namespace platform
