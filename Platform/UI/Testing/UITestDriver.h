#pragma once
// Drives the UI the way a person would, for tests: finds views by
// accessibility identifier, text or class; taps, long-presses, swipes and
// pans through the window's touch delivery; types into the focused field;
// reads labels, fields, buttons, the navigation stack, presented controllers
// and alerts; advances virtual time; grabs the window or a view to a PNG.
// Runs on the virtual run loop; not for product code.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/App/Window.h"

namespace ui::testing {

class UITestDriver {
public:
    enum class Direction { left, right, up, down };

    // Drives `window` (the key window when null).
    explicit UITestDriver(std::shared_ptr<Window> window = nullptr);
    // Makes a visible key window showing `root`, lets it settle and drives it.
    static UITestDriver show(const std::shared_ptr<ViewController>& root);

    const std::shared_ptr<Window>& window() const { return window_; }

    // Finding views that are on screen (in the window, not hidden, not transparent).
    std::shared_ptr<View> find(const std::string& accessibilityIdentifier) const;
    // A label, button or field showing exactly `text` (a field by its text or placeholder).
    std::shared_ptr<View> findText(const std::string& text) const;
    std::vector<std::shared_ptr<View>> findAll(const std::function<bool(const View&)>& predicate) const;
    template <typename T>
    std::vector<std::shared_ptr<T>> findAllOf() const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : findAll([](const View& v) { return dynamic_cast<const T*>(&v) != nullptr; }))
            out.push_back(std::static_pointer_cast<T>(v));
        return out;
    }
    // Every text on screen (labels, button titles, field texts), top to bottom, left to right.
    std::vector<std::string> visibleTexts() const;

    // Touches at a view's centre; false (with nothing sent) when the view is off
    // screen or covered by another view there.
    bool tap(const std::shared_ptr<View>& view);
    bool tap(const std::string& accessibilityIdentifier);
    bool tapText(const std::string& text);
    bool tapAt(Point windowPoint);
    bool longPress(const std::shared_ptr<View>& view, double seconds = 1.0);
    bool swipe(const std::shared_ptr<View>& view, Direction direction, double distance = 200);
    // Moves evenly from `from` to `to` in `steps` over `seconds`: the speed at
    // release is the distance over the time.
    bool pan(Point from, Point to, int steps = 10, double seconds = 0.3);
    // Two fingers about `center`, horizontally apart, from one spread to another.
    bool pinch(Point center, double fromDistance, double toDistance, int steps = 10, double seconds = 0.3);

    // Drags a scroll view's content by `distance` (the finger's movement) from
    // its visible centre and lets go; what follows the release (deceleration,
    // page snap, bounce) is left to `advance`.
    bool drag(const std::shared_ptr<ScrollView>& scrollView, Point distance, double seconds = 0.3, int steps = 10);
    // Scrolls by code, as a test's shortcut, and lays out what came into view.
    void scroll(const std::shared_ptr<ScrollView>& scrollView, Point contentOffset);

    // Tables: the rows on screen now, and a tap on one row (scrolled into view first).
    std::vector<IndexPath> visibleRows(const std::shared_ptr<TableView>& table);
    bool tapRow(const std::shared_ptr<TableView>& table, const IndexPath& indexPath);
    // Collections: a tap on one item (scrolled into view first).
    bool tapItem(const std::shared_ptr<CollectionView>& collection, const IndexPath& indexPath);

    // Keyboard: into the window's first responder.
    void type(const std::string& text);
    // The keyboard notifications posted since this driver was made, oldest first.
    struct KeyboardNotification {
        std::string name;
        Rect beginFrame;
        Rect endFrame;
        double duration = 0;
    };
    const std::vector<KeyboardNotification>& keyboardNotifications() const;
    void clearKeyboardNotifications();
    void pressReturn();
    void pressBackspace(int times = 1);
    // The hardware keyboard's other keys and edit commands, as the window takes them.
    bool pressKey(Window::Key key, bool shift = false);
    bool pressTab(bool backwards = false) { return pressKey(Window::Key::tab, backwards); }
    void selectAll();
    // Puts `text` on the clipboard and pastes it into the editing field.
    bool paste(const std::string& text);

    // The desktop pointer, as the window maps it onto touches (`at` in window coordinates).
    void click(Point at, bool shift = false);
    void doubleClick(Point at, bool shift = false);
    // A right click held for `seconds` (a quick one when 0).
    void rightClick(Point at, double seconds = 0);
    void wheel(Point at, Point notches, bool control = false);
    // A drag with the left button held, in `steps` moves over `seconds`.
    void mouseDrag(Point from, Point to, int steps = 10, double seconds = 0.3);

    // Real input: events of the desktop's window system delivered to the window's widget, for what only the
    // widget decides (key codes, letterboxing, which button is which). `keys` is a key sequence as the
    // desktop writes it ("Ctrl+A", "Shift+Left", "Tab"); points are in the widget's pixels.
    void nativeKeys(const std::string& keys, const std::string& text = "");
    enum class NativeButton { left, right };
    void nativeMouse(Point widgetPoint, NativeButton button = NativeButton::left, bool doubleClick = false);
    void nativeWheel(Point widgetPoint, int angleDeltaY, bool control = false);
    // Resizes the widget as the user drags its border; the window's points stay the device profile's.
    void resizeNative(int width, int height);
    Size nativeSize() const;
    // What the widget shows, the black bars beside the screen included, in the widget's pixels.
    std::shared_ptr<Image> nativeSnapshot() const;

    // Reading.
    static std::string textOf(const View& view);
    std::string text(const std::string& accessibilityIdentifier) const;
    std::shared_ptr<ViewController> topViewController() const;
    std::shared_ptr<NavigationController> navigationController() const;
    std::vector<std::shared_ptr<ViewController>> navigationStack() const;
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<AlertController> alert() const;
    // Taps the alert's button showing `title`, then lets the alert close.
    bool tapAlertAction(const std::string& title);
    std::shared_ptr<Responder> firstResponder() const { return window_->firstResponder(); }

    // Time: runs what is due, then advances the virtual clock.
    void runUntilIdle();
    void advance(double seconds);
    // Long enough for any transition or presentation to finish.
    void settle() { advance(1.0); }

    // PNG of the window or a view; false when it could not be written.
    bool grab(const std::filesystem::path& path, double scale = 2.0);
    bool grab(View& view, const std::filesystem::path& path, double scale = 2.0);
    // What the window's widget shows now, pixel for pixel at the screen's density (its scale is the device
    // pixel ratio), as a person's screen would: not drawn anew, unlike `grab`. Nothing before it is shown.
    std::shared_ptr<Image> grabScreen() const;

private:
    static QWidget* widgetOf(const std::shared_ptr<Window>& window);
    bool onScreen(const View& view) const;
    struct KeyboardLog;
    std::shared_ptr<Window> window_;
    std::shared_ptr<KeyboardLog> keyboard_;
};

}  // namespace ui::testing
