/*
 * Keeps preferences in memory as one JSON object and saves them to a file from a background
 * thread. The constructor loads the file; after that the getters copy values out, and the setters
 * all pass through store, which changes values_ under mutex_ and raises changes_. writerLoop waits
 * on changed_, copies the values, writes them with the lock released and sets saved_ to the count
 * it covered. synchronize waits for saved_ to catch up, and the destructor lets the writer finish
 * what is pending before it joins the thread.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "Platform/Core/Console.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const char* const fileName = "UserDefaults.json";

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::current_path();
}

const char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with "=" for digits that
// hold no input. The single byte 1 gives the chunk 0x010000, digits 0 and 16, and so "AQ==".
std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t chunk = (std::uint32_t(bytes[i]) << 16) |
                                    (i + 1 < bytes.size() ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                    (i + 2 < bytes.size() ? std::uint32_t(bytes[i + 2]) : 0);
        text += base64Alphabet[(chunk >> 18) & 63];
        text += base64Alphabet[(chunk >> 12) & 63];
        text += i + 1 < bytes.size() ? base64Alphabet[(chunk >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? base64Alphabet[chunk & 63] : '=';
    }
    return text;
}

// Strict reading: whole groups of four, no blanks, and "=" only as the last one or two characters
// of the text. "AQ==" gives digits 0, 16, 0, 0 and two paddings, so only the top byte, 1, is kept.
// Empty text gives no bytes, not an error.
std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t chunk = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            int digit = -1;
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
                digit = 0;
            } else if (padding == 0) {
                // strchr also finds the closing NUL of the alphabet, so a NUL character in the
                // text has to be refused separately. Once a "=" was seen this branch is closed,
                // which refuses "AA=A".
                if (const char* at = std::strchr(base64Alphabet, c); at && c != '\0') digit = int(at - base64Alphabet);
            }
            if (digit < 0) return std::nullopt;
            chunk = (chunk << 6) | std::uint32_t(digit);
        }
        bytes.push_back(std::uint8_t(chunk >> 16));
        if (padding < 2) bytes.push_back(std::uint8_t(chunk >> 8));
        if (padding < 1) bytes.push_back(std::uint8_t(chunk));
    }
    return bytes;
}

// The file form of one value: {"kind": …, "value": …}. Data travels as
// base64 text and non-finite doubles as text, because plain JSON has neither.
json encode(const json& value) {
    switch (value.type()) {
    case json::value_t::boolean: return {{"kind", "bool"}, {"value", value}};
    case json::value_t::number_integer: return {{"kind", "integer"}, {"value", value}};
    case json::value_t::number_float: {
        const double number = value.get<double>();
        if (std::isnan(number)) return {{"kind", "double"}, {"value", "nan"}};
        if (std::isinf(number)) return {{"kind", "double"}, {"value", number > 0 ? "inf" : "-inf"}};
        return {{"kind", "double"}, {"value", value}};
    }
    case json::value_t::string: return {{"kind", "text"}, {"value", value}};
    case json::value_t::binary: return {{"kind", "data"}, {"value", base64Encode(value.get_binary())}};
    case json::value_t::array: return {{"kind", "array"}, {"value", value}};
    default: return {{"kind", "dictionary"}, {"value", value}};
    }
}

// Gives nothing when the kind is unknown or does not fit the value; load then treats the whole
// file as corrupt.
std::optional<json> decode(const json& stored) {
    if (!stored.is_object() || !stored.contains("kind") || !stored.contains("value") || !stored["kind"].is_string())
        return std::nullopt;
    const std::string kind = stored["kind"].get<std::string>();
    const json& value = stored["value"];
    if (kind == "bool" && value.is_boolean()) return value;
    if (kind == "integer" && value.is_number_integer()) {
        // The parser reads a non-negative integer as unsigned, so a saved 5 arrives here as
        // unsigned. The limit is checked before the conversion to signed, which could not hold a
        // larger number.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
        return json(value.get<std::int64_t>());
    }
    if (kind == "double") {
        if (value.is_number()) return json(value.get<double>());
        if (value == "nan") return json(std::numeric_limits<double>::quiet_NaN());
        if (value == "inf") return json(std::numeric_limits<double>::infinity());
        if (value == "-inf") return json(-std::numeric_limits<double>::infinity());
        return std::nullopt;
    }
    if (kind == "text" && value.is_string()) return value;
    if (kind == "data" && value.is_string()) {
        auto bytes = base64Decode(value.get<std::string>());
        if (!bytes) return std::nullopt;
        return json::binary(std::move(*bytes));
    }
    if (kind == "array" && value.is_array()) return value;
    if (kind == "dictionary" && value.is_object()) return value;
    return std::nullopt;
}

bool writeAll(int fd, const std::string& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        // write may take only part of the data, so the loop goes on from where it stopped; a call
        // interrupted by a signal is repeated.
        const ssize_t count = ::write(fd, contents.data() + written, contents.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += std::size_t(count);
    }
    return true;
}

// Replaces `file` with `contents` so that a crash at any moment leaves either
// the old file or the new one whole: the temporary sits in the same folder
// (rename is atomic only within one file system) and is flushed to disk before
// it takes the old file's place. Returns the failure's text, empty on success.
std::string replaceFileAtomically(const fs::path& file, const std::string& contents) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();

    // mkstemp fills in the six X characters in place. load recognises leftovers by this same form,
    // so the two have to change together.
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return "cannot create a temporary file beside it: " + std::string(std::strerror(errno));
    if (!writeAll(fd, contents) || ::fsync(fd) != 0) {
        // Saved before close and unlink, which may change errno.
        const std::string failure = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return "cannot write the temporary file: " + failure;
    }
    // close can be the call that reports a failed write, so its result decides whether the old
    // file may be replaced.
    if (::close(fd) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string failure = std::strerror(errno);
        ::unlink(temporary.c_str());
        return "cannot replace the file: " + failure;
    }
    // The rename itself lives in the folder: flush it too, or a power loss
    // could bring back the old file.
    if (const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

std::mutex standardMutex;
std::shared_ptr<UserDefaults> standardStore;
std::shared_ptr<UserDefaults> standardOverride;

}  // namespace

// An override set before the first call keeps the real file from even being loaded. The reference
// is good only as long as the store is held, so do not keep it across a change of override.
UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(standardMutex);
    if (standardOverride) return *standardOverride;
    if (!standardStore) standardStore = create(defaultFolder() / fileName);
    return *standardStore;
}

// An empty XDG_CONFIG_HOME is not absolute either and falls through to the home folder. The folder
// need not exist; the first write creates it.
fs::path UserDefaults::defaultFolder() {
    // A relative XDG folder is invalid by the XDG rules and is ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && fs::path(config).is_absolute())
        return fs::path(config) / "Kestrova";
    return homeFolder() / ".config" / "Kestrova";
}

std::shared_ptr<UserDefaults> UserDefaults::create(fs::path file) {
    return std::make_shared<UserDefaults>(std::move(file));
}

// Loads before the object can be shared or a writer exists, so load touches values_ without the
// lock.
UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) { load(); }

// Either the whole file is taken or none of it: entries are decoded into a local object, which is
// moved to values_ only if no problem came up.
void UserDefaults::load() {
    std::error_code error;
    // Temporary files of a write that never finished (the process was killed): never read, only in the way.
    const std::string stem = file_.filename().string() + ".";
    for (fs::directory_iterator it(file_.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Six characters after the dot match what mkstemp filled in. "UserDefaults.json.corrupt"
        // has seven there and stays.
        if (name.size() == stem.size() + 6 && name.starts_with(stem)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
    // A missing folder leaves an error from the loop above, which must not be taken for one from
    // the calls below.
    error.clear();
    if (!fs::exists(file_, error)) return;

    std::string problem;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) problem = "it cannot be read";

    json stored;
    if (problem.empty()) {
        stored = json::parse(text.str(), nullptr, false);
        if (stored.is_discarded() || !stored.is_object()) problem = "it is not a JSON object";
    }
    json values = json::object();
    if (problem.empty()) {
        for (const auto& [key, entry] : stored.items()) {
            auto value = decode(entry);
            if (!value) {
                problem = "the value of \"" + key + "\" is malformed";
                break;
            }
            values[key] = std::move(*value);
        }
    }
    if (problem.empty()) {
        values_ = std::move(values);
        return;
    }

    // The file stays for inspection; starting empty keeps the app running,
    // and the next write makes a sound file again.
    const fs::path corrupt = file_.string() + ".corrupt";
    // On POSIX a rename replaces its target, so only the latest corrupt file is kept.
    fs::rename(file_, corrupt, error);
    if (error)
        consoleLine("UserDefaults: " + file_.string() + " is corrupt (" + problem + ") and could not be set aside (" +
                    error.message() + "); starting with no settings.");
    else
        consoleLine("UserDefaults: " + file_.string() + " is corrupt (" + problem + "); set aside as " +
                    corrupt.string() + ", starting with no settings.");
}

UserDefaults::~UserDefaults() {
    {
        // The flag is set under the lock so that the writer cannot test it, miss the change and
        // then sleep through the notification.
        std::unique_lock lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The writer saves what is pending before it stops.
    if (writer_.joinable()) writer_.join();
}

// Waits for the changes made up to this call, not for later ones, and returns at once if nothing
// is pending. saved_ also advances after a failed write, so a full disk does not block the caller
// for good; returning says the write was tried, not that it worked.
void UserDefaults::synchronize() {
    std::unique_lock lock(mutex_);
    const auto target = changes_;
    changed_.wait(lock, [&] { return saved_ >= target; });
}

void UserDefaults::writerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return changes_ > saved_ || stopping_; });
        // Stopping alone does not end the loop: it returns only when no change is pending, so the
        // last changes still go to the writer.
        if (changes_ == saved_) return;
        // The count and the copy are taken together under the lock. With changes_ at 5 and saved_
        // at 2, one write covers three changes; a sixth made during it leaves saved_ at 5 and
        // starts another round.
        const auto target = changes_;
        json snapshot = values_;
        lock.unlock();
        write(snapshot);
        lock.lock();
        saved_ = target;
        changed_.notify_all();
    }
}

void UserDefaults::write(const json& values) {
    json stored = json::object();
    for (const auto& [key, value] : values.items()) stored[key] = encode(value);
    // The replace handler puts a substitute for bytes that are not UTF-8; the default one throws,
    // and an exception leaving the writer thread would end the process.
    const auto failure =
        replaceFileAtomically(file_, stored.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
    // The value stays in memory for this run; the next successful write saves it. A disk that stays full or
    // read-only is reported once, not at every change, and again only after a write got through.
    if (failure.empty()) {
        writeFailureReported_ = false;
    } else if (!writeFailureReported_) {
        writeFailureReported_ = true;
        consoleLine("UserDefaults: could not save " + file_.string() + ": " + failure +
                    "; the settings are kept for this run and saved once the disk takes them");
    }
}

void UserDefaults::store(const std::string& key, json value) {
    {
        std::lock_guard lock(mutex_);
        // Null means remove. Removing a key that is not there changes nothing and so causes no
        // write.
        if (value.is_null()) {
            if (values_.erase(key) == 0) return;
        } else {
            values_[key] = std::move(value);
        }
        ++changes_;
        // The writer starts with the first change, so a store that is only read has no thread.
        // Starting it under the lock keeps two setters from both starting one.
        if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    }
    changed_.notify_all();
}

// Returns a copy, so the caller can use it after the lock is released while setters go on changing
// values_.
std::optional<json> UserDefaults::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return *found;
}

// Kinds are not converted: a stored integer 1 reads as false here. The typed getters below
// likewise give 0 or nothing for a value of another kind.
bool UserDefaults::boolForKey(const std::string& key) const {
    const auto stored = value(key);
    return stored && stored->is_boolean() ? stored->get<bool>() : false;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    const auto stored = value(key);
    return stored && stored->is_number_integer() ? stored->get<std::int64_t>() : 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    const auto stored = value(key);
    return stored && stored->is_number_float() ? stored->get<double>() : 0.0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    const auto stored = value(key);
    if (!stored || !stored->is_string()) return std::nullopt;
    return stored->get<std::string>();
}

std::optional<UserDefaults::Data> UserDefaults::dataForKey(const std::string& key) const {
    const auto stored = value(key);
    if (!stored || !stored->is_binary()) return std::nullopt;
    const auto& bytes = stored->get_binary();
    return Data(bytes.begin(), bytes.end());
}

std::optional<json> UserDefaults::arrayForKey(const std::string& key) const {
    auto stored = value(key);
    if (!stored || !stored->is_array()) return std::nullopt;
    return stored;
}

std::optional<json> UserDefaults::dictionaryForKey(const std::string& key) const {
    auto stored = value(key);
    if (!stored || !stored->is_object()) return std::nullopt;
    return stored;
}

std::optional<json> UserDefaults::objectForKey(const std::string& key) const { return value(key); }

void UserDefaults::set(bool value, const std::string& key) { store(key, json(value)); }
void UserDefaults::set(int value, const std::string& key) { store(key, json(std::int64_t(value))); }
void UserDefaults::set(std::int64_t value, const std::string& key) { store(key, json(value)); }
void UserDefaults::set(double value, const std::string& key) { store(key, json(value)); }
// Without this overload a string literal would pick the bool one, since a pointer converts to bool
// by a built-in conversion. A null pointer removes the key.
void UserDefaults::set(const char* value, const std::string& key) {
    store(key, value ? json(std::string(value)) : json());
}
void UserDefaults::set(const std::string& value, const std::string& key) { store(key, json(value)); }
void UserDefaults::set(const Data& value, const std::string& key) { store(key, json::binary(value)); }

void UserDefaults::set(const json& value, const std::string& key) {
    if (value.is_discarded()) return;
    // Integers are one kind whatever their sign; one too large for a signed
    // 64-bit integer can only be kept as a double.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // 9223372036854775807 stays an integer, while 9223372036854775808 becomes a double; many
        // numbers of that size lose their last digits that way.
        store(key, number <= std::uint64_t(INT64_MAX) ? json(std::int64_t(number)) : json(double(number)));
        return;
    }
    store(key, value);
}

void UserDefaults::removeObject(const std::string& key) { store(key, json()); }

namespace testing {
// Passing null ends the override, and standard() goes back to the store in the default folder.
void setStandardUserDefaults(std::shared_ptr<UserDefaults> defaults) {
    std::lock_guard lock(standardMutex);
    standardOverride = std::move(defaults);
}
}  // namespace testing

}  // namespace platform
