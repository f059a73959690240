/*
 * Lets code written against the BreachActivityStorage interface reach the static functions of
 * UserDefaultsHelper, each override forwarding to the one of the same name. The object has no
 * state of its own, so the per-user key is worked out afresh at each call.
 */
#include "Kestrova/Core/UserDefaultsBreachActivityStorage.h"

#include "Kestrova/Core/UserDefaultsHelper.h"

UserDefaultsBreachActivityStorage& UserDefaultsBreachActivityStorage::shared() {
    static UserDefaultsBreachActivityStorage storage;
    return storage;
}

std::optional<nlohmann::json> UserDefaultsBreachActivityStorage::retrieveSavedActivityBreaches() const {
    return UserDefaultsHelper::retrieveSavedActivityBreaches();
}

void UserDefaultsBreachActivityStorage::saveActivityBreachDictionary(const nlohmann::json& dictionary) {
    UserDefaultsHelper::saveActivityBreachDictionary(dictionary);
}

std::optional<nlohmann::json> UserDefaultsBreachActivityStorage::retrieveSavedBreaches() const {
    return UserDefaultsHelper::retrieveSavedBreaches();
}

void UserDefaultsBreachActivityStorage::saveBreachDictionary(const nlohmann::json& dictionary) {
    UserDefaultsHelper::saveBreachDictionary(dictionary);
}
