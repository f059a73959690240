#include "Platform/UI/App/MainRunLoop.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/UI/App/GuiApplication.h"

namespace platform {

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}
}  // namespace

struct MainRunLoop::Impl {
    QTimer wakeTimer;
    std::unique_ptr<QSocketNotifier> signalNotifier;
    std::atomic<bool> wakePosted{false};

    // Runs what is due, then arms the one timer for the next task.
    void drain() {
        wakePosted = false;
        auto& scheduler = Scheduler::shared();
        scheduler.runDue(scheduler.clockNow());
        double next = scheduler.nextDue();
        if (next < 0) {
            wakeTimer.stop();
            return;
        }
        double wait = std::max(0.0, next - scheduler.clockNow());
        wakeTimer.start(static_cast<int>(std::ceil(wait * 1000.0)));
    }
};

MainRunLoop::MainRunLoop(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    startGuiApplication(argc, argv, false);
    // The app's own launch, never a test's: the user's settings are read here, once, and their problems said.
    Settings::loadAtLaunch();
    auto& scheduler = Scheduler::shared();
    scheduler.setMainThread(std::this_thread::get_id());
    scheduler.setVirtual(false, 0);
    impl_->wakeTimer.setTimerType(Qt::PreciseTimer);
    impl_->wakeTimer.setSingleShot(true);
    QObject::connect(&impl_->wakeTimer, &QTimer::timeout, [impl = impl_.get()] { impl->drain(); });
    scheduler.setWaker([impl = impl_.get()] {
        // Any thread: coalesce into one queued call on the main thread.
        if (impl->wakePosted.exchange(true)) return;
        QMetaObject::invokeMethod(
            qApp, [impl] { impl->drain(); }, Qt::QueuedConnection);
    });

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        impl_->signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(impl_->signalNotifier.get(), &QSocketNotifier::activated, [this] {
            char byte;
            [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
            quit(0);
        });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    install(this);
}

MainRunLoop::~MainRunLoop() {
    Scheduler::shared().setWaker(nullptr);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    uninstall(this);
}

int MainRunLoop::run() {
    QMetaObject::invokeMethod(
        qApp, [impl = impl_.get()] { impl->drain(); }, Qt::QueuedConnection);
    const int status = QApplication::exec();
    // Background work ends here, while the toolkit and every static it draws or writes with are still there:
    // after main returns they go, in an order no thread that still runs could follow.
    constexpr double patienceSeconds = 10;
    if (!DispatchQueue::stopBackgroundQueues(patienceSeconds)) {
        consoleLine(
            "Quitting: background work still ran 10 s after the app was asked to quit; it ends with the "
            "process.");
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

void MainRunLoop::quit(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace platform
