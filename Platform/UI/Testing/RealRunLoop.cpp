#include "Platform/UI/Testing/RealRunLoop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/WindowHost.h"

namespace ui::testing {

bool runMainLoopUntil(const std::function<bool()>& done, double seconds) {
    if (done()) return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool met = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = done();
        if (met || clock.elapsed() >= static_cast<qint64>(seconds * 1000)) loop.quit();
    });
    poll.start(20);
    loop.exec();
    return met;
}

std::shared_ptr<Image> grabShownWindow(const Window& window) {
    if (window.bounds().width() <= 0) return nullptr;
    for (auto* widget : QApplication::topLevelWidgets()) {
        auto* host = dynamic_cast<detail::WindowHost*>(widget);
        if (!host || host->window().get() != &window || !host->isVisible()) continue;
        auto data = std::make_shared<detail::ImageData>();
        data->image = host->grab(host->screenRect().toAlignedRect()).toImage();
        if (data->image.isNull()) return nullptr;
        data->scale = data->image.width() / window.bounds().width();
        return std::make_shared<Image>(std::move(data));
    }
    return nullptr;
}

}  // namespace ui::testing
