// The desktop web engine as our process sees it: the engine runs in a process of its own (kestrova-web, beside
// this library; WebEngineHelper.cpp), started when the first web view needs an engine and ended a few seconds
// after the last one has gone, which gives back what the engine keeps once it has shown a page (well over a
// hundred megabytes) and keeps the engine's graphics drivers out of ours. Each web view's engine is a page in
// that process, spoken to over a socket (WebEngineProtocol.h): what the view asks goes out as it is asked, and
// the page's reports arrive in the run loop. A navigation's decision is the one question the page waits on; it is
// answered as soon as the run loop reads it.

#include <fcntl.h>
#include <dlfcn.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSocketNotifier>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/WebEngine.h"
#include "Platform/UI/Private/WebEngineProtocol.h"
#include "Platform/UI/Private/WindowHost.h"

extern char** environ;

namespace ui::detail {

namespace {

using namespace webprocess;

// The engine's process, where the build and an install put it: beside the UI layer's library.
constexpr const char* helperName = "kestrova-web";

// How long the engine's process outlives the last web view: a page opened again soon after finds it running.
constexpr double secondsKeptIdle = 2;

// How long a screen grab waits for the pictures of the pages it shows.
constexpr int grabMilliseconds = 5000;

const char* const stoppedUnexpectedly = "The page stopped unexpectedly.";
const char* const couldNotStart = "Web pages can't be shown: the web engine could not start.";

// Why a load failed, in the words the view's delegate shows, from the engine's own network error codes.
struct LoadFailure {
    int code = platform::URLErrorCode::Unknown;
    std::string reason;
};

LoadFailure describeFailure(bool certificate, int error, bool refused) {
    using namespace platform;
    // The engine stops a load whose navigation the view refused: the view already told its delegate which.
    if (refused) return {URLErrorCode::UnsupportedURL, "This page can't be opened here."};
    if (certificate)
        return {URLErrorCode::SecureConnectionFailed,
                "The page could not be loaded: its secure connection could not be trusted."};
    switch (error) {
    case -3:  // aborted: stopped, or replaced by another load
        return {URLErrorCode::Cancelled, "The page stopped loading."};
    case -105:  // name not resolved
    case -137:  // name resolution failed
        return {URLErrorCode::CannotFindHost, "The page could not be loaded: its server was not found."};
    case -102:  // connection refused
    case -104:  // connection failed
    case -109:  // address unreachable
        return {URLErrorCode::CannotConnectToHost, "The page could not be loaded: its server could not be reached."};
    case -7:    // timed out
    case -118:  // connection timed out
        return {URLErrorCode::TimedOut, "The page could not be loaded: its server did not answer in time."};
    case -106:  // internet disconnected
        return {URLErrorCode::NotConnectedToInternet, "The page could not be loaded: there is no internet connection."};
    case -100:  // connection closed
    case -101:  // connection reset
        return {URLErrorCode::NetworkConnectionLost, "The page could not be loaded: the connection was lost."};
    case -107:  // SSL protocol error
        return {URLErrorCode::SecureConnectionFailed,
                "The page could not be loaded: its secure connection could not be trusted."};
    default: return {URLErrorCode::Unknown, "The page could not be loaded."};
    }
}

class ProcessEngine;

// A page of the engine's process that holds the keyboard, until a press in one of our windows takes it back: the
// page's window lies inside ours, and the window manager, which sees only ours, believes ours still has it.
bool pageHoldsFocus = false;

class FocusReturn final : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (pageHoldsFocus && event->type() == QEvent::MouseButtonPress) {
            if (auto* window = qobject_cast<QWindow*>(target); window && window->isTopLevel()) {
                pageHoldsFocus = false;
                window->requestActivate();
            }
        }
        return false;
    }
};

// The engine's process and our end of its socket.
class EngineProcess final : public std::enable_shared_from_this<EngineProcess> {
public:
    // The process the next engine uses: the running one, or one started now (null where it cannot start, with
    // why on the console).
    static std::shared_ptr<EngineProcess> current() {
        if (auto running = runningProcess().lock(); running && running->alive()) return running;
        auto started = start();
        runningProcess() = started;
        return started;
    }

    EngineProcess(int descriptor, pid_t pid) : descriptor_(descriptor), pid_(pid) {
        notifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readable(); });
    }

    ~EngineProcess() { close(); }

    bool alive() const { return descriptor_ >= 0; }

    std::uint32_t add(ProcessEngine* engine) {
        const auto id = ++lastPage_;
        engines_[id] = engine;
        return id;
    }

    void remove(std::uint32_t id) {
        engines_.erase(id);
        if (!engines_.empty() || !alive()) return;
        // Kept a little for the next page, then let go: the last holder closes the socket, which ends the process.
        auto keep = shared_from_this();
        const auto generation = ++idleGeneration_;
        platform::DispatchQueue::main().asyncAfter(secondsKeptIdle, [keep, generation] {
            if (keep->idleGeneration_ == generation && keep->engines_.empty()) keep->close();
        });
    }

    void send(Writer& message) {
        if (!alive()) return;
        const auto& frame = message.frame();
        std::size_t sent = 0;
        while (sent < frame.size()) {
            ssize_t n = ::send(descriptor_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // What the view asked is not the place to tell it the page is gone: the run loop does.
                lost_ = true;
                dieLater();
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    // The picture a page shows now, or a null image (no page shown, or no answer in time), with where the engine's
    // process placed it and the part of it that shows (host widget coordinates). Waits for it: only the tests'
    // screen grabs ask.
    struct Picture {
        QImage image;
        QRect geometry, shown;
    };
    Picture grab(std::uint32_t page);

private:
    static std::weak_ptr<EngineProcess>& runningProcess() {
        static std::weak_ptr<EngineProcess> process;
        return process;
    }

    static std::shared_ptr<EngineProcess> start();

    void readable() {
        receive();
        act();
    }

    // Takes what has arrived without waiting.
    void receive() {
        std::uint8_t chunk[64 * 1024];
        while (alive() && !lost_) {
            ssize_t n = ::recv(descriptor_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            lost_ = true;
        }
        while (auto frame = buffer_.next()) pending_.push_back(std::move(*frame));
        if (buffer_.broken()) {
            platform::consoleLine("The web engine's process sent what is not a frame; it is ended.");
            lost_ = true;
        }
    }

    void act() {
        auto keep = shared_from_this();
        while (!pending_.empty() && alive()) {
            auto frame = std::move(pending_.front());
            pending_.pop_front();
            handle(Reader(std::move(frame)));
        }
        if (lost_) died();
    }

    void dieLater() {
        std::weak_ptr<EngineProcess> weak = weak_from_this();
        platform::DispatchQueue::main().async([weak] {
            if (auto process = weak.lock()) process->died();
        });
    }

    void handle(Reader message);
    void died();

    void close() {
        if (descriptor_ < 0) return;
        // Perhaps from inside the notifier's own signal: it goes once that has returned.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
        ::close(descriptor_);
        descriptor_ = -1;
        // The process ends when it reads the socket's end; reaped out of the run loop's way.
        std::thread([pid = pid_] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    }

    int descriptor_;
    pid_t pid_;
    std::unique_ptr<QSocketNotifier> notifier_;
    FrameBuffer buffer_;
    std::deque<std::vector<std::uint8_t>> pending_;
    std::map<std::uint32_t, ProcessEngine*> engines_;
    std::uint32_t lastPage_ = 0;
    std::uint32_t lastGrab_ = 0;
    std::uint64_t idleGeneration_ = 0;
    bool lost_ = false;
};

// Every engine alive, for the tests' screen grabs.
std::vector<ProcessEngine*>& liveEngines() {
    static auto* engines = new std::vector<ProcessEngine*>();
    return *engines;
}

class ProcessEngine final : public WebEngine {
public:
    explicit ProcessEngine(WebView& view, std::shared_ptr<EngineProcess> process) : view_(view) {
        attach(std::move(process));
        liveEngines().push_back(this);
    }

    ~ProcessEngine() override {
        auto& engines = liveEngines();
        engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
        // Telling the engine's process to drop the page fails only for want of memory; the page then goes when the
        // process ends.
        try {
            detach();
        } catch (...) {  // NOLINT(bugprone-empty-catch): nothing more to do with it here
        }
    }

    void load(const platform::URLRequest& request) override {
        lastURL_ = request.url.absoluteString();
        if (!ready()) return;
        Writer message(Kind::load);
        message.u32(page_).text(lastURL_);
        process_->send(message);
    }

    void reload() override {
        // A page made again after its process died has nothing to reload: it loads what the view last asked.
        if (!process_ || !process_->alive()) {
            if (!ready()) return;
            Writer message(Kind::load);
            message.u32(page_).text(lastURL_);
            process_->send(message);
            return;
        }
        Writer message(Kind::reload);
        message.u32(page_);
        process_->send(message);
    }

    void stop() override {
        if (!process_ || !process_->alive()) return;
        Writer message(Kind::stop);
        message.u32(page_);
        process_->send(message);
    }

    void setBackground(const std::optional<Color>& color) override {
        if (sentBackground_ && background_ == color) return;
        background_ = color;
        sendBackground();
    }

    void show(Window& window, const Rect& frame, const Rect& visible) override {
        auto* host = hostOf(window);
        if (!host || !process_ || !process_->alive()) return hide();
        QRectF screen = host->screenRect();
        double factor = window.bounds().width() > 0 ? screen.width() / window.bounds().width() : 1;
        auto toWidget = [&](const Rect& r) {
            return QRect(QPoint(static_cast<int>(std::lround(screen.x() + r.minX() * factor)),
                                static_cast<int>(std::lround(screen.y() + r.minY() * factor))),
                         QPoint(static_cast<int>(std::lround(screen.x() + r.maxX() * factor)) - 1,
                                static_cast<int>(std::lround(screen.y() + r.maxY() * factor)) - 1));
        };
        const QRect geometry = toWidget(frame);
        const QRect cut =
            visible == frame ? QRect(QPoint(0, 0), geometry.size()) : toWidget(visible).translated(-geometry.topLeft());
        // Only X11 lays one process's window inside another's; offscreen the page draws where no one sees it.
        const std::uint64_t hostId =
            QGuiApplication::platformName() == QLatin1String("xcb") ? static_cast<std::uint64_t>(host->winId()) : 0;
        shownWindow_ = &window;
        if (shown_ && geometry == geometry_ && cut == cut_ && hostId == hostId_) return;
        shown_ = true;
        geometry_ = geometry;
        cut_ = cut;
        hostId_ = hostId;
        Writer message(Kind::show);
        message.u32(page_).u64(hostId);
        message.i32(geometry.x()).i32(geometry.y()).i32(geometry.width()).i32(geometry.height());
        message.i32(cut.x()).i32(cut.y()).i32(cut.width()).i32(cut.height());
        process_->send(message);
    }

    void hide() override {
        shownWindow_ = nullptr;
        if (!shown_) return;
        shown_ = false;
        if (!process_ || !process_->alive()) return;
        Writer message(Kind::hide);
        message.u32(page_);
        process_->send(message);
    }

    // Reports from the page.
    bool shouldNavigate(const std::string& url, bool mainFrame) {
        bool allowed = WebEngineAccess::shouldNavigate(view_, url, mainFrame);
        if (!allowed && mainFrame) refused_ = true;
        return allowed;
    }
    void started() { WebEngineAccess::didStartLoad(view_); }
    void succeeded() {
        refused_ = false;
        WebEngineAccess::didFinishLoad(view_, true);
    }
    void failed(bool certificate, int error) {
        auto failure = describeFailure(certificate, error, std::exchange(refused_, false));
        WebEngineAccess::didFinishLoad(view_, false, failure.reason, failure.code);
    }
    void rendererDied() {
        refused_ = false;
        WebEngineAccess::didFinishLoad(view_, false, stoppedUnexpectedly, platform::URLErrorCode::Unknown);
    }
    void pageEnded() {
        process_.reset();
        shown_ = false;
        WebEngineAccess::didFinishLoad(view_, false, stoppedUnexpectedly, platform::URLErrorCode::Unknown);
    }

    // What the tests' screen grabs draw over the window's own picture.
    const Window* shownWindow() const { return shownWindow_; }
    EngineProcess::Picture grab() {
        return process_ && process_->alive() && shown_ ? process_->grab(page_) : EngineProcess::Picture{};
    }

private:
    void attach(std::shared_ptr<EngineProcess> process) {
        process_ = std::move(process);
        if (!process_) return;
        page_ = process_->add(this);
        Writer message(Kind::create);
        message.u32(page_);
        process_->send(message);
        if (sentBackground_) sendBackground();
    }

    void detach() {
        if (!process_) return;
        auto process = std::move(process_);
        if (process->alive()) {
            Writer message(Kind::destroy);
            message.u32(page_);
            process->send(message);
        }
        process->remove(page_);
    }

    // A page to load into: this one, or a new one in a new process where the last one died. A process that
    // cannot start fails the load from the run loop, as a view hears of every other failure.
    bool ready() {
        if (process_ && process_->alive()) return true;
        detach();
        attach(EngineProcess::current());
        if (process_) {
            // The new page is shown after the window's next paint, as the first was.
            view_.setNeedsDisplay();
            return true;
        }
        std::weak_ptr<bool> alive = alive_;
        WebView* view = &view_;
        platform::DispatchQueue::main().async([alive, view] {
            if (alive.lock())
                WebEngineAccess::didFinishLoad(*view, false, couldNotStart, platform::URLErrorCode::Unknown);
        });
        return false;
    }

    void sendBackground() {
        sentBackground_ = true;
        if (!process_ || !process_->alive()) return;
        Writer message(Kind::background);
        message.u32(page_).flag(background_.has_value()).u32(background_ ? qt(*background_).rgba() : 0);
        process_->send(message);
    }

    WebView& view_;
    std::shared_ptr<EngineProcess> process_;
    std::uint32_t page_ = 0;
    std::string lastURL_;
    std::optional<Color> background_;
    bool sentBackground_ = false;
    bool refused_ = false;
    bool shown_ = false;
    QRect geometry_, cut_;
    std::uint64_t hostId_ = 0;
    const Window* shownWindow_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::shared_ptr<EngineProcess> EngineProcess::start() {
    auto tell = [](const std::string& why) {
        platform::consoleLine("Web pages are not shown: the web engine's process did not start (" + why + ").");
        return nullptr;
    };
    Dl_info self{};
    if (::dladdr(reinterpret_cast<const void*>(&makeDesktopWebEngine), &self) == 0 || !self.dli_fname)
        return tell("the UI library's folder is not known");
    const auto path = std::filesystem::path(self.dli_fname).parent_path() / helperName;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return tell(std::strerror(errno));
    // The process's end must arrive as its descriptor 3, without the close-on-exec mark: a copy made elsewhere
    // first, so the copy onto 3 is a real one.
    int theirs = ::fcntl(ends[1], F_DUPFD_CLOEXEC, channelDescriptor + 1);
    ::close(ends[1]);
    if (theirs < 0) {
        ::close(ends[0]);
        return tell(std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, channelDescriptor);
    // Its windows on the same display system as ours: X11 shows its pages inside our windows, offscreen nowhere.
    const std::string platformName = QGuiApplication::platformName().toStdString();
    std::string program = path.string();
    std::vector<char*> arguments{program.data()};
    std::string platformFlag = "-platform";
    std::string platformValue = platformName;
    if (!platformName.empty()) {
        arguments.push_back(platformFlag.data());
        arguments.push_back(platformValue.data());
    }
    arguments.push_back(nullptr);
    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(theirs);
    if (failed != 0) {
        ::close(ends[0]);
        return tell(program + ": " + std::strerror(failed));
    }
    static bool filtering = false;
    if (!filtering && QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(new FocusReturn());
        filtering = true;
    }
    return std::make_shared<EngineProcess>(ends[0], pid);
}

void EngineProcess::handle(Reader message) {
    const auto kind = message.kind();
    const auto id = message.u32();
    if (!kind || !message.ok()) return;
    auto found = engines_.find(id);
    if (found == engines_.end()) {
        // A page that went while its question was on the way: the question still waits for its answer.
        if (*kind == Kind::shouldNavigate) {
            const auto question = message.u32();
            Writer answer(Kind::answer);
            answer.u32(id).u32(question).flag(false);
            send(answer);
        }
        return;
    }
    ProcessEngine* engine = found->second;
    switch (*kind) {
    case Kind::shouldNavigate: {
        const auto question = message.u32();
        const bool mainFrame = message.flag();
        const auto url = message.text();
        if (!message.ok()) return;
        const bool allowed = engine->shouldNavigate(url, mainFrame);
        Writer answer(Kind::answer);
        answer.u32(id).u32(question).flag(allowed);
        send(answer);
        break;
    }
    case Kind::started: engine->started(); break;
    case Kind::succeeded: engine->succeeded(); break;
    case Kind::failed: {
        const bool certificate = message.flag();
        const auto error = message.i32();
        if (message.ok()) engine->failed(certificate, error);
        break;
    }
    case Kind::rendererDied: engine->rendererDied(); break;
    case Kind::tookFocus: pageHoldsFocus = true; break;
    default: break;
    }
}

void EngineProcess::died() {
    if (!alive()) return;
    auto keep = shared_from_this();
    platform::consoleLine("The web engine's process ended unexpectedly.");
    close();
    pending_.clear();
    // Each page it held tells its view once; a view may go, and take others with it, as its delegate hears.
    std::vector<std::uint32_t> ids;
    for (auto& [id, engine] : engines_) ids.push_back(id);
    for (auto id : ids) {
        auto found = engines_.find(id);
        if (found == engines_.end()) continue;
        ProcessEngine* engine = found->second;
        engines_.erase(found);
        engine->pageEnded();
    }
}

EngineProcess::Picture EngineProcess::grab(std::uint32_t page) {
    const auto request = ++lastGrab_;
    Writer ask(Kind::grab);
    ask.u32(page).u32(request);
    send(ask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(grabMilliseconds);
    Picture picture;
    bool answered = false;
    std::deque<std::vector<std::uint8_t>> others;
    while (!answered && alive() && !lost_) {
        while (!answered && !pending_.empty()) {
            auto frame = std::move(pending_.front());
            pending_.pop_front();
            Reader reader(frame);
            if (reader.kind() == Kind::grabbed) {
                const auto forPage = reader.u32();
                const auto forRequest = reader.u32();
                std::int32_t place[8];
                for (auto& field : place) field = reader.i32();
                const auto width = reader.i32();
                const auto height = reader.i32();
                const auto [pixels, size] = reader.data();
                if (reader.ok() && forPage == page && forRequest == request) {
                    answered = true;
                    if (width > 0 && height > 0 && size == static_cast<std::size_t>(width) * height * 4) {
                        picture.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
                        for (int y = 0; y < height; ++y)
                            std::memcpy(picture.image.scanLine(y), pixels + static_cast<std::size_t>(y) * width * 4,
                                        static_cast<std::size_t>(width) * 4);
                        picture.geometry = QRect(place[0], place[1], place[2], place[3]);
                        picture.shown = QRect(place[4], place[5], place[6], place[7]);
                    }
                }
            } else if (reader.kind() == Kind::shouldNavigate) {
                // The page waits on this answer before it can draw the picture asked for.
                handle(std::move(reader));
            } else {
                others.push_back(std::move(frame));
            }
        }
        if (answered) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd entry{descriptor_, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left)) > 0) receive();
    }
    // What else arrived is acted on from the run loop, in the order it came.
    for (auto it = others.rbegin(); it != others.rend(); ++it) pending_.push_front(std::move(*it));
    if (!pending_.empty() || lost_) {
        std::weak_ptr<EngineProcess> weak = weak_from_this();
        platform::DispatchQueue::main().async([weak] {
            if (auto process = weak.lock()) process->act();
        });
    }
    return picture;
}

}  // namespace

std::unique_ptr<WebEngine> makeDesktopWebEngine(WebView& view) {
    static bool reported = false;
    auto refuse = [](const char* why) {
        if (!reported) platform::consoleLine(std::string("Web pages are not shown: ") + why);
        reported = true;
        return nullptr;
    };
    if (sanitizedBuild) return refuse("this build's memory checks stop the web engine.");
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return refuse("there is no desktop application.");
    auto process = EngineProcess::current();
    if (!process) return nullptr;
    return std::make_unique<ProcessEngine>(view, std::move(process));
}

void drawShownWebPages(const Window& window, QImage& picture) {
    auto* host = hostOf(window);
    if (!host) return;
    // The picture is of the host widget's screen rectangle, at the picture's own density.
    const QRectF screen = host->screenRect();
    if (screen.width() <= 0) return;
    const double scale = picture.width() / screen.width();
    auto toPicture = [&](const QRectF& r) {
        return QRectF((r.x() - screen.x()) * scale, (r.y() - screen.y()) * scale, r.width() * scale,
                      r.height() * scale);
    };
    for (auto* engine : std::vector<ProcessEngine*>(liveEngines())) {
        if (engine->shownWindow() != &window) continue;
        auto page = engine->grab();
        if (page.image.isNull()) continue;
        QPainter painter(&picture);
        painter.setClipRect(toPicture(page.shown.translated(page.geometry.topLeft())));
        painter.drawImage(toPicture(page.geometry), page.image);
    }
}

}  // namespace ui::detail
