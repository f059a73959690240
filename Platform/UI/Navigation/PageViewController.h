#pragma once
// A container that shows one page (a child controller) at a time and lets the
// user swipe sideways to the page before or after, which its data source
// supplies on demand; code sets pages with a direction, animated or not. The
// pages slide on the run loop. Not a scroll view of many live pages: only the
// shown page and, during a swipe, its neighbour are children.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

class PageViewController;
class PanGestureRecognizer;

class PLATFORM_UI_API PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    // None when there is no page on that side.
    virtual std::shared_ptr<ViewController> pageViewControllerViewControllerBefore(PageViewController&,
                                                                                   ViewController& page) = 0;
    virtual std::shared_ptr<ViewController> pageViewControllerViewControllerAfter(PageViewController&,
                                                                                  ViewController& page) = 0;
};

class PLATFORM_UI_API PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    // A swipe starts towards `pending`.
    virtual void pageViewControllerWillTransitionTo(PageViewController&,
                                                    const std::vector<std::shared_ptr<ViewController>>& /*pending*/) {}
    // A swipe ended: `completed` tells whether the new page stayed.
    virtual void pageViewControllerDidFinishAnimating(PageViewController&, bool /*finished*/,
                                                      const std::vector<std::shared_ptr<ViewController>>& /*previous*/,
                                                      bool /*completed*/) {}
};

class PLATFORM_UI_API PageViewController : public ViewController {
public:
    enum class NavigationDirection { forward, reverse };

    static std::shared_ptr<PageViewController> create();

    std::weak_ptr<PageViewControllerDataSource> dataSource;
    std::weak_ptr<PageViewControllerDelegate> delegate;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return pages_; }
    // Shows `controllers` (one page), sliding in from `direction`'s side when animated.
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                            NavigationDirection direction, bool animated,
                            std::function<void(bool finished)> completion = {});

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::string className() const override { return "PageViewController"; }

    static constexpr double transitionDuration = 0.3;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override { return pages_; }

private:
    void handlePan();
    // Makes `page` a child placed `shift` page widths from the shown position.
    void attach(const std::shared_ptr<ViewController>& page, double shift);
    void detach(const std::shared_ptr<ViewController>& page);
    // Slides `incoming` in and `outgoing` out, then settles on `incoming` (or back on `outgoing`).
    void finishTransition(const std::shared_ptr<ViewController>& outgoing,
                          const std::shared_ptr<ViewController>& incoming, bool completed, bool animated,
                          double direction, std::function<void(bool)> done);
    bool isShowing() const;

    std::vector<std::shared_ptr<ViewController>> pages_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<ViewController> pending_;
    double pendingSide_ = 0;
    bool transitioning_ = false;
};

}  // namespace ui
