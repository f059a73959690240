// kestrova-web: the desktop web engine (QtWebEngine) in a process of its own. The app starts it when its first
// web view needs an engine and hands it one end of a socket as descriptor 3 (WebEngineClient.cpp); the frames
// they trade are in WebEngineProtocol.h. A page per web view; on X11 each page's view is a window laid inside the
// app's window (a child of its native window), placed over the web view's frame and cut to what is visible, as
// the app says after each paint; offscreen (the tests) the pages load and draw where no one sees them. The engine
// cannot be shut down and started again inside one process, and keeps well over a hundred megabytes once it has
// shown a page: ending this process, when the app's last web view has gone, is what gives that memory back. The
// process ends when the app closes its end of the socket, or dies.

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QSocketNotifier>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Private/WebEngineProtocol.h"

namespace {

using namespace ui::detail::webprocess;

// How long a navigation waits for the app's decision. The app answers from its run loop at once; a run loop held
// up longer than this has the navigation refused rather than a page hung on it.
constexpr auto answerDeadline = std::chrono::seconds(10);

// What is left of the process after the app has gone may not hang on the engine's shutdown.
constexpr unsigned shutdownSeconds = 10;

void say(const std::string& line) { std::fprintf(stderr, "kestrova-web: %s\n", line.c_str()); }

bool procSettingIsZero(const char* path) {
    std::ifstream file(path);
    std::string value;
    return file && (file >> value) && value == "0";
}

// The engine's renderer sandbox needs user namespaces and refuses to run as root; where it cannot work, the
// engine aborts the whole process at its first page unless told to run without it.
void prepareEngineEnvironment() {
    bool sandboxImpossible = geteuid() == 0 || procSettingIsZero("/proc/sys/user/max_user_namespaces") ||
                             procSettingIsZero("/proc/sys/kernel/unprivileged_userns_clone");
    if (!sandboxImpossible) return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) {
        if (!flags.isEmpty()) flags += ' ';
        flags += "--no-sandbox";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

// The socket to the app: whole frames out, frames in as they arrive.
class Channel {
public:
    explicit Channel(int descriptor) : descriptor_(descriptor) {}

    void send(Writer& message) {
        if (closed_) return;
        const auto& frame = message.frame();
        std::size_t sent = 0;
        while (sent < frame.size()) {
            ssize_t n = ::send(descriptor_, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                closed_ = true;
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    // Takes what has arrived without waiting; false once the app has gone or sent what is not a frame.
    bool receive() {
        std::uint8_t chunk[64 * 1024];
        for (;;) {
            ssize_t n = ::recv(descriptor_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            closed_ = true;
            break;
        }
        while (auto frame = buffer_.next()) pending.push_back(std::move(*frame));
        if (buffer_.broken()) {
            say("the app sent what is not a frame; ending.");
            closed_ = true;
        }
        return !closed_;
    }

    // Waits up to `milliseconds` for more to arrive; false once the app has gone.
    bool wait(int milliseconds) {
        pollfd entry{descriptor_, POLLIN, 0};
        int ready = ::poll(&entry, 1, milliseconds);
        if (ready < 0 && errno != EINTR) closed_ = true;
        return ready <= 0 ? !closed_ : receive();
    }

    int descriptor() const { return descriptor_; }
    bool closed() const { return closed_; }
    // Frames read and not yet acted on, oldest first.
    std::deque<std::vector<std::uint8_t>> pending;

private:
    int descriptor_;
    FrameBuffer buffer_;
    bool closed_ = false;
};

class Page final : public QWebEnginePage {
public:
    Page(Channel& channel, std::uint32_t id) : channel_(channel), id_(id) {}

protected:
    // The app decides: the question goes out and this waits for its answer, keeping what else arrives meanwhile
    // for the run loop.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override;

private:
    Channel& channel_;
    std::uint32_t id_;
};

struct Shown {
    QPointer<Page> page;
    QPointer<QWebEngineView> view;
};

class Helper final : public QObject {
public:
    explicit Helper(int descriptor) : channel_(descriptor), notifier_(descriptor, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            channel_.receive();
            act();
        });
        qApp->installEventFilter(this);
    }

    Channel& channel() { return channel_; }

    // Acts on what waits, in order, later from the run loop (after a navigation's wait left frames behind).
    void actLater() {
        QMetaObject::invokeMethod(
            this, [this] { act(); }, Qt::QueuedConnection);
    }

    bool ask(std::uint32_t page, const std::string& url, bool mainFrame) {
        const std::uint32_t question = ++questions_;
        Writer message(Kind::shouldNavigate);
        message.u32(page).u32(question).flag(mainFrame).text(url);
        channel_.send(message);
        const auto deadline = std::chrono::steady_clock::now() + answerDeadline;
        std::size_t looked = 0;
        for (;;) {
            for (auto it = channel_.pending.begin() + static_cast<std::ptrdiff_t>(looked); it != channel_.pending.end();
                 ++it, ++looked) {
                Reader reader(*it);
                if (reader.kind() != Kind::answer) continue;
                const auto forPage = reader.u32();
                const auto forQuestion = reader.u32();
                const bool allowed = reader.flag();
                if (!reader.ok() || forPage != page || forQuestion != question) continue;
                channel_.pending.erase(it);
                if (!channel_.pending.empty()) actLater();
                return allowed;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || channel_.closed()) break;
            channel_.wait(static_cast<int>(left.count()));
        }
        if (!channel_.closed()) say("the app did not decide on a navigation in time; it is refused.");
        if (!channel_.pending.empty() || channel_.closed()) actLater();
        return false;
    }

protected:
    // A press in a page takes the keyboard: inside the app's window the window manager gives the focus to the
    // app's own window, not to ours.
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        auto* window = qobject_cast<QWindow*>(target);
        if (!window || QGuiApplication::focusWindow() == window) return false;
        for (auto& [id, shown] : pages_) {
            if (shown.view && shown.view->windowHandle() == window) {
                window->requestActivate();
                Writer message(Kind::tookFocus);
                message.u32(id);
                channel_.send(message);
                break;
            }
        }
        return false;
    }

private:
    void act() {
        if (acting_) return;
        acting_ = true;
        while (!channel_.pending.empty()) {
            auto frame = std::move(channel_.pending.front());
            channel_.pending.pop_front();
            handle(Reader(std::move(frame)));
        }
        acting_ = false;
        if (channel_.closed()) end();
    }

    void end() {
        if (ending_) return;
        ending_ = true;
        notifier_.setEnabled(false);
        for (auto& [id, shown] : pages_) {
            delete shown.view.data();
            delete shown.page.data();
        }
        pages_.clear();
        ::alarm(shutdownSeconds);
        QCoreApplication::quit();
    }

    void handle(Reader message) {
        const auto kind = message.kind();
        const auto id = message.u32();
        if (!kind || !message.ok()) return;
        if (*kind == Kind::create) {
            if (!pages_.count(id)) create(id);
            return;
        }
        auto found = pages_.find(id);
        if (found == pages_.end() || !found->second.page) return;
        Page* page = found->second.page;
        QPointer<QWebEngineView>& view = found->second.view;
        switch (*kind) {
        case Kind::destroy:
            // The engine's objects may be inside a signal of their own: they go once it has returned.
            if (view) view->deleteLater();
            page->deleteLater();
            pages_.erase(found);
            break;
        case Kind::load: {
            auto url = message.text();
            if (message.ok()) page->load(QUrl(QString::fromStdString(url)));
            break;
        }
        case Kind::reload: page->triggerAction(QWebEnginePage::Reload); break;
        case Kind::stop: page->triggerAction(QWebEnginePage::Stop); break;
        case Kind::background: {
            const bool has = message.flag();
            const auto rgba = message.u32();
            if (!message.ok()) break;
            QColor wanted = has ? QColor::fromRgba(rgba) : QColor(Qt::white);
            if (page->backgroundColor() != wanted) page->setBackgroundColor(wanted);
            break;
        }
        case Kind::show: {
            const auto host = message.u64();
            // Each field in turn: the arguments of one call may be read in any order.
            std::int32_t fields[8];
            for (auto& field : fields) field = message.i32();
            const QRect geometry(fields[0], fields[1], fields[2], fields[3]);
            const QRect visible(fields[4], fields[5], fields[6], fields[7]);
            if (message.ok() && geometry.isValid()) show(page, view, host, geometry, visible);
            break;
        }
        case Kind::hide:
            if (view) view->hide();
            break;
        case Kind::grab: {
            const auto request = message.u32();
            if (message.ok()) grab(id, request, view);
            break;
        }
        default: break;  // a late answer, whose question was given up
        }
    }

    void create(std::uint32_t id) {
        auto* page = new Page(channel_, id);
        pages_[id].page = page;
        // The loading reports carry why a load failed, which the bare finished signal does not.
        QObject::connect(page, &QWebEnginePage::loadingChanged, page, [this, id](const QWebEngineLoadingInfo& info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus: report(Kind::started, id); break;
            case QWebEngineLoadingInfo::LoadSucceededStatus: report(Kind::succeeded, id); break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
            case QWebEngineLoadingInfo::LoadFailedStatus: {
                Writer message(Kind::failed);
                message.u32(id)
                    .flag(info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain)
                    .i32(info.status() == QWebEngineLoadingInfo::LoadStoppedStatus ? -3 : info.errorCode());
                channel_.send(message);
                break;
            }
            }
        });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                         [this, id](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             if (status != QWebEnginePage::NormalTerminationStatus) report(Kind::rendererDied, id);
                         });
    }

    void report(Kind kind, std::uint32_t id) {
        Writer message(kind);
        message.u32(id);
        channel_.send(message);
    }

    void show(Page* page, QPointer<QWebEngineView>& view, std::uint64_t host, const QRect& geometry,
              const QRect& visible) {
        if (!view) {
            view = new QWebEngineView();
            view->setWindowFlag(Qt::FramelessWindowHint);
            view->setPage(page);
        }
        if (host) {
            // A child of the app's window: placed in its coordinates, and moved with it by the X server.
            view->winId();
            QWindow* parent = hostWindow(host);
            if (parent && view->windowHandle()->parent() != parent) view->windowHandle()->setParent(parent);
        }
        if (view->geometry() != geometry) view->setGeometry(geometry);
        if (visible == QRect(QPoint(0, 0), geometry.size())) view->clearMask();
        else view->setMask(QRegion(visible));
        view->show();
        view->raise();
    }

    QWindow* hostWindow(std::uint64_t id) {
        auto& window = hosts_[id];
        if (!window) window = QWindow::fromWinId(static_cast<WId>(id));
        return window;
    }

    void grab(std::uint32_t id, std::uint32_t request, QWebEngineView* view) {
        QImage image;
        if (view && view->isVisible())
            image = view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Where it lies and what of it shows, as this process placed it, so the grab shows any misplacement too.
        const QRect geometry = view ? view->geometry() : QRect();
        const QRect shown =
            view && !view->mask().isEmpty() ? view->mask().boundingRect() : QRect(QPoint(0, 0), geometry.size());
        Writer message(Kind::grabbed);
        message.u32(id).u32(request);
        for (const QRect& r : {geometry, shown}) message.i32(r.x()).i32(r.y()).i32(r.width()).i32(r.height());
        message.i32(image.width()).i32(image.height());
        std::vector<std::uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(image.width()) * image.height() * 4);
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = image.constScanLine(y);
            pixels.insert(pixels.end(), row, row + image.width() * 4);
        }
        message.data(pixels.data(), pixels.size());
        channel_.send(message);
    }

    Channel channel_;
    QSocketNotifier notifier_;
    std::map<std::uint32_t, Shown> pages_;
    std::map<std::uint64_t, QPointer<QWindow>> hosts_;
    std::uint32_t questions_ = 0;
    bool acting_ = false;
    bool ending_ = false;
};

Helper* helper = nullptr;

bool Page::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return helper && helper->ask(id_, url.toString(QUrl::FullyEncoded).toStdString(), isMainFrame);
}

}  // namespace

int main(int argc, char** argv) {
    if (sanitizedBuild) {
        say("this build's memory checks stop the web engine.");
        return 3;
    }
    struct stat socketStatus {};
    if (::fstat(channelDescriptor, &socketStatus) != 0 || !S_ISSOCK(socketStatus.st_mode)) {
        say("started by Kestrova only, which hands it a socket as descriptor 3.");
        return 2;
    }
    // The engine's own processes must not hold the app's socket open after this one has gone.
    ::fcntl(channelDescriptor, F_SETFD, FD_CLOEXEC);
    prepareEngineEnvironment();
    // The engine's pages draw with contexts that share this one: made here, in the only process that draws pages.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Helper process(channelDescriptor);
    helper = &process;
    // What arrived before the run loop started.
    process.channel().receive();
    process.actLater();
    int status = QApplication::exec();
    helper = nullptr;
    return status;
}
