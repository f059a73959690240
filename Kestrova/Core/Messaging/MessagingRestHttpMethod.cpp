/*
 * Maps request methods to their wire text and back; reading compares with toString's own result,
 * so both directions agree and case matters: "GET" is read, "get" gives nothing.
 */
#include "Kestrova/Core/Messaging/MessagingRestHttpMethod.h"

std::string toString(MessagingRestHttpMethod method) {
    switch (method) {
    case MessagingRestHttpMethod::post: return "POST";
    case MessagingRestHttpMethod::get: return "GET";
    case MessagingRestHttpMethod::patch: return "PATCH";
    }
    return "POST";
}

template <>
std::optional<MessagingRestHttpMethod> fromString<MessagingRestHttpMethod>(std::string_view text) {
    for (auto method : {MessagingRestHttpMethod::post, MessagingRestHttpMethod::get, MessagingRestHttpMethod::patch}) {
        if (text == toString(method)) return method;
    }
    return std::nullopt;
}
