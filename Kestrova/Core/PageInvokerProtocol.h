#pragma once
// The interface of a screen class that opens itself for one of the app's links. A class takes part by
// declaring it in the class registry (ui::ClassRegistry) with its two class-level operations; the link
// dispatcher asks every class that itself declares it, in registration order. Registration is explicit:
// a class that registers under another interface, or not at all, is never asked.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Core/ClassRegistry.h"

// The interface's name in the class registry.
inline constexpr const char* PageInvokerProtocol = "PageInvokerProtocol";

// The class-level operations' names in the class registry.
inline constexpr const char* PAGE_INVOKER_IS_MATCHING_URL = "isMatchingUrl";
inline constexpr const char* PAGE_INVOKER_DID_MATCH_URL_WITH_DATA = "didMatchUrlWithData";

// Registers `className` as declaring PageInvokerProtocol, answered by the static operations of `T`:
//   static bool isMatchingUrl(const std::string& url);
//   static void didMatchUrlWithData(const std::optional<nlohmann::json>& data);
// Registering the name again replaces its operations and keeps its place in the order.
template <typename T>
void registerPageInvokerClass(const std::string& className) {
    ui::ClassRegistry::shared().registerClass(
        className, {PageInvokerProtocol},
        {{PAGE_INVOKER_IS_MATCHING_URL,
          [](const nlohmann::json& url) -> nlohmann::json {
              return url.is_string() && T::isMatchingUrl(url.get<std::string>());
          }},
         {PAGE_INVOKER_DID_MATCH_URL_WITH_DATA, [](const nlohmann::json& data) -> nlohmann::json {
              T::didMatchUrlWithData(data.is_null() ? std::nullopt : std::optional<nlohmann::json>(data));
              return nullptr;
          }}});
}
