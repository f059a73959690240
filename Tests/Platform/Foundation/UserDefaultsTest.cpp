/*
 * Checks a key-value store that keeps typed values in a JSON file and writes them from a thread of
 * its own. The fixture gives each test a path in a fresh temporary folder. A typical test changes
 * values through one store and then opens a second one on the same path, so what it reads has been
 * through the file. Before the second look, the first store must have been synchronized or
 * destroyed, because a change alone may still be waiting for the writer thread. Console capture
 * shows whether loading or saving reported a problem.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tests/Support/Files.h"
#include "Tests/Support/TestSupport.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::UserDefaults;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// What each reader answers for one key, so a whole row can be compared at once.
struct DefaultsReading {
    // The three plain readers have no way to say "absent": a wrong kind or a missing key answers
    // false, 0 or 0.0. The four optional ones answer nullopt instead.
    bool boolean;
    std::int64_t integer;
    double number;
    std::optional<std::string> text;
    std::optional<UserDefaults::Data> data;
    std::optional<json> array;
    std::optional<json> dictionary;
    // Compares member by member. A NaN in number would make a reading unequal to itself, so NaN is
    // checked apart from these rows.
    bool operator==(const DefaultsReading&) const = default;
};

// Asks every typed reader about the same key, so a value that leaks into a second kind shows up as
// a difference in the row.
DefaultsReading readAll(const UserDefaults& defaults, const std::string& key) {
    return {defaults.boolForKey(key),      defaults.integerForKey(key), defaults.doubleForKey(key),
            defaults.stringForKey(key),    defaults.dataForKey(key),    defaults.arrayForKey(key),
            defaults.dictionaryForKey(key)};
}

// The reading of an absent key. A stored false gives the same reading, so only objectForKey can
// tell the two apart.
const DefaultsReading nothing{false, 0, 0.0, std::nullopt, std::nullopt, std::nullopt, std::nullopt};

// Root ignores folder permissions; while this lives the calling thread gives up
// that override, so a read-only folder refuses it as it refuses a user.
class WithoutPermissionOverride {
public:
    // Clears one bit in the effective set and leaves the permitted set alone, which is what lets
    // the destructor raise the bit again. If either system call fails, active_ stays false and
    // nothing is restored later.
    WithoutPermissionOverride() {
        // Version 3 capability sets are 64 bits wide and are passed as two 32-bit halves, hence
        // the arrays of two.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    // Capabilities belong to a thread, so the object must be destroyed on the thread that built
    // it.
    ~WithoutPermissionOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }

private:
    // Zero-initialised, so its pid is 0, which means the calling thread.
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// Declaration order matters here: file is built from folder and so must come after it. The
// subfolder in the path is not created by the fixture.
class UserDefaultsTest : public ::testing::Test {
protected:
    testsupport::TemporaryFolder folder;
    fs::path file = folder.path() / "Kestrova" / "UserDefaults.json";
};

}  // namespace

// Writes one value of each kind, closes the store, and compares the full row of readers for every
// key after reopening.
TEST_F(UserDefaultsTest, EachKindReadsBackOnlyAsItselfAcrossReopening) {
    // Holds a zero byte and bytes above 0x7f, which text handling would cut short or reject as
    // UTF-8.
    const UserDefaults::Data bytes{0x00, 0xff, 0x10, 0x80, 0x7f};
    const json list = json::array({"a", 1, true, 2.5, json::object({{"x", nullptr}})});
    const json dictionary = {{"brand", {{"breachSeenStatus", false}}}, {"count", 3}};
    {
        auto defaults = UserDefaults::create(file);
        defaults->set(true, "flag");
        defaults->set(1, "one");
        defaults->set(std::numeric_limits<std::int64_t>::min(), "smallest");
        // A whole-numbered double must come back as a double and not as integer 1, so the file has
        // to remember the kind as well as the number.
        defaults->set(1.0, "stamp");
        // A string literal converts to bool more readily than to std::string, so the expected row
        // also proves that the text was not stored as true.
        defaults->set("1", "text");
        defaults->set(std::string("Zoë 🙂 漢字"), "unicode");
        defaults->set(bytes, "bytes");
        defaults->set(list, "list");
        defaults->set(dictionary, "dictionary");
        defaults->set(json(false), "jsonFlag");
    }
    // The first store was destroyed at the end of the block above, so these values can only come
    // from the file.
    auto defaults = UserDefaults::create(file);
    struct Case {
        std::string key;
        DefaultsReading expected;
    };
    const Case cases[] = {
        {"flag", {true, 0, 0.0, {}, {}, {}, {}}},
        {"jsonFlag", nothing},  // false reads as false and as nothing else
        {"one", {false, 1, 0.0, {}, {}, {}, {}}},
        {"smallest", {false, std::numeric_limits<std::int64_t>::min(), 0.0, {}, {}, {}, {}}},
        {"stamp", {false, 0, 1.0, {}, {}, {}, {}}},
        {"text", {false, 0, 0.0, "1", {}, {}, {}}},
        {"unicode", {false, 0, 0.0, "Zoë 🙂 漢字", {}, {}, {}}},
        {"bytes", {false, 0, 0.0, {}, bytes, {}, {}}},
        {"list", {false, 0, 0.0, {}, {}, list, {}}},
        {"dictionary", {false, 0, 0.0, {}, {}, {}, dictionary}},
        {"missing", nothing},
    };
    for (const auto& c : cases) EXPECT_EQ(readAll(*defaults, c.key), c.expected) << c.key;
    // The row for "jsonFlag" equals the row for a missing key. This is the check that the false
    // was really stored.
    EXPECT_TRUE(defaults->objectForKey("jsonFlag")->is_boolean());
    EXPECT_FALSE(defaults->objectForKey("missing"));
}

// JSON has no literal for NaN or infinity and no byte type, so these values need a form of their
// own in the file.
TEST_F(UserDefaultsTest, ValuesPlainJsonLacksSurviveTheFile) {
    // Lengths zero to four include the empty value and every remainder on division by three.
    const std::vector<UserDefaults::Data> data = {{}, {0xfb}, {0xfb, 0xff}, {0x00, 0x01, 0x02}, {1, 2, 3, 4}};
    {
        auto defaults = UserDefaults::create(file);
        defaults->set(std::numeric_limits<double>::quiet_NaN(), "nan");
        defaults->set(-std::numeric_limits<double>::infinity(), "negative");
        for (std::size_t i = 0; i < data.size(); ++i) defaults->set(data[i], "data" + std::to_string(i));
    }
    // Capture starts before the file is opened, so a complaint made while loading would be caught.
    platform::testing::ConsoleCapture console;
    auto defaults = UserDefaults::create(file);
    // NaN compares unequal to everything, itself included, so equality cannot be used here.
    EXPECT_TRUE(std::isnan(defaults->doubleForKey("nan")));
    EXPECT_EQ(defaults->doubleForKey("negative"), -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(defaults->dataForKey("data" + std::to_string(i)), data[i]);
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(UserDefaultsTest, RemovingAndNullRemoveTheKeyFromTheFile) {
    auto defaults = UserDefaults::create(file);
    defaults->set("a", "first");
    defaults->set("b", "second");
    defaults->removeObject("first");
    // A default-constructed json is null, and storing null counts as removal. Removing a key that
    // was never stored, as below, changes nothing.
    defaults->set(json(), "second");
    defaults->removeObject("never stored");
    // The store is still alive while the file is read below, so its pending changes have to be
    // written first.
    defaults->synchronize();
    EXPECT_EQ(UserDefaults::create(file)->objectForKey("first"), std::nullopt);
    EXPECT_EQ(UserDefaults::create(file)->objectForKey("second"), std::nullopt);
    // With the last key gone the file holds an empty object; it is not deleted.
    EXPECT_EQ(json::parse(readFile(file)), json::object());
}

TEST_F(UserDefaultsTest, FailedWriteLeavesTheOldFileWholeAndKeepsTheValueForTheRun) {
    // The temporary store is destroyed at the end of this statement, so the file is complete when
    // the next line reads it.
    UserDefaults::create(file)->set(true, "HasLaunchedOnce");
    const std::string before = readFile(file);
    // Its writer thread starts with its first change, below, and so takes on the reduced rights there.
    auto defaults = UserDefaults::create(file);

    platform::testing::ConsoleCapture console;
    ::chmod(file.parent_path().c_str(), 0500);
    {
        WithoutPermissionOverride readOnly;
        // Tries a real write, since clearing the capability does not prove that the folder
        // refuses. If the probe succeeds, it is removed and the folder mode is put back before
        // skipping.
        if (std::ofstream(file.parent_path() / "probe")) {
            fs::remove(file.parent_path() / "probe");
            ::chmod(file.parent_path().c_str(), 0700);
            GTEST_SKIP() << "this process can write into a read-only folder, so a failing write cannot be made";
        }
        defaults->set(1.5, "accountLockedTimestamp");
        // Waits for the attempt while the folder is still read-only. Without it the write could
        // run after the mode is restored and succeed.
        defaults->synchronize();
    }
    ::chmod(file.parent_path().c_str(), 0700);

    EXPECT_EQ(readFile(file), before);
    // One entry means the defaults file alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("could not save"), std::string::npos);
    EXPECT_EQ(defaults->doubleForKey("accountLockedTimestamp"), 1.5);

    defaults->set("x", "next");  // the next write that succeeds carries the earlier value too
    // Restoring the capability affected this thread and not the writer thread. The folder is back
    // to 0700, so the owner's ordinary permission is enough for the write.
    defaults->synchronize();
    EXPECT_EQ(UserDefaults::create(file)->doubleForKey("accountLockedTimestamp"), 1.5);
}

TEST_F(UserDefaultsTest, CorruptFileIsReportedSetAsideAndReplacedByAnEmptyStore) {
    // In order: empty, cut off mid-value, an array at the top, a value without its kind, a kind
    // that contradicts its value, 2^64 - 1 which exceeds a signed 64-bit integer, misplaced
    // padding, and an unknown kind.
    const std::string corruptFiles[] = {
        "",
        "{\"HasLaunchedOnce\": {\"kind\": \"bool\", \"value\": tr",
        "[1, 2]",
        R"({"HasLaunchedOnce": true})",
        R"({"HasLaunchedOnce": {"kind": "bool", "value": 1}})",
        R"({"count": {"kind": "integer", "value": 18446744073709551615}})",
        R"({"bytes": {"kind": "data", "value": "AB=C"}})",
        R"({"what": {"kind": "date", "value": 0}})",
    };
    for (const auto& contents : corruptFiles) {
        fs::create_directories(file.parent_path());
        writeFile(file, contents);
        platform::testing::ConsoleCapture console;
        auto defaults = UserDefaults::create(file);

        EXPECT_FALSE(defaults->objectForKey("HasLaunchedOnce")) << contents;
        ASSERT_EQ(console.lines().size(), 1u) << contents;
        EXPECT_NE(console.lines()[0].find("corrupt"), std::string::npos);
        EXPECT_FALSE(fs::exists(file)) << contents;
        // The set-aside name is the same in each round, so from the second round on this also
        // shows that an older copy is replaced.
        EXPECT_EQ(readFile(file.string() + ".corrupt"), contents);

        defaults->set(true, "HasLaunchedOnce");
        defaults->synchronize();
        EXPECT_TRUE(UserDefaults::create(file)->boolForKey("HasLaunchedOnce")) << contents;
        fs::remove(file);
    }
}

// Four threads store 25 distinct keys each. Writer 2 at step 7 stores 207 under "2-7", so a lost
// or mixed-up value can be traced to its writer.
TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    auto defaults = UserDefaults::create(file);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer)
        writers.emplace_back([&, writer] {
            for (int i = 0; i < 25; ++i)
                defaults->set(writer * 100 + i, std::to_string(writer) + "-" + std::to_string(i));
        });
    // All changes must have been made before synchronize, or it could return with some still to
    // come.
    for (auto& writer : writers) writer.join();
    defaults->synchronize();
    auto reopened = UserDefaults::create(file);
    for (int writer = 0; writer < 4; ++writer)
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(reopened->integerForKey(std::to_string(writer) + "-" + std::to_string(i)), writer * 100 + i);
}

TEST_F(UserDefaultsTest, ABurstOfChangesIsWrittenTogetherAwayFromTheCaller) {
    // Each write replaces the file with a new one: the file's identity, watched from another thread, counts the
    // writes. A large value makes each write take far longer than a change.
    const auto counted = file.parent_path() / "counted" / "UserDefaults.json";
    auto defaults = UserDefaults::create(counted);
    defaults->set(std::string(4'000'000, 'x'), "bulk");
    // Puts the large value on disk before the first look at the file, so that write is not
    // counted.
    defaults->synchronize();
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    // The first look is taken here, not on the watcher, which a busy machine may start only after the burst; and
    // the watcher looks once more after the stop, so the last write is counted however late it ran.
    struct stat seen {};
    ASSERT_EQ(::stat(counted.c_str(), &seen), 0);
    std::thread watcher([&] {
        auto look = [&] {
            struct stat now {};
            // Compares the modification time as well as the inode, because a file system may give
            // a freed inode number to the next file.
            if (::stat(counted.c_str(), &now) == 0 &&
                (now.st_ino != seen.st_ino || now.st_mtim.tv_sec != seen.st_mtim.tv_sec ||
                 now.st_mtim.tv_nsec != seen.st_mtim.tv_nsec)) {
                ++writes;
                seen = now;
            }
        };
        while (!stop) look();
        look();
    });
    for (int i = 0; i < 200; ++i) defaults->set(i, "count");
    defaults->synchronize();
    // Set only after synchronize has returned, so the watcher's final look sees the last write.
    stop = true;
    watcher.join();
    EXPECT_EQ(UserDefaults::create(counted)->integerForKey("count"), 199);
    EXPECT_GE(writes.load(), 1);
    // The watcher can miss a file that is replaced between two looks, so the count is a lower
    // bound on the writes.
    EXPECT_LT(writes.load(), 200) << "every change was written on its own";

    // A change still pending when the store goes is saved first.
    {
        // No synchronize here: destroying the store has to write the change.
        auto defaults = UserDefaults::create(file);
        defaults->set("last", "pending");
    }
    EXPECT_EQ(UserDefaults::create(file)->stringForKey("pending"), "last");
}

TEST(UserDefaults, DefaultFolderFollowsTheConfigHomeAndStandardCanBeSwapped) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, since a later setenv may invalidate the pointer getenv returned. Afterwards
    // saved is used only to tell unset from set.
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(UserDefaults::defaultFolder(), fs::path("/somewhere/config/Kestrova"));
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // A relative config home is ignored in favour of the one under HOME, which can be checked only
    // where HOME is set.
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(UserDefaults::defaultFolder(), fs::path(home) / ".config" / "Kestrova");
    }
    if (saved) ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");

    testsupport::TemporaryFolder folder;
    auto mine = UserDefaults::create(folder.path() / "defaults.json");
    platform::testing::setStandardUserDefaults(mine);
    UserDefaults::standard().set(true, "mock_messaging_preference");
    platform::testing::setStandardUserDefaults(nullptr);
    EXPECT_TRUE(mine->boolForKey("mock_messaging_preference"));
}
