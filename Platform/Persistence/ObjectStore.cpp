#include "Platform/Persistence/ObjectStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::current_path();
}

// The container's name becomes a file name: it must name a file in the
// folder and nothing else.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }
    bool bind(int index, const std::string& text) {
        return sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

const char* const schema =
    "CREATE TABLE IF NOT EXISTS objects ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " entity TEXT NOT NULL,"
    " value TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS objectsByEntity ON objects (entity, id);";

// Whether the database holds the objects' table; nothing when the file cannot be read as a database.
std::optional<bool> hasObjectsTable(sqlite3* db) {
    Statement select(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'objects'");
    if (!select) return std::nullopt;
    const int step = sqlite3_step(select.get());
    if (step == SQLITE_ROW) return true;
    if (step == SQLITE_DONE) return false;
    return std::nullopt;
}

}  // namespace

fs::path ObjectStore::defaultFolder() {
    // A relative XDG folder is invalid by the XDG rules and is ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / "Kestrova";
    return homeFolder() / ".local" / "share" / "Kestrova";
}

std::shared_ptr<ObjectStore> ObjectStore::create(std::string name, fs::path folder) {
    return std::make_shared<ObjectStore>(std::move(name), std::move(folder));
}

ObjectStore::ObjectStore(std::string name, fs::path folder) : name_(std::move(name)), folder_(std::move(folder)) {}

ObjectStore::~ObjectStore() {
    // Closing with a transaction open rolls it back: unsaved changes go.
    if (db_) sqlite3_close_v2(db_);
}

Error ObjectStore::error(const std::string& what) const {
    const int code = db_ ? sqlite3_errcode(db_) : SQLITE_ERROR;
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "no database";
    return Error{ObjectStoreErrorDomain,
                 code,
                 "The object store \"" + name_ + "\" " + what + ": " + reason,
                 {{"file", databaseFile().string()}}};
}

std::optional<Error> ObjectStore::open() {
    std::lock_guard lock(mutex_);
    return openLocked();
}

bool ObjectStore::isOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

std::optional<Error> ObjectStore::openLocked() {
    if (db_) return std::nullopt;
    if (!isPlainFileName(name_))
        return Error{ObjectStoreErrorDomain, SQLITE_CANTOPEN,
                     "The object store name \"" + name_ + "\" cannot name a file", json::object()};
    std::error_code created;
    fs::create_directories(folder_, created);

    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(databaseFile().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_ = db;
    // SQLite reads the file lazily: a file that is not a database shows only here, when the schema is first read.
    // A new database gets its table with its first change, inside that change's transaction: creating it here
    // would be a commit of its own, and a commit waits for the disk (tens of milliseconds on a busy one) in
    // whatever turn first reads the store.
    bool ready = opened == SQLITE_OK;
    if (ready) {
        const auto table = hasObjectsTable(db_);
        ready = table && (!*table || Statement(db_, "SELECT id, entity, value FROM objects LIMIT 0"));
    }
    if (!ready) {
        auto failure = error("could not be opened");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return failure;
    }
    return std::nullopt;
}

ObjectStore::Fetched ObjectStore::fetchLocked(const std::string& entity) {
    if (auto failure = openLocked()) return {{}, failure};
    const auto table = hasObjectsTable(db_);
    if (!table) return {{}, error("could not fetch")};
    if (!*table) return {};  // nothing was ever saved here
    Statement select(db_, "SELECT value FROM objects WHERE entity = ?1 ORDER BY id");
    if (!select || !select.bind(1, entity)) return {{}, error("could not fetch")};
    Fetched fetched;
    int step;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const int size = sqlite3_column_bytes(select.get(), 0);
        json object =
            json::parse(text ? std::string_view(text, std::size_t(size)) : std::string_view(), nullptr, false);
        if (object.is_discarded())
            return {{},
                    Error{ObjectStoreErrorDomain,
                          SQLITE_CORRUPT,
                          "The object store \"" + name_ + "\" holds an unreadable object of \"" + entity + "\"",
                          {{"file", databaseFile().string()}}}};
        fetched.objects.push_back(std::move(object));
    }
    if (step != SQLITE_DONE) return {{}, error("could not fetch")};
    return fetched;
}

ObjectStore::Fetched ObjectStore::fetchAll(const std::string& entity) {
    std::lock_guard lock(mutex_);
    return fetchLocked(entity);
}

ObjectStore::Fetched ObjectStore::fetchSorted(const std::string& entity, const std::string& member, Order order) {
    std::lock_guard lock(mutex_);
    auto fetched = fetchLocked(entity);
    if (fetched.error) return fetched;
    // Sorting here, not in SQL, keeps the member name out of any statement.
    const auto key = [&member](const json& object) {
        return object.is_object() && object.contains(member) ? object[member] : json();
    };
    std::stable_sort(fetched.objects.begin(), fetched.objects.end(), [&](const json& a, const json& b) {
        return order == Order::ascending ? key(a) < key(b) : key(b) < key(a);
    });
    return fetched;
}

std::optional<Error> ObjectStore::beginChange() {
    if (auto failure = openLocked()) return failure;
    if (!sqlite3_get_autocommit(db_)) return std::nullopt;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return error("could not start a change");
    // The table comes with the first change and lasts only if that change is saved.
    if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        auto failure = error("could not start a change");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    return std::nullopt;
}

std::optional<Error> ObjectStore::insert(const std::string& entity, const json& object) {
    std::lock_guard lock(mutex_);
    if (auto failure = beginChange()) return failure;
    Statement insert(db_, "INSERT INTO objects (entity, value) VALUES (?1, ?2)");
    // Text that is not UTF-8 cannot be archived as JSON; it is kept with
    // replacement characters rather than refused.
    if (!insert || !insert.bind(1, entity) ||
        !insert.bind(2, object.dump(-1, ' ', false, json::error_handler_t::replace)) ||
        sqlite3_step(insert.get()) != SQLITE_DONE)
        return error("could not insert an object");
    return std::nullopt;
}

std::optional<Error> ObjectStore::deleteAll(const std::string& entity) {
    std::lock_guard lock(mutex_);
    if (auto failure = beginChange()) return failure;
    Statement remove(db_, "DELETE FROM objects WHERE entity = ?1");
    if (!remove || !remove.bind(1, entity) || sqlite3_step(remove.get()) != SQLITE_DONE)
        return error("could not delete objects");
    return std::nullopt;
}

bool ObjectStore::hasChanges() const {
    std::lock_guard lock(mutex_);
    return db_ && !sqlite3_get_autocommit(db_);
}

std::optional<Error> ObjectStore::save() {
    std::lock_guard lock(mutex_);
    if (auto failure = openLocked()) return failure;
    if (sqlite3_get_autocommit(db_)) return std::nullopt;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return error("could not save");
    return std::nullopt;
}

}  // namespace platform
