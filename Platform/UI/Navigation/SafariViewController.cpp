/*
 * Stands in for a browser sheet by handing its one address to the application's openURL. loadView
 * judges the address once while building the header, note and button, so their text and visibility
 * are fixed from then on, and viewDidLayoutSubviews places them at each layout. The first
 * appearance and the button share openTapped, which checks the address again before it leaves the
 * app.
 */
#include "Platform/UI/Navigation/SafariViewController.h"

#include <algorithm>

#include <QUrl>

#include "Platform/Core/BindWeak.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/Label.h"

namespace ui {

namespace {
// The scheme is compared in lower case, so HTTPS passes while file or mailto fails. An address
// with a web scheme but no host is turned down as well, since there would be no site to name in
// the header.
bool isWebAddress(const std::string& url) {
    QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    auto scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

std::string hostOf(const std::string& url) {
    return QUrl(QString::fromStdString(url), QUrl::StrictMode).host().toStdString();
}
}  // namespace

std::shared_ptr<SafariViewController> SafariViewController::create(std::string url) {
    return std::make_shared<SafariViewController>(std::move(url));
}

SafariViewController::SafariViewController(std::string url) : url_(std::move(url)) {}

void SafariViewController::loadView() {
    auto root = View::create(Rect({0, 0}, Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(Color::whiteColor());
    setView(root);
    header_ = View::create();
    header_->setBackgroundColor(Color::white(0.97));
    root->addSubview(header_);
    done_ = Button::create();
    done_->setTitle("Done");
    done_->titleLabel()->setFont(Font::systemFont(17, Font::Weight::semibold));
    done_->setAccessibilityIdentifier("SafariDoneButton");
    done_->addAction(ControlEvent::touchUpInside, platform::bindWeak(this, &SafariViewController::doneTapped));
    // An address that fails the check is shown whole, as it may have no host to show.
    host_ = Label::create(isWebAddress(url_) ? hostOf(url_) : url_);
    host_->setFont(Font::systemFont(15, Font::Weight::semibold));
    host_->setTextAlignment(TextAlignment::center);
    host_->setAccessibilityIdentifier("SafariHost");
    header_->addSubview(done_);
    header_->addSubview(host_);
    note_ =
        Label::create(isWebAddress(url_) ? "This page opens in your web browser." : "This address cannot be opened.");
    note_->setFont(Font::systemFont(15));
    note_->setTextColor(Color::white(0.4));
    note_->setNumberOfLines(0);
    note_->setTextAlignment(TextAlignment::center);
    note_->setAccessibilityIdentifier("SafariNote");
    root->addSubview(note_);
    open_ = Button::create();
    open_->setTitle("Open in Browser");
    open_->setAccessibilityIdentifier("SafariOpenButton");
    open_->setHidden(!isWebAddress(url_));
    open_->addAction(ControlEvent::touchUpInside, platform::bindWeak(this, &SafariViewController::openTapped));
    root->addSubview(open_);
}

void SafariViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    double width = view()->bounds().width();
    double top = Application::shared().deviceProfile().statusBarHeight;
    header_->setFrame({0, 0, width, top + 44});
    done_->setFrame({8, top, 64, 44});
    // The host label leaves 80 points free on both sides, which keeps it centred and clear of the
    // Done button, whose right edge is at 8 + 64 = 72. A view 390 wide gives it 230; one narrower
    // than 160 gives it 0, not a negative width.
    host_->setFrame({80, top, std::max(0.0, width - 160), 44});
    // The note wraps, so its height is measured at the width it is about to get. It then ends 8
    // points above the middle and the button starts 8 below it.
    double noteHeight = note_->sizeThatFits({width - 64, 0}).height;
    double middle = view()->bounds().height() / 2;
    note_->setFrame({32, middle - noteHeight - 8, width - 64, noteHeight});
    open_->setFrame({32, middle + 8, width - 64, 44});
}

void SafariViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // A sheet can appear more than once, for instance when a full-screen controller over it goes
    // away. The flag keeps a later appearance from opening the browser again.
    if (opened_) return;
    opened_ = true;
    openTapped();
}

void SafariViewController::openTapped() {
    if (isWebAddress(url_)) Application::shared().openURL(url_);
}

void SafariViewController::doneTapped() {
    // A live delegate takes over the closing and nothing is dismissed here; one that has been
    // released counts as none.
    if (auto listener = delegate.lock()) {
        listener->safariViewControllerDidFinish(*this);
        return;
    }
    if (auto presenter = presentingViewController()) presenter->dismiss(true);
}

}  // namespace ui
