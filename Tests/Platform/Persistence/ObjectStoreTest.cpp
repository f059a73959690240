/*
 * Checks an object store that keeps JSON objects under entity names in one database file. Most
 * tests create a store in a temporary folder, change it, then read it back, often through a second
 * store on the same folder, since only that shows what reached the disk. Operations hand back an
 * optional error, so a false result means success and the assertions read inverted. Changes are
 * visible to the store that made them at once, but outlive it only after a save.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Platform/Persistence/ObjectStore.h"
#include "Tests/Support/Files.h"
#include "Tests/Support/TestSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::ObjectStore;
using testsupport::readFile;

namespace {

// Reports a failed fetch without ending the test, then still returns the objects that came with
// it. The error is dereferenced only when the expectation fails, which is exactly when there is
// one.
std::vector<json> objects(ObjectStore& store, const std::string& entity) {
    auto fetched = store.fetchAll(entity);
    EXPECT_FALSE(fetched.error) << fetched.error->localizedDescription;
    return fetched.objects;
}

class ObjectStoreTest : public ::testing::Test {
protected:
    testsupport::TemporaryFolder folder;
    // Built from the folder above, so it must stay declared after it: members are initialized in
    // declaration order. Nothing creates this subfolder here; the store has to do so itself.
    fs::path storeFolder = folder.path() / "Kestrova";
};

}  // namespace

TEST_F(ObjectStoreTest, OpensOnFirstUseAndKeepsSavedObjectsInInsertionOrder) {
    const json reply = {{"tracks", json::array({{{"title", "Wie schützt man sich? 🙂"}}})}, {"hashCode", "x"}};
    {
        auto store = ObjectStore::create("DataModel", storeFolder);
        // Creating a store touches no file; the first insert below is what opens it.
        EXPECT_FALSE(store->isOpen());
        EXPECT_FALSE(fs::exists(store->databaseFile()));
        ASSERT_FALSE(store->insert("Tracks", {{"tracks", reply}}));
        ASSERT_FALSE(store->insert("Tracks", {{"tracks", json::array({1, 2})}}));
        ASSERT_FALSE(store->insert("Tracks", json()));
        ASSERT_FALSE(store->insert("Other", {{"tracks", "elsewhere"}}));
        ASSERT_FALSE(store->save());
        EXPECT_EQ(store->databaseFile(), storeFolder / "DataModel.sqlite");
    }
    // The first store is gone by now, so these objects can only come from the file. The null
    // object must come back as an entry of its own, not be dropped.
    auto store = ObjectStore::create("DataModel", storeFolder);
    EXPECT_EQ(objects(*store, "Tracks"),
              (std::vector<json>{{{"tracks", reply}}, {{"tracks", json::array({1, 2})}}, json()}));
    EXPECT_EQ(objects(*store, "Other"), (std::vector<json>{{{"tracks", "elsewhere"}}}));
    EXPECT_TRUE(objects(*store, "Nothing").empty());
}

// Reading a store that was never written, as the learning center's first visit does, writes nothing to the disk
// (a write would wait for the disk in that turn); the first saved change brings the store's table.
TEST_F(ObjectStoreTest, ReadingAStoreNeverWrittenWritesNothing) {
    auto store = ObjectStore::create("DataModel", storeFolder);
    const auto all = store->fetchAll("Tracks");
    EXPECT_FALSE(all.error);
    EXPECT_TRUE(all.objects.empty());
    const auto sorted = store->fetchSorted("Tracks", "tracks", ObjectStore::Order::descending);
    EXPECT_FALSE(sorted.error);
    EXPECT_TRUE(sorted.objects.empty());
    EXPECT_TRUE(store->isOpen());
    EXPECT_FALSE(store->hasChanges());
    // The file may be missing or exist with no bytes; both count as nothing written. The existence
    // check comes first because asking for the size of a missing file throws.
    EXPECT_EQ(fs::exists(store->databaseFile()) ? fs::file_size(store->databaseFile()) : 0u, 0u);

    // Deleting from an entity that has never held anything, and saving that, must succeed too.
    ASSERT_FALSE(store->deleteAll("Tracks"));
    ASSERT_FALSE(store->save());
    ASSERT_FALSE(store->insert("Tracks", {{"tracks", 1}}));
    ASSERT_FALSE(store->save());
    EXPECT_EQ(objects(*ObjectStore::create("DataModel", storeFolder), "Tracks"), (std::vector<json>{{{"tracks", 1}}}));
}

TEST_F(ObjectStoreTest, ChangesAreSeenAtOnceButLastOnlyOnceSaved) {
    {
        // This store is destroyed with its insert still unsaved, which the reopened store below
        // must not see.
        auto store = ObjectStore::create("DataModel", storeFolder);
        EXPECT_FALSE(store->save()) << "nothing pending is no error";
        store->insert("Tracks", {{"tracks", 1}});
        EXPECT_TRUE(store->hasChanges());
        EXPECT_EQ(objects(*store, "Tracks").size(), 1u);
    }
    auto store = ObjectStore::create("DataModel", storeFolder);
    EXPECT_TRUE(objects(*store, "Tracks").empty()) << "unsaved changes are dropped";

    // The refresh of a stored reply: delete all and save, insert one and save.
    store->insert("Tracks", {{"tracks", "old"}});
    store->insert("Tracks", {{"tracks", "older"}});
    ASSERT_FALSE(store->save());
    ASSERT_FALSE(store->deleteAll("Tracks"));
    ASSERT_FALSE(store->save());
    ASSERT_FALSE(store->insert("Tracks", {{"tracks", "new"}}));
    ASSERT_FALSE(store->save());
    EXPECT_FALSE(store->hasChanges());
    // Reads through a second store while the first is still open, so the result is what was saved
    // and not the first store's own view.
    EXPECT_EQ(objects(*ObjectStore::create("DataModel", storeFolder), "Tracks"),
              (std::vector<json>{{{"tracks", "new"}}}));
}

// Ascending order is objects without the member, then numbers by value, then text. The object with
// only "other" and the array both count as lacking it, so the indexes run 2, 4, 3, 6, 5, 0, 1.
// Descending reverses these groups but not the ties: 3 still precedes 6 and 2 still precedes 4,
// giving 1, 0, 5, 3, 6, 2, 4.
TEST_F(ObjectStoreTest, SortedFetchOrdersByMemberKeepingTiesInInsertionOrder) {
    auto store = ObjectStore::create("DataModel", storeFolder);
    const std::vector<json> inserted = {
        {{"tracks", 2}},
        {{"tracks", "b"}},
        {{"other", 1}},
        {{"tracks", 1}, {"tie", "first"}},
        json::array({1}),
        {{"tracks", 1.5}},
        {{"tracks", 1}, {"tie", "second"}},
    };
    for (const auto& object : inserted) store->insert("Tracks", object);

    const auto ascending = store->fetchSorted("Tracks", "tracks", ObjectStore::Order::ascending);
    ASSERT_FALSE(ascending.error);
    EXPECT_EQ(ascending.objects, (std::vector<json>{inserted[2], inserted[4], inserted[3], inserted[6], inserted[5],
                                                    inserted[0], inserted[1]}));
    const auto descending = store->fetchSorted("Tracks", "tracks", ObjectStore::Order::descending);
    ASSERT_FALSE(descending.error);
    EXPECT_EQ(descending.objects, (std::vector<json>{inserted[1], inserted[0], inserted[5], inserted[3], inserted[6],
                                                     inserted[2], inserted[4]}));
}

TEST_F(ObjectStoreTest, EntityAndMemberNamesAreOnlyNames) {
    auto store = ObjectStore::create("DataModel", storeFolder);
    // Quotes, SQL fragments, an empty name and non-ASCII text must all act as plain keys. The
    // explicit length 7 keeps the name with a zero byte whole; without it the string would end at
    // "Tra".
    const std::string names[] = {"Tracks'; DROP TABLE objects; --", "\"Tracks\"", "Tracks\" OR 1=1 --",
                                 std::string("Tra\0cks", 7),        "",           "🙂 Träcks"};
    for (const auto& name : names) ASSERT_FALSE(store->insert(name, {{"name", name}, {"$.x') --", 1}}));
    ASSERT_FALSE(store->insert("Tracks", {{"name", "Tracks"}}));
    ASSERT_FALSE(store->save());
    for (const auto& name : names) {
        EXPECT_EQ(objects(*store, name), (std::vector<json>{{{"name", name}, {"$.x') --", 1}}}));
        const auto sorted = store->fetchSorted(name, "$.x') --", ObjectStore::Order::descending);
        EXPECT_EQ(sorted.objects.size(), 1u);
    }
    // Were this name pasted into the SQL text, its condition would match every row. As a plain
    // name it matches no entity, so the delete succeeds and removes nothing.
    ASSERT_FALSE(store->deleteAll("Tracks' OR '1'='1"));
    EXPECT_EQ(objects(*store, "Tracks"), (std::vector<json>{{{"name", "Tracks"}}}));
}

TEST_F(ObjectStoreTest, UnreadableDatabaseIsAnErrorValueAndStaysUntouched) {
    // The first content lacks the SQLite header. The second starts with the real 16-byte header
    // string, its zero byte included, followed by 2000 junk bytes, so a check of that string alone
    // would accept it.
    const std::string garbage[] = {
        "this is not a database, just text\n",
        std::string("SQLite format 3\0", 16) + std::string(2000, '\x5a'),
    };
    for (const auto& contents : garbage) {
        fs::create_directories(storeFolder);
        // The unnamed stream closes at the end of this statement, so the contents are on file
        // before the store opens it, and each round replaces the last one's.
        std::ofstream(storeFolder / "DataModel.sqlite", std::ios::binary) << contents;
        auto store = ObjectStore::create("DataModel", storeFolder);

        const auto opened = store->open();
        // Fatal on purpose: the lines below dereference the error.
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->domain, platform::ObjectStoreErrorDomain);
        EXPECT_NE(opened->localizedDescription.find("DataModel"), std::string::npos);
        EXPECT_TRUE(store->fetchAll("Tracks").error);
        EXPECT_TRUE(store->fetchSorted("Tracks", "tracks", ObjectStore::Order::descending).error);
        EXPECT_TRUE(store->insert("Tracks", {{"tracks", 1}}));
        EXPECT_TRUE(store->deleteAll("Tracks"));
        EXPECT_TRUE(store->save());
        EXPECT_FALSE(store->isOpen());
        EXPECT_FALSE(store->hasChanges());
        // A failed open must not repair, recreate or truncate the file, so its bytes are compared
        // in full.
        EXPECT_EQ(readFile(storeFolder / "DataModel.sqlite"), contents);
    }
}

TEST_F(ObjectStoreTest, ContainerNameThatIsNoPlainFileNameIsRefused) {
    for (const std::string name : {"../DataModel", "a/b", "", ".."}) {
        auto store = ObjectStore::create(name, storeFolder);
        EXPECT_TRUE(store->open()) << name;
        EXPECT_TRUE(store->insert("Tracks", json())) << name;
    }
    // "../DataModel" would have resolved to this path, one level above the store folder.
    EXPECT_FALSE(fs::exists(folder.path() / "DataModel.sqlite"));
}

TEST(ObjectStore, DefaultFolderFollowsTheDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, because the pointer from getenv may not survive
    // setenv.
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(ObjectStore::defaultFolder(), fs::path("/somewhere/data/Kestrova"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative data home is ignored in favour of the default under the home folder, which can be
    // checked only when HOME is set.
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(ObjectStore::defaultFolder(), fs::path(home) / ".local" / "share" / "Kestrova");
    }
    // Puts the environment back for later tests in this process, telling an unset variable from an
    // empty one. The checks above are non-fatal, so a failed one still gets here.
    if (saved) ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}
