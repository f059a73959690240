/*
 * Checks that the keychain stores typed values, keeps them per service and stays usable while
 * threads replace it. One suite runs on both the in-memory and the Secret Service backend and
 * compares all five typed readers at once; separate tests cover persistence, swapping the standard
 * keychain, the fallback to memory and a store written from another thread. Stores written here as
 * doubles stand in for the service where timing or calling threads matter. Scenarios that need an
 * unreachable bus run in a death-test child, which sets the bus address before the first
 * connection. Where a store is written behind the caller's back, synchronize() has to come before
 * its contents are inspected.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Security/KeychainStore.h"

using nlohmann::json;
using platform::Keychain;

namespace {

// A service name of this process alone, so parallel test processes never
// share items in the one Secret Service.
std::string testServiceName(const std::string& suffix = "") {
    // The suffix separates several services within one process: with process id 4711, "-first"
    // gives KestrovaTests-4711-first and an empty suffix gives KestrovaTests-4711.
    return "KestrovaTests-" + std::to_string(::getpid()) + suffix;
}

const char* const noSecretService =
    "no Secret Service answers on the session bus; run the tests as scripts/test does, inside "
    "dbus-run-session with scripts/with-keyring";

// Under scripts/with-keyring a Secret Service is promised, so its absence is a
// failure there, not a quiet skip.
#define skipOrFailWithoutSecretService()                                                \
    do {                                                                                \
        if (std::getenv("KESTROVA_SECRET_SERVICE_EXPECTED")) FAIL() << noSecretService; \
        GTEST_SKIP() << noSecretService;                                                \
    } while (false)

// What each reader answers for one key.
struct Reading {
    // An empty optional means that this reader found no value of its own kind, so a stored text
    // should fill this field and leave the other four empty.
    std::optional<std::string> text;
    std::optional<std::int64_t> integer;
    std::optional<double> number;
    std::optional<bool> boolean;
    // Two levels of absence meet here: an empty optional is "no object stored", while an optional
    // holding a JSON null is an archived null that was stored and read back.
    std::optional<json> object;
    // Comparing all five fields makes a value that leaks through a second reader fail the test,
    // even when the right reader answers correctly.
    bool operator==(const Reading&) const = default;
};

// The readers are called in the order of the fields of Reading, because the braces fill them by
// position.
Reading readAll(const Keychain& keychain, const std::string& key) {
    return {keychain.stringForKey(key), keychain.integerForKey(key), keychain.doubleForKey(key),
            keychain.boolForKey(key), keychain.objectForKey(key)};
}

// Every test runs on both backends; the Secret Service one cleans up its items.
class KeychainBackends : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The parameter is true for the Secret Service. The keychain is assigned before the check
        // below, because TearDown runs even after a skipped or failed SetUp and dereferences it.
        keychain = GetParam() ? Keychain::create(testServiceName()) : Keychain::createInMemory(testServiceName());
        // The macro returns from SetUp, and GoogleTest then leaves the test body out. It has to be
        // a macro, since a return inside a helper function would only leave the helper.
        if (GetParam() && !keychain->usesSecretService()) skipOrFailWithoutSecretService();
    }
    void TearDown() override {
        // Items in the Secret Service outlast the fixture, so a key that a test of this suite
        // stores must be listed here or it stays behind. Listing keys that a test did not use
        // costs nothing, as removing an absent key succeeds.
        for (const auto& key : {"accessToken", "numberOfAccouns", "QKUserEmailProviderDetails", "kind"})
            keychain->removeObject(key);
    }
    std::shared_ptr<Keychain> keychain;
};

}  // namespace

// All cases write to the one key "kind", so each store also has to displace the kind that the
// previous case left there.
TEST_P(KeychainBackends, EveryKindRoundTripsAndReadsAsNoOtherKind) {
    const json providers = {{"someone@example.com", json::array({{{"QKEmailProviderId", "a@b.c"},
                                                                  {"QKUserEmailProvider", "gmail"},
                                                                  {"QKUserEmailServerAuth", nullptr}}})}};
    struct Case {
        std::string name;
        // A callable rather than a value, because the argument's static type picks the overload of
        // set(): 42, 42.0 and json(42) would each be stored as another kind.
        std::function<bool(Keychain&)> store;
        Reading expected;
    };
    // The pairs that are easily confused matter most: 1700000000.0 has no fraction but must answer
    // as a double and not as an integer, and json("text") must answer as an object and not as a
    // text. Empty text and false must come back as values, not as absence.
    const Case cases[] = {
        {"text", [](Keychain& k) { return k.set("eyJhbGciOi.token", "kind"); }, {"eyJhbGciOi.token", {}, {}, {}, {}}},
        {"empty text", [](Keychain& k) { return k.set(std::string(), "kind"); }, {"", {}, {}, {}, {}}},
        {"unicode text",
         [](Keychain& k) { return k.set("pässwörd 🔑 漢字 \"quoted\"\n", "kind"); },
         {"pässwörd 🔑 漢字 \"quoted\"\n", {}, {}, {}, {}}},
        {"integer", [](Keychain& k) { return k.set(42, "kind"); }, {{}, 42, {}, {}, {}}},
        {"smallest integer",
         [](Keychain& k) { return k.set(std::numeric_limits<std::int64_t>::min(), "kind"); },
         {{}, std::numeric_limits<std::int64_t>::min(), {}, {}, {}}},
        {"whole double", [](Keychain& k) { return k.set(1700000000.0, "kind"); }, {{}, {}, 1700000000.0, {}, {}}},
        {"infinite double",
         [](Keychain& k) { return k.set(-std::numeric_limits<double>::infinity(), "kind"); },
         {{}, {}, -std::numeric_limits<double>::infinity(), {}, {}}},
        {"false", [](Keychain& k) { return k.set(false, "kind"); }, {{}, {}, {}, false, {}}},
        {"dictionary with nulls", [&](Keychain& k) { return k.set(providers, "kind"); }, {{}, {}, {}, {}, providers}},
        {"list of texts",
         [](Keychain& k) {
             return k.set(json::array({"a", "B", "a"}), "kind");
         },
         {{}, {}, {}, {}, json::array({"a", "B", "a"})}},
        {"archived null", [](Keychain& k) { return k.set(json(), "kind"); }, {{}, {}, {}, {}, json()}},
        {"archived text", [](Keychain& k) { return k.set(json("text"), "kind"); }, {{}, {}, {}, {}, json("text")}},
    };
    for (const auto& c : cases) {
        // Stops at a failed store, since the readers would otherwise answer with the value of the
        // case before and blame the wrong one.
        ASSERT_TRUE(c.store(*keychain)) << c.name;
        EXPECT_EQ(readAll(*keychain, "kind"), c.expected) << c.name;
    }
    // NaN is unequal to itself, so a Reading that holds it could not match an expected one and it
    // is tested outside the table. The fallback 0 makes a missing value fail, because isnan(0) is
    // false.
    EXPECT_TRUE(keychain->set(std::numeric_limits<double>::quiet_NaN(), "kind"));
    EXPECT_TRUE(std::isnan(keychain->doubleForKey("kind").value_or(0)));
}

TEST_P(KeychainBackends, RemovalLeavesNothingAndIsHarmlessWhenRepeated) {
    keychain->set("token", "accessToken");
    keychain->set(3, "numberOfAccouns");
    EXPECT_TRUE(keychain->removeObject("accessToken"));
    // A default Reading has five empty fields, so this asks that no reader of any kind still finds
    // the item.
    EXPECT_EQ(readAll(*keychain, "accessToken"), Reading{});
    // Removing a key that is already gone reports success: the return value tells whether the item
    // is absent afterwards, not whether one was deleted.
    EXPECT_TRUE(keychain->removeObject("accessToken"));
    EXPECT_EQ(keychain->integerForKey("numberOfAccouns"), 3) << "other keys stay";
}

TEST_P(KeychainBackends, StoringAnotherKindReplacesTheValue) {
    // The text "3" and the integer 3 share their digits, so only the recorded kind can tell them
    // apart. After the second store stringForKey must be empty, not "3".
    keychain->set("3", "numberOfAccouns");
    keychain->set(3, "numberOfAccouns");
    EXPECT_EQ(readAll(*keychain, "numberOfAccouns"), (Reading{{}, 3, {}, {}, {}}));
    keychain->set(json::array({"a"}), "numberOfAccouns");
    EXPECT_EQ(readAll(*keychain, "numberOfAccouns"), (Reading{{}, {}, {}, {}, json::array({"a"})}));
}

// Runs the suite once per backend; the lambda turns the parameter into a readable test name,
// ending in Memory for false and in SecretService for true.
INSTANTIATE_TEST_SUITE_P(Keychain, KeychainBackends, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SecretService" : "Memory"; });

TEST(Keychain, SecretServiceItemsOutliveTheObjectAndStayWithinTheirService) {
    auto first = Keychain::create(testServiceName("-first"));
    if (!first->usesSecretService()) {
        skipOrFailWithoutSecretService();
        return;
    }
    auto second = Keychain::create(testServiceName("-second"));
    ASSERT_TRUE(first->set("first token", "refreshToken"));
    ASSERT_TRUE(second->set("second token", "refreshToken"));
    // Destroying the first object before reopening its service means that the answer below has to
    // come from the Secret Service and not from values this object held in memory.
    first.reset();

    auto reopened = Keychain::create(testServiceName("-first"));
    EXPECT_EQ(reopened->stringForKey("refreshToken"), "first token");
    EXPECT_EQ(second->stringForKey("refreshToken"), "second token");
    // Both services use the same key, so a removal that ignored the service name would take the
    // second token too.
    reopened->removeObject("refreshToken");
    EXPECT_EQ(second->stringForKey("refreshToken"), "second token");
    second->removeObject("refreshToken");
    // Waits for the removal to reach the service; a keychain opened before that could still find
    // the item.
    second->synchronize();
    EXPECT_EQ(Keychain::create(testServiceName("-second"))->stringForKey("refreshToken"), std::nullopt);
}

// The thread that opens the app's keychain at launch must not use one a setter replaces (and frees) meanwhile:
// here the test's keychain, whose store is slow, is put in place and taken away while that thread may run.
TEST(Keychain, TheLaunchThreadNeverUsesAKeychainASetterReplaces) {
    // The threadsafe style starts the test program anew for the child, so the child does not
    // inherit threads or a bus connection from tests that ran earlier in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrova-bus", 1);
            struct SlowStore final : platform::detail::KeychainStore {
                bool write(const std::string&, const std::string&) override {
                    // Much longer than the 20 ms for which the test leaves this keychain in place,
                    // so the write may still be under way when the keychain is taken out and the
                    // test's reference dropped.
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return true;
                }
                std::optional<std::string> read(const std::string&) override { return std::nullopt; }
                bool remove(const std::string&) override { return true; }
            };
            auto replaced = std::make_shared<Keychain>("replaced", std::make_unique<SlowStore>(), true);
            replaced->set("value", "key");
            Keychain::prepareStandard();
            platform::testing::setStandardKeychain(replaced);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            platform::testing::setStandardKeychain(nullptr);
            replaced.reset();
            Keychain::standard().synchronize();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A thread keeps what standard() gave it while the test puts another keychain in place and drops the first. The
// first use and the drop are ordered by nothing (a relaxed flag only says the use is over), so the race detector
// sees a keychain freed under a thread that used it unless that use held it; the second use comes after the drop
// and must reach the new keychain, not the freed one.
TEST(Keychain, AThreadKeepsAWorkingStandardKeychainWhileASetterReplacesIt) {
    // Each keychain holds a different value under the same key, so the value read tells which of
    // the two answered.
    auto first = Keychain::createInMemory("first");
    auto second = Keychain::createInMemory("second");
    first->set("one", "key");
    second->set("two", "key");
    platform::testing::setStandardKeychain(first);
    std::atomic<bool> used{false};
    std::atomic<bool> replaced{false};
    // Plain variables written by the thread. They are read only after join(), which orders those
    // writes before the checks.
    std::optional<std::string> before, after;
    std::thread user([&] {
        // The reference is taken once and used on both sides of the replacement, as a caller would
        // that keeps the result of standard().
        auto& keychain = Keychain::standard();
        before = keychain.stringForKey("key");
        used.store(true, std::memory_order_relaxed);
        while (!replaced.load(std::memory_order_acquire)) std::this_thread::yield();
        after = keychain.stringForKey("key");
    });
    while (!used.load(std::memory_order_relaxed)) std::this_thread::yield();
    platform::testing::setStandardKeychain(second);
    // Gives up the test's own reference, so from here on the test itself no longer keeps the first
    // keychain alive.
    first.reset();
    // Release pairs with the acquire load in the thread: once it sees true, the replacement and
    // the drop have happened, and its second read must give "two".
    replaced.store(true, std::memory_order_release);
    user.join();
    // Takes the test's keychain out again, so that tests run later in this process do not find it
    // as the standard one.
    platform::testing::setStandardKeychain(nullptr);
    EXPECT_EQ(before, "one");
    EXPECT_EQ(after, "two");
}

// Runs in a fresh child process: the bus connection is made once per process,
// so only a process that never reached the bus can be given a dead one.
TEST(Keychain, WithoutSecretServiceKeepsItemsInMemoryAfterOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child can report only through its exit code and stderr, so the findings are gathered as
    // booleans, printed, and matched by the last argument. Two keychains of one service name are
    // created to show that the warning comes once per process and that their in-memory items are
    // not shared. The warning must not contain the stored secret.
    EXPECT_EXIT(
        {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrova-bus", 1);
            platform::testing::ConsoleCapture console;
            auto keychain = Keychain::create(testServiceName());
            auto another = Keychain::create(testServiceName());
            const bool fellBack = !keychain->usesSecretService() && !another->usesSecretService();
            const bool kept = keychain->set("secret-token", "accessToken") &&
                              keychain->stringForKey("accessToken") == "secret-token" &&
                              !another->stringForKey("accessToken");
            const bool warnedOnce = console.lines().size() == 1 &&
                                    console.lines()[0].find("in memory") != std::string::npos &&
                                    console.lines()[0].find("secret-token") == std::string::npos;
            std::cerr << "fell back " << fellBack << ", kept " << kept << ", warned once " << warnedOnce;
            std::exit(fellBack && kept && warnedOnce ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "fell back 1, kept 1, warned once 1");
}

namespace {

// A remote store that notes which thread each call came from.
class ThreadNotingStore final : public platform::detail::KeychainStore {
public:
    // The items are serialized envelopes by key, in the form the keychain itself writes, so the
    // test can seed values that look stored by an earlier run.
    explicit ThreadNotingStore(std::map<std::string, std::string> items) : items_(std::move(items)) {}

    bool write(const std::string& key, const std::string& envelope) override {
        note("write");
        items_[key] = envelope;
        return true;
    }
    std::optional<std::string> read(const std::string& key) override {
        note("read");
        auto found = items_.find(key);
        return found == items_.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool remove(const std::string& key) override {
        note("remove");
        items_.erase(key);
        return true;
    }
    // Hands over the whole content in one call, which lets the keychain answer later lookups
    // without asking the store for single keys.
    std::optional<std::map<std::string, std::string>> readAll() override {
        note("list");
        return items_;
    }

    // Gives the names in call order. An empty result for the test's own thread proves that the
    // caller was never made to wait on the store itself.
    std::vector<std::string> callsOn(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        for (const auto& [name, caller] : calls_) {
            if (caller == thread) found.push_back(name);
        }
        return found;
    }
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& call : calls_) names.push_back(call.first);
        return names;
    }
    // Read only once the keychain has synchronized.
    const std::map<std::string, std::string>& items() const { return items_; }

private:
    // Takes the lock just for the entry and releases it before the caller touches items_.
    void note(const char* name) {
        std::lock_guard lock(mutex_);
        calls_.emplace_back(name, std::this_thread::get_id());
    }
    // Guards calls_ alone, which the test's thread may read while the store is in use. items_ has
    // no lock and relies on the synchronize() before it is inspected.
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::thread::id>> calls_;
    std::map<std::string, std::string> items_;
};

}  // namespace

TEST(Keychain, ARemoteStoreIsListedOnceAndWrittenThroughAwayFromTheCaller) {
    auto owned = std::make_unique<ThreadNotingStore>(std::map<std::string, std::string>{
        {"refreshToken", R"({"kind":"text","value":"refresh"})"}, {"old", R"({"kind":"integer","value":3})"}});
    // The keychain takes ownership below; this pointer stays valid for the checks because the
    // keychain lives until the end of the test.
    auto* store = owned.get();
    Keychain keychain("Kestrova", std::move(owned), true);
    EXPECT_EQ(keychain.stringForKey("refreshToken"), "refresh");
    EXPECT_TRUE(keychain.set("access", "accessToken"));
    EXPECT_EQ(keychain.stringForKey("accessToken"), "access") << "answered from memory before it is written";
    EXPECT_TRUE(keychain.removeObject("old"));
    // The removal shows at once, although the store may not have been told yet.
    EXPECT_FALSE(keychain.integerForKey("old"));
    EXPECT_TRUE(keychain.set(1, "accessToken"));
    EXPECT_EQ(keychain.integerForKey("accessToken"), 1);
    EXPECT_FALSE(keychain.stringForKey("neverStored"));

    // Waits until the queued changes have reached the store; before this, the calls and items
    // checked below could be incomplete.
    keychain.synchronize();
    EXPECT_TRUE(store->callsOn(std::this_thread::get_id()).empty()) << ::testing::PrintToString(store->calls());
    // No "read" appears, so the lookups, even that of a key never stored, were answered from the
    // single listing and memory. The changes keep the order of the setters, and the two writes to
    // accessToken are not merged.
    EXPECT_EQ(store->calls(), (std::vector<std::string>{"list", "write", "remove", "write"}));
    // The last write wins for accessToken, "old" is gone, and the refresh token that was only read
    // keeps its envelope unchanged.
    EXPECT_EQ(store->items(),
              (std::map<std::string, std::string>{{"accessToken", R"({"kind":"integer","value":1})"},
                                                  {"refreshToken", R"({"kind":"text","value":"refresh"})"}}));
}
