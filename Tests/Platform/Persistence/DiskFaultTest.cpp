// Real disk faults against the stores the app writes: a small file system that fills, one remounted read-only,
// and the writing process killed at random points. Each fault runs in a child process: the file system is
// mounted in a mount namespace of the child's own (a user namespace too when the tests do not run as root), so
// nothing outside the test sees it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/Core/Console.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ImageCache/ImageCache.h"
#include "Platform/Persistence/ObjectStore.h"
#include "Platform/UI/Drawing/Image.h"
#include "Tests/Support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int cannotMount = 77;

bool writeText(const std::string& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Runs `body` in a child process with a tmpfs of `bytes` mounted at the folder it is given; the child's exit
// status comes back (0 for success, cannotMount when this machine lets no namespace mount one).
int withSmallDisk(std::size_t bytes, const std::function<int(const fs::path&)>& body) {
    testsupport::TemporaryFolder folder;
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (uid == 0 ? ::unshare(CLONE_NEWNS) != 0 : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(cannotMount);
        if (uid != 0 && (!writeText("/proc/self/setgroups", "deny") ||
                         !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                         !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))) {
            ::_exit(cannotMount);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) != 0) {
            ::_exit(cannotMount);
        }
        // The child runs the stores' queues on threads, as the app does.
        platform::Scheduler::shared().setVirtual(false, 0);
        ::_exit(body(folder.path()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Fills the file system the folder is on, and gives the space back when it goes.
class Filler {
public:
    explicit Filler(const fs::path& folder) : file_(folder / "filler") {
        std::ofstream out(file_, std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size())) out.flush();
        // What is left is smaller than a block: take it byte by byte.
        const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        while (fd >= 0 && ::write(fd, "x", 1) == 1) {}
        if (fd >= 0) ::close(fd);
    }
    ~Filler() {
        std::error_code ignored;
        fs::remove(file_, ignored);
    }

private:
    fs::path file_;
};

int countContaining(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const auto& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int countTemporaries(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        count += entry.path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
    return count;
}

// Kills the writer `child` after `delay` and returns the highest count it reported on `reports`, and its wait
// status in `status`. With `afterFirstReport` the delay starts only once the writer has reported once, so the
// kill falls among its writes however long its start takes on a slow machine; without, the kill can fall
// anywhere, its start too.
std::int64_t killWriter(pid_t child, int reports, bool afterFirstReport, std::chrono::microseconds delay, int& status) {
    std::int64_t highest = -1;
    std::int64_t reported = 0;
    if (afterFirstReport && ::read(reports, &reported, sizeof reported) == sizeof reported) highest = reported;
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    while (::read(reports, &reported, sizeof reported) == sizeof reported) highest = std::max(highest, reported);
    ::close(reports);
    return highest;
}

std::shared_ptr<platform::AnalyticsTracker> trackerWithVisitorFile(const fs::path& file) {
    return platform::AnalyticsTracker::create(std::make_shared<platform::testing::MemoryRecordSink>(), file);
}

void expectChild(int status) {
    if (status == cannotMount) GTEST_SKIP() << "no mount namespace for a small file system on this machine";
    EXPECT_EQ(status, 0);
}

}  // namespace

// Settings saved before the disk filled stay; those changed while it is full stay in memory for the run, the
// failure is said once, and the next launch reads the last whole file.
TEST(DiskFaults, SettingsOnAFullDiskKeepWhatWasSaved) {
    expectChild(withSmallDisk(256 * 1024, [](const fs::path& disk) {
        const auto file = disk / "defaults.json";
        platform::testing::ConsoleCapture console;
        {
            auto defaults = platform::UserDefaults::create(file);
            defaults->set(std::string("before"), "kept");
            defaults->synchronize();
            Filler filler(disk);
            for (int i = 0; i < 5; ++i) {
                defaults->set(std::string(8192, 'a' + i), "big");
                defaults->synchronize();
            }
            if (defaults->stringForKey("big") != std::string(8192, 'e')) return 1;
        }
        if (countContaining(console.lines(), "could not save") != 1) return 2;
        auto next = platform::UserDefaults::create(file);
        if (next->stringForKey("kept") != "before" || next->stringForKey("big")) return 3;
        if (countContaining(console.lines(), "corrupt") != 0) return 4;
        // With room again the next change is saved.
        next->set(std::string("after"), "later");
        next->synchronize();
        if (platform::UserDefaults::create(file)->stringForKey("later") != "after") return 5;
        return 0;
    }));
}

TEST(DiskFaults, SettingsInAReadOnlyFolderKeepWhatWasSaved) {
    expectChild(withSmallDisk(256 * 1024, [](const fs::path& disk) {
        const auto file = disk / "defaults.json";
        platform::testing::ConsoleCapture console;
        {
            auto defaults = platform::UserDefaults::create(file);
            defaults->set(std::string("before"), "kept");
            defaults->synchronize();
        }
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return cannotMount;
        {
            auto defaults = platform::UserDefaults::create(file);
            if (defaults->stringForKey("kept") != "before") return 1;
            for (int i = 0; i < 3; ++i) {
                defaults->set(i, "changed");
                defaults->synchronize();
            }
            if (defaults->integerForKey("changed") != 2) return 2;
        }
        if (countContaining(console.lines(), "could not save") != 1) return 3;
        if (platform::UserDefaults::create(file)->stringForKey("kept") != "before") return 4;
        return 0;
    }));
}

// Records appended while the disk is full are lost, said once; those before stay whole, and the first record
// once there is room again starts a line of its own after whatever part of a line the full disk left.
TEST(DiskFaults, RecordsOnAFullDiskKeepTheLinesBefore) {
    expectChild(withSmallDisk(256 * 1024, [](const fs::path& disk) {
        const auto file = disk / "records.jsonl";
        platform::testing::ConsoleCapture console;
        // Each sink's queue drains before the sink goes.
        platform::JsonLinesFileSink::create(file)->append({{"record", "before"}});
        {
            Filler filler(disk);
            auto sink = platform::JsonLinesFileSink::create(file);
            for (int i = 0; i < 20; ++i) sink->append({{"record", std::string(1000, 'f')}});
        }
        platform::JsonLinesFileSink::create(file)->append({{"record", "after"}});
        if (countContaining(console.lines(), "Cannot append") != 1) return 1;
        auto lines = linesOf(file);
        if (lines.size() < 2 || lines.front() != R"({"record":"before"})" || lines.back() != R"({"record":"after"})")
            return 2;
        return 0;
    }));
}

// In a folder that became read-only the analytics and crash records already written stay as they are, and the
// first record that cannot be appended says so, once; the visitor identifier saved before still reads, and one
// that cannot be kept is said once too.
TEST(DiskFaults, RecordsInAReadOnlyFolderKeepWhatWasSaved) {
    expectChild(withSmallDisk(256 * 1024, [](const fs::path& disk) {
        const auto records = disk / "analytics.jsonl";
        const auto visitor = disk / "analytics-visitor";
        const auto saved = trackerWithVisitorFile(visitor)->visitorIdentifier();
        platform::JsonLinesFileSink::create(records)->append({{"record", "before"}});
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return cannotMount;
        platform::testing::ConsoleCapture console;
        {
            auto sink = platform::JsonLinesFileSink::create(records);
            for (int i = 0; i < 5; ++i) sink->append({{"record", i}});
        }
        if (countContaining(console.lines(), "Cannot append") != 1) return 1;
        if (linesOf(records) != std::vector<std::string>{R"({"record":"before"})"}) return 2;
        if (trackerWithVisitorFile(visitor)->visitorIdentifier() != saved) return 3;
        const auto unsaved = trackerWithVisitorFile(disk / "another-visitor");
        if (unsaved->visitorIdentifier() != unsaved->visitorIdentifier()) return 4;
        if (countContaining(console.lines(), "cannot keep the visitor identifier") != 1) return 5;
        return 0;
    }));
}

// A visitor identifier file cut short or damaged is not taken for an identifier: the launch says so once and
// keeps a whole new one, which the next launch reads.
TEST(DiskFaults, ADamagedVisitorIdentifierIsReplacedAndSaidOnce) {
    testsupport::TemporaryFolder folder;
    const auto visitor = folder.path() / "analytics-visitor";
    const auto whole = trackerWithVisitorFile(visitor)->visitorIdentifier();
    for (const std::string& damaged : {whole.substr(0, 20), std::string(), std::string("\0\0\0\0", 4), whole + "x"}) {
        std::ofstream(visitor, std::ios::binary | std::ios::trunc) << damaged;
        platform::testing::ConsoleCapture console;
        const auto replaced = trackerWithVisitorFile(visitor)->visitorIdentifier();
        EXPECT_NE(replaced, damaged);
        EXPECT_EQ(replaced.size(), whole.size());
        EXPECT_EQ(countContaining(console.lines(), "is damaged"), 1) << damaged.size() << " bytes";
        EXPECT_EQ(trackerWithVisitorFile(visitor)->visitorIdentifier(), replaced);
        EXPECT_EQ(countContaining(console.lines(), "is damaged"), 1);
    }
    EXPECT_EQ(countTemporaries(folder.path()), 0);
}

// The process killed with SIGKILL at random points while it saves settings and appends records, 200 times:
// each next launch reads every setting saved before the kill and no damaged file, every record line but a
// last one cut short is whole, and no temporary file piles up.
TEST(DiskFaults, KilledMidWriteTheNextLaunchKeepsWhatWasSaved) {
    testsupport::TemporaryFolder folder;
    const auto settings = folder.path() / "defaults.json";
    const auto records = folder.path() / "records.jsonl";
    std::mt19937 random(57);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    std::int64_t saved = -1;
    for (int kill = 0; kill < 200; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            platform::Scheduler::shared().setVirtual(false, 0);
            auto defaults = platform::UserDefaults::create(settings);
            auto sink = platform::JsonLinesFileSink::create(records);
            for (std::int64_t i = defaults->integerForKey("counter") + 1;; ++i) {
                defaults->set(i, "counter");
                defaults->set(std::string(2000 + i % 1000, 'v'), "padding");
                defaults->synchronize();
                // Only now is `i` known to be on disk.
                [[maybe_unused]] auto written = ::write(pipeEnds[1], &i, sizeof i);
                sink->append({{"counter", i}, {"padding", std::string(500, 'r')}});
            }
        }
        ::close(pipeEnds[1]);
        int status = 0;
        saved = std::max(saved, killWriter(child, pipeEnds[0], kill % 2 == 1,
                                           std::chrono::microseconds(delayMicroseconds(random)), status));

        platform::testing::ConsoleCapture console;
        auto next = platform::UserDefaults::create(settings);
        ASSERT_TRUE(console.lines().empty()) << "after kill " << kill << ": " << console.lines().front();
        ASSERT_GE(next->integerForKey("counter"), saved) << "after kill " << kill;
    }
    EXPECT_GT(saved, 10) << "the writer hardly ever got to save";
    // A line a kill cut short stays, but the next record never runs on from it.
    auto lines = linesOf(records);
    std::size_t whole = 0;
    for (const auto& line : lines) {
        if (!nlohmann::json::parse(line, nullptr, false).is_discarded()) ++whole;
        EXPECT_EQ(line.find("{\"counter\"", 1), std::string::npos) << "two records on one line: " << line.substr(0, 80);
    }
    EXPECT_GE(whole + 200, lines.size());
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        temporaries += entry.path().filename().string().starts_with("defaults.json.") ? 1 : 0;
    EXPECT_LE(temporaries, 1);
}

// The object store on a disk that fills: the save that cannot be written fails as a whole with an error that
// names the store, and the next launch reads every object saved before.
TEST(DiskFaults, ObjectsOnAFullDiskKeepWhatWasSaved) {
    expectChild(withSmallDisk(512 * 1024, [](const fs::path& disk) {
        {
            auto store = platform::ObjectStore::create("DataModel", disk);
            for (int i = 0; i < 10; ++i)
                if (store->insert("Account", {{"id", i}})) return 1;
            if (store->save()) return 2;
            Filler filler(disk);
            // The failure comes from the insert that cannot get its pages, or from the save.
            std::optional<platform::Error> failure;
            for (int i = 0; i < 50 && !failure; ++i)
                failure = store->insert("Account", {{"id", 100 + i}, {"padding", std::string(4000, 'p')}});
            if (!failure) failure = store->save();
            if (!failure || failure->localizedDescription.find("\"DataModel\"") == std::string::npos) return 3;
        }
        auto next = platform::ObjectStore::create("DataModel", disk);
        auto fetched = next->fetchAll("Account");
        if (fetched.error || fetched.objects.size() < 10) return 4;
        for (int i = 0; i < 10; ++i)
            if (fetched.objects[static_cast<std::size_t>(i)].value("id", -1) != i) return 5;
        return 0;
    }));
}

TEST(DiskFaults, ObjectsInAReadOnlyFolderStillRead) {
    expectChild(withSmallDisk(512 * 1024, [](const fs::path& disk) {
        {
            auto store = platform::ObjectStore::create("DataModel", disk);
            store->insert("Account", {{"id", 1}});
            if (store->save()) return 1;
        }
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return cannotMount;
        auto store = platform::ObjectStore::create("DataModel", disk);
        auto fetched = store->fetchAll("Account");
        if (fetched.error || fetched.objects.size() != 1) return 2;
        // Refused, and said so: by the insert, or by the save.
        auto failure = store->insert("Account", {{"id", 2}});
        if (!failure) failure = store->save();
        if (!failure) return 3;
        if (platform::ObjectStore::create("DataModel", disk)->fetchAll("Account").objects.size() != 1) return 4;
        return 0;
    }));
}

// The image cache on a disk that fills: the image stays in memory, no file that is not whole is left under its
// key, and what was on disk before still reads.
TEST(DiskFaults, ImagesOnAFullDiskKeepWhatWasStored) {
    expectChild(withSmallDisk(512 * 1024, [](const fs::path& disk) {
        auto image = ui::Image::filled({64, 64}, ui::Color::redColor());
        auto data = image->pngData();
        platform::testing::ConsoleCapture console;
        {
            platform::ImageCache cache(disk);
            cache.store(image, data, "before");
            Filler filler(disk);
            auto large = ui::Image::filled({400, 400}, ui::Color::blueColor());
            std::vector<std::uint8_t> noise(300000);
            std::mt19937 random(1);
            for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
            cache.store(large, noise, "during");
            cache.store(large, noise, "during again");
            if (cache.imageFromMemoryCache("during") != large) return 1;
            if (countContaining(console.lines(), "could not save") != 1) return 5;
            cache.clearMemory();
            if (cache.imageFromDiskCache("during")) return 2;
        }
        platform::ImageCache next(disk);
        if (!next.imageFromDiskCache("before")) return 3;
        for (const auto& entry : fs::recursive_directory_iterator(disk))
            if (entry.path().string().find(".tmp") != std::string::npos) return 4;
        return 0;
    }));
}

// The image cache in a folder that became read-only: what was stored before still reads, a new image stays in
// memory for the run, the failure is said once, and nothing is left half written.
TEST(DiskFaults, ImagesInAReadOnlyFolderKeepWhatWasStored) {
    expectChild(withSmallDisk(512 * 1024, [](const fs::path& disk) {
        auto image = ui::Image::filled({64, 64}, ui::Color::redColor());
        platform::ImageCache(disk).store(image, image->pngData(), "before");
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return cannotMount;
        platform::testing::ConsoleCapture console;
        platform::ImageCache cache(disk);
        if (!cache.imageFromDiskCache("before")) return 1;
        auto later = ui::Image::filled({32, 32}, ui::Color::blueColor());
        cache.store(later, later->pngData(), "during");
        cache.store(later, later->pngData(), "during again");
        if (cache.imageFromMemoryCache("during") != later) return 2;
        if (countContaining(console.lines(), "could not save") != 1) return 3;
        if (countTemporaries(disk) != 0 || fs::exists(cache.diskPath("during"))) return 4;
        return 0;
    }));
}

// An entry damaged on disk, whole or cut short, reads as no image: it is said once and removed, so the cache no
// longer answers that it holds it and the entry is drawn and stored again.
TEST(DiskFaults, ADamagedImageEntryIsRemovedAndSaidOnce) {
    testsupport::TemporaryFolder folder;
    auto image = ui::Image::filled({64, 64}, ui::Color::redColor());
    const auto png = image->pngData();
    platform::testing::ConsoleCapture console;
    platform::ImageCache cache(folder.path());
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)},
        {png.begin(), png.begin() + 8},
        std::vector<std::uint8_t>(png.size(), 0),
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        const auto key = "damaged " + std::to_string(i);
        std::ofstream(cache.diskPath(key), std::ios::binary)
            .write(reinterpret_cast<const char*>(damaged[i].data()), static_cast<std::streamsize>(damaged[i].size()));
        EXPECT_FALSE(cache.imageFromDiskCache(key)) << i;
        EXPECT_FALSE(cache.isCached(key)) << i;
        cache.store(image, png, key);
        cache.clearMemory();
        EXPECT_TRUE(cache.imageFromDiskCache(key)) << i;
    }
    EXPECT_EQ(countContaining(console.lines(), "is no image"), 1);
}

// Killed while it stores images, 200 times: each next launch decodes every entry the writer had stored, finds
// no entry file that is not a whole image, and its first store clears the temporary files the kills left.
TEST(DiskFaults, KilledMidStoreTheImageCacheKeepsWhatWasStored) {
    testsupport::TemporaryFolder folder;
    std::mt19937 random(575757);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    auto marker = ui::Image::filled({16, 16}, ui::Color::greenColor());
    std::int64_t stored = -1;
    for (int kill = 0; kill < 200; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            platform::ImageCache cache(folder.path());
            for (std::int64_t i = stored + 1;; ++i) {
                auto image = ui::Image::filled({200, 200 + static_cast<double>(i % 50)}, ui::Color::blueColor());
                cache.store(image, image->pngData(), "image " + std::to_string(i));
                [[maybe_unused]] auto written = ::write(pipeEnds[1], &i, sizeof i);
            }
        }
        ::close(pipeEnds[1]);
        int status = 0;
        stored = std::max(stored, killWriter(child, pipeEnds[0], kill % 2 == 1,
                                             std::chrono::microseconds(delayMicroseconds(random)), status));

        platform::testing::ConsoleCapture console;
        platform::ImageCache next(folder.path());
        if (stored >= 0) {
            ASSERT_TRUE(next.imageFromDiskCache("image " + std::to_string(stored))) << "after kill " << kill;
        }
        next.store(marker, marker->pngData(), "launch " + std::to_string(kill));
        ASSERT_EQ(countTemporaries(folder.path()), 0) << "after kill " << kill;
        ASSERT_TRUE(console.lines().empty()) << "after kill " << kill << ": " << console.lines().front();
    }
    EXPECT_GT(stored, 50) << "the writer hardly ever got to store";
    for (std::int64_t i = 0; i <= stored; ++i)
        EXPECT_TRUE(platform::ImageCache(folder.path()).imageFromDiskCache("image " + std::to_string(i))) << i;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(ui::Image::fromData(bytes)) << entry.path();
    }
}

// Killed while it saves objects, 200 times: each next launch opens the store and finds every saved object.
TEST(DiskFaults, KilledMidSaveTheObjectStoreKeepsWhatWasSaved) {
    testsupport::TemporaryFolder folder;
    std::mt19937 random(5757);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    std::int64_t saved = 0;
    for (int kill = 0; kill < 200; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            auto store = platform::ObjectStore::create("DataModel", folder.path());
            for (std::int64_t count = static_cast<std::int64_t>(store->fetchAll("Account").objects.size());;) {
                for (int i = 0; i < 5; ++i)
                    store->insert("Account", {{"id", count + i}, {"padding", std::string(800, 'p')}});
                if (store->save()) ::_exit(1);
                count += 5;
                [[maybe_unused]] auto written = ::write(pipeEnds[1], &count, sizeof count);
            }
        }
        ::close(pipeEnds[1]);
        int status = 0;
        // Each save here grows what every later launch reads back, so fewer kills wait for one.
        saved = std::max(saved, killWriter(child, pipeEnds[0], kill % 8 == 7,
                                           std::chrono::microseconds(delayMicroseconds(random)), status));
        ASSERT_FALSE(WIFEXITED(status)) << "the writer failed to save after kill " << kill;
        auto next = platform::ObjectStore::create("DataModel", folder.path());
        auto fetched = next->fetchAll("Account");
        ASSERT_FALSE(fetched.error) << "after kill " << kill << ": " << fetched.error->localizedDescription;
        ASSERT_GE(static_cast<std::int64_t>(fetched.objects.size()), saved) << "after kill " << kill;
        ASSERT_EQ(fetched.objects.size() % 5, 0u) << "a save was kept in part";
    }
    EXPECT_GT(saved, 50);
}
