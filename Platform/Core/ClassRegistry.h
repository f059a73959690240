#pragma once
// The program's classes that declare interfaces, and their class-level
// operations, for code that finds its receivers at run time (link dispatch
// asks every class declaring an interface). Classes register once, at
// start-up, in a fixed order; operations take and give JSON values.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Export.h"

namespace ui {

class PLATFORM_CORE_API ClassRegistry final {
public:
    using Operation = std::function<nlohmann::json(const nlohmann::json& argument)>;

    static ClassRegistry& shared();

    // Registering a name again replaces its interfaces and operations, keeping its place.
    void registerClass(const std::string& name, std::vector<std::string> interfaces,
                       std::map<std::string, Operation> operations);
    // Every registered class, in registration order.
    std::vector<std::string> allClasses() const;
    bool declares(const std::string& className, const std::string& interface) const;
    std::vector<std::string> classesDeclaring(const std::string& interface) const;
    // Sends a class-level operation; nullopt when the class or the operation is unknown.
    std::optional<nlohmann::json> send(const std::string& className, const std::string& operation,
                                       const nlohmann::json& argument = nullptr) const;
    void reset();

private:
    struct Entry {
        std::string name;
        std::vector<std::string> interfaces;
        std::map<std::string, Operation> operations;
    };
    std::vector<Entry> entries_;
};

}  // namespace ui
