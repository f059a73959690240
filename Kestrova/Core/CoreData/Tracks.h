#pragma once
// The local object store's one entity, "Tracks": one object holds the data service's whole learning-center
// reply, kept exactly as delivered.

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"

struct KESTROVA_APP_CORE_API Tracks {
    static constexpr const char* entityName = "Tracks";

    std::optional<nlohmann::json> tracks;

    // Stores the reply as a new object and saves.
    static void saveTracksInCoreData(const nlohmann::json& tracksJson);

    // The object's stored form and back.
    nlohmann::json storedObject() const;
    static Tracks fromStoredObject(const nlohmann::json& object);
};
