#pragma once
// The dispatcher of the app's links: offers a link and its data to every class that declares
// PageInvokerProtocol; each class says whether the link is its own and, if so, receives the data. A
// PageInvoker object is a link kept with the user it belongs to, run later by whoever holds it (the
// notification manager keeps one while no user is logged in). Not a router: it creates no screen itself.
// Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/PageInvokerProtocol.h"
#include "Platform/Core/Object.h"

class KESTROVA_APP_CORE_API PageInvoker final : public platform::Object {
public:
    static std::shared_ptr<PageInvoker> create(std::string url, std::optional<nlohmann::json> data, std::string prtcl,
                                               std::optional<std::string> username);

    std::string url;
    // A dictionary, or none.
    std::optional<nlohmann::json> data;
    // The interface whose declaring classes are asked.
    std::string prtcl;
    // The user the link belongs to; only the holder of a kept invoker reads it.
    std::optional<std::string> userName;

    // Dispatches this invoker's link and data; the user name plays no part.
    void invoke() const;

    static void invoke(const std::string& url, const std::optional<nlohmann::json>& data = std::nullopt,
                       const std::string& prtcl = PageInvokerProtocol);
    // Asks every class of the list, in order, whether the link is its own; every class that says yes receives
    // the data (a link no class takes is dropped without a word).
    static void findCorrespondingRouter(const std::string& url, const std::optional<nlohmann::json>& data,
                                        const std::vector<std::string>& classes);

    PageInvoker(std::string url, std::optional<nlohmann::json> data, std::string prtcl,
                std::optional<std::string> username);

private:
    static std::vector<std::string> getClassesConformToProtocol(const std::string& prtcl);
};
