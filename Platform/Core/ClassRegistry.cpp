/*
 * Keeps the registered classes in one process-wide list and answers questions about it by linear
 * search. Registration looks a name up before appending, so a name has at most one entry and the
 * first match is the only one. List order is registration order, and both listing methods pass it
 * on to their callers.
 */
#include "Platform/Core/ClassRegistry.h"

#include <algorithm>

namespace ui {

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const std::string& name, std::vector<std::string> interfaces,
                                  std::map<std::string, Operation> operations) {
    // Overwriting in place keeps the order stable: registering A, B and then A again still lists
    // A, B.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.name == name; });
    if (it != entries_.end()) {
        it->interfaces = std::move(interfaces);
        it->operations = std::move(operations);
        return;
    }
    entries_.push_back({name, std::move(interfaces), std::move(operations)});
}

std::vector<std::string> ClassRegistry::allClasses() const {
    std::vector<std::string> names;
    for (auto& e : entries_) names.push_back(e.name);
    return names;
}

bool ClassRegistry::declares(const std::string& className, const std::string& interface) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.name == className; });
    // The end test must come first, since an unknown class has no entry to dereference.
    return it != entries_.end() &&
           std::find(it->interfaces.begin(), it->interfaces.end(), interface) != it->interfaces.end();
}

std::vector<std::string> ClassRegistry::classesDeclaring(const std::string& interface) const {
    std::vector<std::string> names;
    for (auto& e : entries_)
        if (std::find(e.interfaces.begin(), e.interfaces.end(), interface) != e.interfaces.end())
            names.push_back(e.name);
    return names;
}

std::optional<nlohmann::json> ClassRegistry::send(const std::string& className, const std::string& operation,
                                                  const nlohmann::json& argument) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.name == className; });
    if (it == entries_.end()) return std::nullopt;
    auto op = it->operations.find(operation);
    // A name registered with an empty function counts as unknown, because calling an empty
    // std::function throws. An operation that itself answers JSON null still gives a filled
    // optional, so callers can tell the two apart.
    if (op == it->operations.end() || !op->second) return std::nullopt;
    return op->second(argument);
}

void ClassRegistry::reset() { entries_.clear(); }

}  // namespace ui
