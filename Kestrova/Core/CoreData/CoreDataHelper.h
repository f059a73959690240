#pragma once
// The local object store "DataModel": one container, opened at its first use (or ahead of it) and held for the
// process, with fetch, sorted fetch, clear and save over it. Entities are record types with an `entityName` and a stored
// form (see Tracks). Failures are printed, never thrown. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Platform/Core/Console.h"
#include "Platform/Persistence/ObjectStore.h"

class KESTROVA_APP_CORE_API CoreDataHelper final {
public:
    static CoreDataHelper& sharedInstance();

    CoreDataHelper(const CoreDataHelper&) = delete;
    CoreDataHelper& operator=(const CoreDataHelper&) = delete;

    // Every stored object of the entity, unfiltered and unsorted; nothing when the fetch fails.
    template <typename Entity>
    std::optional<std::vector<Entity>> fetchEntityFromCoreData();
    // Opens the store and runs a fetch sorted by `sortDescriptorKey`, descending; its result is not kept.
    template <typename Entity>
    void attemptFetch(const std::string& sortDescriptorKey);
    // Deletes every object of the entity, then saves; nothing is deleted when the fetch fails.
    template <typename Entity>
    void clearEntityFromCoreData();
    template <typename Entity>
    void insert(const Entity& object);

    // The container; the first read opens the store.
    std::shared_ptr<platform::ObjectStore> persistentContainer();
    // Makes the container and opens the store on a background queue, so that the first fetch (in the turn that
    // shows the learning center) finds the database file open and its schema read; the store takes a fetch
    // that comes sooner once it is open. Nothing when the container is made already.
    void openAhead();
    void setPersistentContainer(std::shared_ptr<platform::ObjectStore> container);
    // Saves pending changes, if there are any.
    void saveContext();
    // Prints the folder the store lives in.
    void applicationDocumentsDirectory();

private:
    CoreDataHelper() = default;
    static void reportUnresolved(const platform::Error& error);

    const std::string dataModel = "DataModel";
    std::shared_ptr<platform::ObjectStore> persistentContainer_;
};

template <typename Entity>
std::optional<std::vector<Entity>> CoreDataHelper::fetchEntityFromCoreData() {
    auto fetched = persistentContainer()->fetchAll(Entity::entityName);
    if (fetched.error) {
        platform::consoleLine("Error fetching data from CoreData");
        return std::nullopt;
    }
    std::vector<Entity> objects;
    for (const auto& object : fetched.objects) objects.push_back(Entity::fromStoredObject(object));
    return objects;
}

template <typename Entity>
void CoreDataHelper::attemptFetch(const std::string& sortDescriptorKey) {
    auto fetched = persistentContainer()->fetchSorted(Entity::entityName, sortDescriptorKey,
                                                      platform::ObjectStore::Order::descending);
    if (fetched.error) platform::consoleLine(fetched.error->localizedDescription);
}

template <typename Entity>
void CoreDataHelper::clearEntityFromCoreData() {
    auto container = persistentContainer();
    if (auto fetched = container->fetchAll(Entity::entityName); fetched.error) {
        platform::consoleLine("Error deleting tracks data: " + fetched.error->localizedDescription);
        return;
    }
    if (auto error = container->deleteAll(Entity::entityName)) {
        platform::consoleLine("Error deleting tracks data: " + error->localizedDescription);
        return;
    }
    saveContext();
}

template <typename Entity>
void CoreDataHelper::insert(const Entity& object) {
    if (auto error = persistentContainer()->insert(Entity::entityName, object.storedObject())) reportUnresolved(*error);
}

namespace testing {
// Makes the shared helper use `container` (a store in a temporary folder); nullptr lets the next use open the
// app's own store.
KESTROVA_APP_CORE_API void setCoreDataContainer(std::shared_ptr<platform::ObjectStore> container);
}  // namespace testing
