/*
 * Reads and writes the update list, keeping a missing list apart from an empty one and naming the
 * failing update in errors.
 */
#include "Kestrova/Core/Messaging/PayloadRequest.h"

#include <string>

Decoded<PayloadRequest> PayloadRequest::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        PayloadRequest request;
        const auto* list = decoding::member(json, "payload");
        if (!list) return request;
        if (!list->is_array()) {
            decoding::fail(DecodingError::Kind::typeMismatch, "payload", "expected a list of updates");
        }
        // Made before the loop, so "payload": [] yields a present, empty list.
        request.payload.emplace();
        for (std::size_t index = 0; index < list->size(); ++index) {
            auto update = AccountModelUpdateRequestModel::decode((*list)[index]);
            if (!update) {
                auto error = update.error();
                // The update's own path is put behind its index: a failure at "id" in the third
                // update becomes "payload[2].id", and one without a path becomes "payload[2]".
                error.codingPath =
                    "payload[" + std::to_string(index) + "]" + (error.codingPath.empty() ? "" : "." + error.codingPath);
                throw decoding::DecodingFailure(error);
            }
            request.payload->push_back(*update);
        }
        return request;
    });
}

void to_json(nlohmann::json& json, const PayloadRequest& request) {
    json = nlohmann::json::object();
    if (request.payload) json["payload"] = *request.payload;
}
