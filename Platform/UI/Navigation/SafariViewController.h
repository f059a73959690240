#pragma once
// The in-app browser for a web page: a sheet with a "Done" button and the page's host over a short note. On the
// desktop the page itself opens in the system browser when the sheet first appears (no web engine is embedded in
// this sheet); "Open in Browser" opens it again. Only http and https addresses are opened. "Done" tells the
// delegate, which dismisses the sheet; without a delegate the sheet dismisses itself. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

class Button;
class Label;
class View;
class SafariViewController;

class PLATFORM_UI_API SafariViewControllerDelegate {
public:
    virtual ~SafariViewControllerDelegate() = default;
    virtual void safariViewControllerDidFinish(SafariViewController& controller) = 0;
};

class PLATFORM_UI_API SafariViewController final : public ViewController {
public:
    static std::shared_ptr<SafariViewController> create(std::string url);
    explicit SafariViewController(std::string url);

    std::weak_ptr<SafariViewControllerDelegate> delegate;
    const std::string& url() const { return url_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    std::string className() const override { return "SafariViewController"; }

    void doneTapped();
    void openTapped();

private:
    std::string url_;
    bool opened_ = false;
    std::shared_ptr<View> header_;
    std::shared_ptr<Label> host_;
    std::shared_ptr<Button> done_;
    std::shared_ptr<Label> note_;
    std::shared_ptr<Button> open_;
};

}  // namespace ui
