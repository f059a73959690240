#pragma once
// Finds includes of the platform's underlying libraries in a source folder:
// above the platform layer only standard C++, nlohmann::json and our own API
// may be included.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The source folder the tests were built from, as the build wrote it beside the test executables.
inline std::filesystem::path sourceFolder() {
    auto beside = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "source-folder.txt";
    std::ifstream in(beside);
    std::string folder;
    std::getline(in, folder);
    return folder;
}

// The path of an #include line, or nothing for other lines.
inline std::optional<std::string> includedPath(const std::string& line) {
    auto at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_of("<\"", at + 7);
    if (at == std::string::npos) return std::nullopt;
    auto end = line.find_first_of(">\"", at + 1);
    if (end == std::string::npos) return std::nullopt;
    return line.substr(at + 1, end - at - 1);
}

inline bool isPlatformLibraryHeader(const std::string& path) {
    static const char* prefixes[] = {"Qt",       "unicode/", "curl/", "libsecret/", "sqlite3.h",
                                     "libqhull", "plist/",   "glib",  "gio/"};
    for (const char* prefix : prefixes) {
        if (path.rfind(prefix, 0) == 0) return true;
    }
    // Qt's own class headers: <QWidget>, <QString> ...
    return path.size() > 1 && path[0] == 'Q' && std::isupper(static_cast<unsigned char>(path[1])) &&
           path.find('.') == std::string::npos;
}

inline std::vector<std::string> forbiddenIncludes(const std::filesystem::path& folder,
                                                  const std::string& allowedQhullFolder = {}) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        auto ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp") continue;
        auto relative = std::filesystem::relative(entry.path(), folder).generic_string();
        bool qhullAllowed = !allowedQhullFolder.empty() && relative.rfind(allowedQhullFolder, 0) == 0;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            auto path = includedPath(line);
            if (!path || !isPlatformLibraryHeader(*path)) continue;
            if (qhullAllowed && path->rfind("libqhull", 0) == 0) continue;
            found.push_back(relative + ":" + std::to_string(number) + ": " + line);
        }
    }
    return found;
}

}  // namespace testsupport
