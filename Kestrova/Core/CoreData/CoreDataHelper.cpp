/*
 * Creates the object store at its first use and keeps the one pointer that the fetches, inserts,
 * clears and saves go through. Callers change objects first and then call saveContext(), which
 * writes only when the store reports pending changes. Failed opens, inserts and saves end as a
 * console line, so a caller gets no sign of them.
 */
#include "Kestrova/Core/CoreData/CoreDataHelper.h"

#include "Platform/Dispatch/DispatchQueue.h"

CoreDataHelper& CoreDataHelper::sharedInstance() {
    // Allocated and never deleted, so references to it stay valid while other statics are
    // destroyed at exit.
    static CoreDataHelper* helper = new CoreDataHelper();
    return *helper;
}

std::shared_ptr<platform::ObjectStore> CoreDataHelper::persistentContainer() {
    if (!persistentContainer_) {
        persistentContainer_ = platform::ObjectStore::create(dataModel);
        if (auto error = persistentContainer_->open()) reportUnresolved(*error);
    }
    return persistentContainer_;
}

void CoreDataHelper::openAhead() {
    if (persistentContainer_) return;
    // The pointer is set before the work is queued, so a persistentContainer() call made meanwhile
    // returns this store and does not create a second one. The block holds its own reference.
    persistentContainer_ = platform::ObjectStore::create(dataModel);
    // The store is thread-safe; a failed open is reported as the first use would, and every later use tries again.
    platform::DispatchQueue::global(platform::DispatchQueue::QoS::utility).async([store = persistentContainer_] {
        if (auto error = store->open()) reportUnresolved(*error);
    });
}

void CoreDataHelper::setPersistentContainer(std::shared_ptr<platform::ObjectStore> container) {
    persistentContainer_ = std::move(container);
}

void CoreDataHelper::saveContext() {
    auto container = persistentContainer();
    if (!container->hasChanges()) return;
    if (auto error = container->save()) reportUnresolved(*error);
}

void CoreDataHelper::applicationDocumentsDirectory() {
    platform::consoleLine(platform::ObjectStore::defaultFolder().string());
}

void CoreDataHelper::reportUnresolved(const platform::Error& error) {
    platform::consoleLine("Unresolved error " + error.localizedDescription + ", " + error.userInfo.dump());
}

namespace testing {
void setCoreDataContainer(std::shared_ptr<platform::ObjectStore> container) {
    CoreDataHelper::sharedInstance().setPersistentContainer(std::move(container));
}
}  // namespace testing
