#include "Platform/Analytics/RecordSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += std::size_t(written);
    }
    return true;
}

// A failing disk must not flood the console: a sink reports its first failure, and again only after a record got
// through.
void appendLine(const fs::path& file, const std::string& line, std::atomic<bool>& warned) {
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    // One write of the whole line with O_APPEND keeps lines whole even if
    // another process appends to the same file.
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // A line cut short (the process killed mid-write, the disk full) is left as it is, and the record starts a
    // line of its own instead of running on from it.
    bool cutShort = false;
    if (fd >= 0) {
        const off_t size = ::lseek(fd, 0, SEEK_END);
        char last = '\n';
        cutShort = size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
    }
    const bool written = fd >= 0 && writeAll(fd, cutShort ? "\n" + line : line);
    const int failure = errno;
    if (fd >= 0) ::close(fd);
    if (written) {
        warned = false;
    } else if (!warned.exchange(true)) {
        consoleLine("Cannot append to " + file.string() + ": " + std::strerror(failure) +
                    "; records are lost until it can be written again");
    }
}

}  // namespace

std::shared_ptr<JsonLinesFileSink> JsonLinesFileSink::create(fs::path file) {
    return std::make_shared<JsonLinesFileSink>(std::move(file));
}

JsonLinesFileSink::JsonLinesFileSink(fs::path file)
    : file_(std::move(file)),
      queue_(DispatchQueue::makeSerial("JsonLinesFileSink")),
      warned_(std::make_shared<std::atomic<bool>>(false)) {}

JsonLinesFileSink::~JsonLinesFileSink() = default;

void JsonLinesFileSink::append(const nlohmann::json& record) {
    // Serialised here, so the queue's block owns plain text; text that is not
    // UTF-8 gets replacement characters rather than losing the record.
    auto line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    queue_->async([file = file_, line = std::move(line), warned = warned_] { appendLine(file, line, *warned); });
}

}  // namespace platform
