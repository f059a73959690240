/*
 * Turns a link into calls on registered classes. Both forms of invoke end in
 * findCorrespondingRouter, which sends each class name the question and then, on a yes, the data,
 * both through the class registry. The list of classes is complete before the first question goes
 * out, and no result returns to the caller.
 */
#include "Kestrova/Core/PageInvoker.h"

#include "Kestrova/Core/ProtocolLocator.h"
#include "Platform/Core/ClassRegistry.h"

std::shared_ptr<PageInvoker> PageInvoker::create(std::string url, std::optional<nlohmann::json> data, std::string prtcl,
                                                 std::optional<std::string> username) {
    return std::make_shared<PageInvoker>(std::move(url), std::move(data), std::move(prtcl), std::move(username));
}

PageInvoker::PageInvoker(std::string url, std::optional<nlohmann::json> data, std::string prtcl,
                         std::optional<std::string> username)
    : url(std::move(url)), data(std::move(data)), prtcl(std::move(prtcl)), userName(std::move(username)) {}

void PageInvoker::invoke() const { invoke(url, data, prtcl); }

void PageInvoker::invoke(const std::string& url, const std::optional<nlohmann::json>& data, const std::string& prtcl) {
    findCorrespondingRouter(url, data, getClassesConformToProtocol(prtcl));
}

void PageInvoker::findCorrespondingRouter(const std::string& url, const std::optional<nlohmann::json>& data,
                                          const std::vector<std::string>& classes) {
    const auto& registry = ui::ClassRegistry::shared();
    for (const auto& name : classes) {
        auto matches = registry.send(name, PAGE_INVOKER_IS_MATCHING_URL, url);
        // Only a JSON true counts as a match: no answer, or one of another type such as the number
        // 1, passes the class over.
        if (!matches || !matches->is_boolean() || !matches->get<bool>()) continue;
        // Absent data travels as JSON null, which handlers made by registerPageInvokerClass turn
        // back into nullopt.
        registry.send(name, PAGE_INVOKER_DID_MATCH_URL_WITH_DATA, data ? *data : nlohmann::json(nullptr));
    }
}

std::vector<std::string> PageInvoker::getClassesConformToProtocol(const std::string& prtcl) {
    return ProtocolLocator::getClasssesConformingToProtocol(prtcl);
}
