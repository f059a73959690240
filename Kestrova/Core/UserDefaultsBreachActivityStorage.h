#pragma once
// The signed-in user's records of breaches already met, kept in user defaults under that user's keys (the
// activity records survive sign-out, the "breaches" record does not). Without a signed-in user reads give
// nothing and writes are dropped. Main thread only.

#include <optional>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/BreachModels.h"

class KESTROVA_APP_CORE_API UserDefaultsBreachActivityStorage final : public BreachActivityStorage {
public:
    static UserDefaultsBreachActivityStorage& shared();

    std::optional<nlohmann::json> retrieveSavedActivityBreaches() const override;
    void saveActivityBreachDictionary(const nlohmann::json& dictionary) override;
    std::optional<nlohmann::json> retrieveSavedBreaches() const override;
    void saveBreachDictionary(const nlohmann::json& dictionary) override;
};
