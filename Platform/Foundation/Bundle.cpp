/*
 * Reads resources out of one folder and turns them into bytes, JSON values or localized text. A
 * lookup goes from path, which refuses names that could leave the folder, through data to the
 * property-list reader or the strings parser. Copies of a bundle share one Contents, whose
 * information dictionary and string table are each filled under a once flag on first use and not
 * written afterwards. Other resources are read from disk again on each call.
 */
#include "Platform/Foundation/Bundle.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "Platform/Core/Console.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/Text/Text.h"

namespace platform {
namespace {

// Makes one pass over the text with position_ as the cursor and line_ counted along with it. The
// entry functions stop at their first problem and leave its wording in problem_, which parse
// reports with the line number.
class StringsParser {
public:
    explicit StringsParser(std::string_view text) : text_(text) {
        if (text_.starts_with("\xEF\xBB\xBF")) position_ = 3;
    }

    StringsTable parse() {
        StringsTable table;
        while (true) {
            if (!skipSpaceAndComments(table)) break;
            if (position_ >= text_.size()) break;
            std::size_t entryStart = position_;
            int entryLine = line_;
            auto entry = parseEntry();
            if (!entry) {
                table.problems.push_back("line " + std::to_string(entryLine) + ": " + problem_);
                resumeAfterLine(entryStart);
                line_ = entryLine + 1;
                continue;
            }
            if (table.entries.contains(entry->first)) {
                table.problems.push_back("line " + std::to_string(entryLine) + ": the key \"" + entry->first +
                                         "\" appears again; this later entry wins");
            }
            table.entries[entry->first] = std::move(entry->second);
        }
        return table;
    }

private:
    bool atEnd() const { return position_ >= text_.size(); }
    char current() const { return text_[position_]; }

    // Must not be called at the end of the text. Newlines are passed through here, also inside
    // comments and quoted values, so that line_ stays right.
    void advance() {
        if (text_[position_] == '\n') ++line_;
        ++position_;
    }

    // Skips white space and comments; false when an unterminated block comment runs to the end.
    bool skipSpaceAndComments(StringsTable& table) {
        while (!atEnd()) {
            char c = current();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                advance();
            } else if (text_.substr(position_).starts_with("//")) {
                while (!atEnd() && current() != '\n') advance();
            } else if (text_.substr(position_).starts_with("/*")) {
                int startLine = line_;
                std::size_t end = text_.find("*/", position_ + 2);
                if (end == std::string_view::npos) {
                    table.problems.push_back("line " + std::to_string(startLine) + ": the comment is never closed");
                    position_ = text_.size();
                    return false;
                }
                while (position_ < end + 2) advance();
            } else {
                return true;
            }
        }
        return true;
    }

    // The problem list is thrown away: a comment left open inside an entry moves the cursor to the
    // end, so the entry's own next check fails and is reported instead.
    void skipSpaceAndCommentsInEntry() {
        StringsTable ignored;
        skipSpaceAndComments(ignored);
    }

    bool fail(const std::string& what) {
        problem_ = what;
        return false;
    }

    std::optional<std::pair<std::string, std::string>> parseEntry() {
        std::string key;
        std::string value;
        if (!parseQuoted(key, "key")) return std::nullopt;
        skipSpaceAndCommentsInEntry();
        if (atEnd() || current() != '=') {
            fail("expected \"=\" after the key");
            return std::nullopt;
        }
        advance();
        skipSpaceAndCommentsInEntry();
        if (!parseQuoted(value, "value")) return std::nullopt;
        skipSpaceAndCommentsInEntry();
        if (atEnd() || current() != ';') {
            fail("expected \";\" after the value");
            return std::nullopt;
        }
        advance();
        return std::make_pair(std::move(key), std::move(value));
    }

    bool parseQuoted(std::string& out, const char* what) {
        if (atEnd() || current() != '"') return fail(std::string("expected a quoted ") + what);
        advance();
        while (!atEnd()) {
            char c = current();
            if (c == '"') {
                advance();
                return true;
            }
            if (c != '\\') {
                out += c;
                advance();
                continue;
            }
            advance();
            if (atEnd()) break;
            char escaped = current();
            // Stepping past the escape letter now leaves the cursor on the first digit for
            // parseUnicodeEscape.
            advance();
            switch (escaped) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\'': out += '\''; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'U':
            case 'u':
                if (!parseUnicodeEscape(out)) return false;
                break;
            default: return fail(std::string("unknown escape \"\\") + escaped + "\"");
            }
        }
        return fail(std::string("the quoted ") + what + " is never closed");
    }

    // Reads four hexadecimal digits as one 16-bit unit, so 00e9 gives 0xE9. The cursor moves only
    // when all four are valid.
    std::optional<std::uint32_t> hexUnit() {
        if (position_ + 4 > text_.size()) return std::nullopt;
        std::uint32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[position_ + static_cast<std::size_t>(i)];
            unit <<= 4;
            if (c >= '0' && c <= '9') unit |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') unit |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') unit |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return std::nullopt;
        }
        position_ += 4;
        return unit;
    }

    bool parseUnicodeEscape(std::string& out) {
        auto unit = hexUnit();
        if (!unit) return fail("a \\U escape needs four hexadecimal digits");
        std::uint32_t codePoint = *unit;
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) return fail("a \\U escape holds a lone low surrogate");
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            std::optional<std::uint32_t> low;
            if (text_.substr(position_).starts_with("\\U") || text_.substr(position_).starts_with("\\u")) {
                position_ += 2;
                low = hexUnit();
            }
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return fail("a \\U escape holds a lone high surrogate");
            // Each surrogate carries ten bits of the code point above 0x10000. For D83D and DE00
            // that is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
        }
        text::appendUTF8(out, codePoint);
        return true;
    }

    void resumeAfterLine(std::size_t from) {
        std::size_t end = text_.find('\n', from);
        position_ = end == std::string_view::npos ? text_.size() : end + 1;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    int line_ = 1;
    std::string problem_;
};

// The test is on the text, not on the resolved path, so a harmless name such as "a..b" is refused
// too. A NUL would cut the path short when it reaches the system.
bool isAllowedName(const std::string& text) {
    return text.find('/') == std::string::npos && text.find("..") == std::string::npos &&
           text.find('\0') == std::string::npos;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file) {
    std::error_code error;
    // Bundle::path also finds folders; they are turned away here, since opening one as a stream
    // can succeed on Linux.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return std::nullopt;
    return bytes;
}

// Beside the executable in a build tree; in an installed prefix the executable sits in lib/kestrova and its
// resources in share/kestrova (cmake/Install.cmake).
std::filesystem::path mainBundleFolder() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error) / "Resources";
    // The folder beside the executable wins when both exist, and is also the answer when neither
    // does. Three parent steps lead from the executable past its own folder and lib to the prefix:
    // /usr/lib/x/app gives /usr.
    auto beside = executable.parent_path() / "Resources";
    auto installed = executable.parent_path().parent_path().parent_path() / "share" / "kestrova" / "Resources";
    if (!std::filesystem::is_directory(beside, error) && std::filesystem::is_directory(installed, error))
        return installed.lexically_normal();
    return beside;
}

}  // namespace

StringsTable parseStringsTable(std::string_view text) { return StringsParser(text).parse(); }

// The state that copies of a bundle share. Each once flag guards the member after it; info starts
// as an empty object, so a failed read still leaves a dictionary to hand out.
struct Bundle::Contents {
    std::filesystem::path folder;
    bool isMain = false;
    std::once_flag infoOnce;
    nlohmann::json info = nlohmann::json::object();
    std::once_flag tableOnce;
    std::unordered_map<std::string, std::string> table;
};

Bundle::Bundle(std::filesystem::path folder) : contents_(std::make_shared<Contents>()) {
    contents_->folder = std::move(folder);
}

const Bundle& Bundle::main() {  // NOLINT(bugprone-exception-escape): see the header
    static const Bundle bundle = [] {
        Bundle made(mainBundleFolder());
        // Set before the bundle is handed out, so propertyList sees the mark from the first call.
        made.contents_->isMain = true;
        return made;
    }();
    return bundle;
}

std::optional<Bundle> Bundle::atPath(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    // An absolute path keeps the bundle valid when the working directory changes later. If it
    // cannot be formed, the folder is kept as given.
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return Bundle(error ? folder : absolute);
}

const std::filesystem::path& Bundle::bundlePath() const { return contents_->folder; }

std::optional<std::filesystem::path> Bundle::path(const std::string& name, const std::string& type) const {
    // An empty name is refused because with an empty type it would stand for the bundle folder
    // itself.
    if (name.empty() || !isAllowedName(name) || !isAllowedName(type)) return std::nullopt;
    std::filesystem::path candidate = contents_->folder / (type.empty() ? name : name + "." + type);
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) return std::nullopt;
    return candidate;
}

std::optional<std::vector<std::uint8_t>> Bundle::data(const std::string& name, const std::string& type) const {
    auto file = path(name, type);
    if (!file) return std::nullopt;
    return readFile(*file);
}

std::optional<nlohmann::json> Bundle::propertyList(const std::string& name) const {
    auto bytes = data(name, "plist");
    if (!bytes) return std::nullopt;
    auto root = readPropertyList(*bytes).value;
    // The user's settings (Settings.h) reach the app's own package only; a bundle opened at a path reads as it
    // stands.
    if (root && contents_->isMain) {
        // The overlay needs a list that was read: when the file is missing or unreadable, the
        // settings are not asked.
        if (auto settings = Settings::current()) return settings->overlaid(name, std::move(*root));
    }
    return root;
}

const nlohmann::json& Bundle::infoDictionary() const {
    std::call_once(contents_->infoOnce, [this] {
        // Goes through data rather than propertyList, so the user's settings are not laid over
        // this dictionary. A missing file also counts as the one read and is not looked for again.
        auto bytes = data("Info", "plist");
        if (!bytes) return;
        auto reading = readPropertyList(*bytes);
        if (reading.value && reading.value->is_object()) {
            contents_->info = std::move(*reading.value);
        } else {
            consoleLine("Info.plist: " + (reading.error ? reading.error->localizedDescription
                                                        : std::string("the root is not a dictionary")));
        }
    });
    return contents_->info;
}

std::string Bundle::localizedString(const std::string& key, const std::string& comment) const {
    std::call_once(contents_->tableOnce, [this] {
        auto bytes = data("Localizable", "strings");
        if (!bytes) return;
        StringsTable table =
            parseStringsTable(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        for (const auto& problem : table.problems) consoleLine("Localizable.strings " + problem);
        contents_->table = std::move(table.entries);
    });
    auto entry = contents_->table.find(key);
    // An entry whose text is empty comes back empty; only an absent entry falls back to the key.
    return entry == contents_->table.end() ? key : entry->second;
}

}  // namespace platform
