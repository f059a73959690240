#include "Platform/UI/Private/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/Scene/SceneView.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/TabBar.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Private/QtSupport.h"
#include "Platform/UI/Private/WindowHost.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Text/TextView.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/Switch.h"

// Named, not anonymous: the sources of a library are compiled in batches, where file-local names meet.
namespace ui::detail::accessibility {

// What a view is to assistive technology. `none` is a view that is only there to hold or paint others (most
// plain views): its children stand in its place.
enum class Kind {
    none,
    label,
    heading,
    button,
    pageTab,
    pageTabList,
    field,
    textView,
    checkBox,
    list,
    listItem,
    dialog,
    toolBar,
    image,
    pane,
    itemList
};

bool isLeaf(Kind kind) {
    switch (kind) {
    case Kind::label:
    case Kind::heading:
    case Kind::button:
    case Kind::pageTab:
    case Kind::field:
    case Kind::textView:
    case Kind::checkBox:
    case Kind::image:
    case Kind::itemList: return true;
    default: return false;
    }
}

// As the UI test driver and a person see it: hidden or all but transparent views show nothing of their trees.
bool isShown(const View& view) { return !view.isHidden() && view.alpha() > 0.01; }

std::shared_ptr<ViewController> controllerOf(const View& view) {
    auto controller = std::dynamic_pointer_cast<ViewController>(view.nextResponder());
    return controller && controller->viewIfLoaded().get() == &view ? controller : nullptr;
}

// Alerts, and what is presented over a screen without replacing it (sheets, banners).
bool isDialog(const View& view) {
    auto controller = controllerOf(view);
    if (!controller) return false;
    if (dynamic_cast<const AlertController*>(controller.get())) return true;
    return controller->presentingViewController() &&
           controller->modalPresentationStyle != ModalPresentationStyle::fullScreen;
}

Kind kindOf(const View& view) {
    if (dynamic_cast<const Window*>(&view)) return Kind::none;
    if (isDialog(view)) return Kind::dialog;
    auto superview = view.superview();
    if (dynamic_cast<const TabBar*>(&view)) return Kind::pageTabList;
    if (dynamic_cast<const NavigationBar*>(&view)) return Kind::toolBar;
    if (auto scene = dynamic_cast<const scene::SceneView*>(&view); scene && scene->accessibilityElements)
        return Kind::itemList;
    if (dynamic_cast<const TextView*>(&view)) return Kind::textView;
    if (dynamic_cast<const TableView*>(&view) || dynamic_cast<const CollectionView*>(&view)) return Kind::list;
    if (dynamic_cast<const TableViewCell*>(&view) || dynamic_cast<const CollectionViewCell*>(&view))
        return Kind::listItem;
    if (dynamic_cast<const TextField*>(&view)) return Kind::field;
    if (dynamic_cast<const Switch*>(&view)) return Kind::checkBox;
    if (dynamic_cast<const Button*>(&view))
        return superview && dynamic_cast<const TabBar*>(superview.get()) ? Kind::pageTab : Kind::button;
    if (auto label = dynamic_cast<const Label*>(&view)) {
        // An empty label says nothing (a title bar's title on a screen without one).
        if (label->text().empty() && (!label->attributedText() || label->attributedText()->string().empty()))
            return Kind::none;
        return superview && dynamic_cast<const NavigationBar*>(superview.get()) ? Kind::heading : Kind::label;
    }
    // A view a screen named is there for a reason (tests and automation find it); a nameless one only holds.
    if (view.accessibilityIdentifier().empty()) return Kind::none;
    return dynamic_cast<const ImageView*>(&view) ? Kind::image : Kind::pane;
}

QAccessible::Role roleOf(Kind kind) {
    switch (kind) {
    case Kind::label: return QAccessible::StaticText;
    case Kind::heading: return QAccessible::Heading;
    case Kind::button: return QAccessible::Button;
    case Kind::pageTab: return QAccessible::PageTab;
    case Kind::pageTabList: return QAccessible::PageTabList;
    case Kind::field:
    case Kind::textView: return QAccessible::EditableText;
    case Kind::checkBox: return QAccessible::CheckBox;
    case Kind::list:
    case Kind::itemList: return QAccessible::List;
    case Kind::listItem: return QAccessible::ListItem;
    case Kind::dialog: return QAccessible::Dialog;
    case Kind::toolBar: return QAccessible::ToolBar;
    case Kind::image: return QAccessible::Graphic;
    case Kind::pane:
    case Kind::none: return QAccessible::Pane;
    }
    return QAccessible::Pane;
}

// The views assistive technology sees under `view`, in drawing order; those that only hold others give their
// children instead.
void collectChildViews(const View& view, std::vector<std::shared_ptr<View>>& out) {
    for (const auto& subview : view.subviews()) {
        if (!isShown(*subview)) continue;
        // Wholly clipped away by its holder (a closed panel's contents): nothing of it shows.
        if (view.clipsToBounds() && !subview->frame().intersects(view.bounds())) continue;
        if (kindOf(*subview) != Kind::none) out.push_back(subview);
        else collectChildViews(*subview, out);
    }
}

std::vector<std::shared_ptr<View>> childViewsOf(const View& view, Kind kind) {
    std::vector<std::shared_ptr<View>> out;
    if (isLeaf(kind)) return out;
    collectChildViews(view, out);
    if (kind == Kind::list) {
        // Reused cells sit in any order among the list's subviews: a list reads top to bottom.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            Rect ra = a->frame(), rb = b->frame();
            return ra.y() != rb.y() ? ra.y() < rb.y() : ra.x() < rb.x();
        });
    }
    return out;
}

std::string labelText(const Label& label) {
    return label.attributedText() ? label.attributedText()->string() : label.text();
}

std::string buttonTitle(const Button& button) {
    if (auto attributed = button.attributedTitle(button.state()); attributed && !attributed->string().empty())
        return attributed->string();
    return button.currentTitle().value_or("");
}

// The words of the labels inside `view`, as one text: a button without a title of its own and a row read so.
// Buttons inside keep their titles to themselves.
void collectWords(const View& view, std::string& out) {
    for (const auto& subview : view.subviews()) {
        if (!isShown(*subview) || dynamic_cast<const Button*>(subview.get())) continue;
        if (auto label = dynamic_cast<const Label*>(subview.get())) {
            auto text = labelText(*label);
            if (text.empty()) continue;
            if (!out.empty()) out += ", ";
            out += text;
        } else {
            collectWords(*subview, out);
        }
    }
}

std::string wordsInside(const View& view) {
    std::string out;
    collectWords(view, out);
    return out;
}

// An image's asset name as words, as a reader says an unlabelled picture: "0612-favorite-active" is "favorite
// active", "showPassword" "show password"; numbers that only order the assets are left out.
std::string assetWords(const std::string& asset) {
    std::vector<std::string> words{std::string()};
    auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    for (std::size_t i = 0; i < asset.size(); ++i) {
        char c = asset[i];
        if (c == '-' || c == '_' || c == ' ' || c == '.') {
            if (!words.back().empty()) words.emplace_back();
            continue;
        }
        if (isUpper(c) && i > 0 && isLower(asset[i - 1]) && !words.back().empty()) words.emplace_back();
        words.back() += isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string out;
    for (const auto& word : words) {
        if (word.empty() || std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

// The first named picture a view shows, itself or inside, as words.
std::string pictureWords(const View& view) {
    if (auto imageView = dynamic_cast<const ImageView*>(&view); imageView && imageView->image())
        if (auto words = assetWords(imageView->image()->assetName()); !words.empty()) return words;
    for (const auto& subview : view.subviews()) {
        if (!isShown(*subview)) continue;
        if (auto words = pictureWords(*subview); !words.empty()) return words;
    }
    return {};
}

// A button reads its title, else the words of its labels, else what its picture is named.
std::string buttonName(const Button& button) {
    if (auto title = buttonTitle(button); !title.empty()) return title;
    if (auto words = wordsInside(button); !words.empty()) return words;
    if (auto image = button.currentImage())
        if (auto words = assetWords(image->assetName()); !words.empty()) return words;
    return pictureWords(button);
}

// A field's name: its placeholder, or, while it has none (a form may clear it as the field takes the focus), the
// label just before it among its siblings, which is what a form puts above a field.
std::string fieldName(const TextField& field) {
    auto placeholder = field.attributedPlaceholder() ? field.attributedPlaceholder()->string() : field.placeholder();
    auto superview = field.superview();
    if (!placeholder.empty() || !superview) return placeholder;
    const auto& siblings = superview->subviews();
    auto self = std::find_if(siblings.begin(), siblings.end(), [&](const auto& v) { return v.get() == &field; });
    if (self == siblings.begin() || self == siblings.end()) return {};
    auto label = std::dynamic_pointer_cast<Label>(*std::prev(self));
    return label && isShown(*label) ? labelText(*label) : std::string();
}

std::string dialogName(const View& view) {
    auto controller = controllerOf(view);
    if (!controller) return {};
    if (auto alert = dynamic_cast<const AlertController*>(controller.get()))
        return alert->alertTitle().value_or(alert->message().value_or(""));
    return controller->title().value_or("");
}

// A secure field's text as its screen shows it: one dot a character, never the characters.
QString maskedText(const TextField& field) {
    return field.isSecureTextEntry() ? QString(text16::length(field.text()), QChar(0x2022)) : qs(field.text());
}

// The widgets showing windows, and the one of a window.
std::vector<WindowHost*>& hosts() {
    static auto* all = new std::vector<WindowHost*>;
    return *all;
}

WindowHost* hostOf(const Window& window) {
    for (auto* host : hosts())
        if (host->window().get() == &window) return host;
    return nullptr;
}

WindowHost* hostOf(const View& view) {
    auto window = view.window();
    return window ? hostOf(*window) : nullptr;
}

// A rectangle of `view` (its own coordinates) on the desktop's screen: the window's widget shows the phone's
// screen scaled and centred.
QRect screenRect(const View& view, const Rect& rect) {
    auto window = view.window();
    auto* host = window ? hostOf(*window) : nullptr;
    if (!host || window->bounds().width() <= 0) return {};
    Rect inWindow = view.convertRectTo(rect, nullptr);
    QRectF screen = host->screenRect();
    double scale = screen.width() / window->bounds().width();
    QPointF topLeft(screen.x() + inWindow.x() * scale, screen.y() + inWindow.y() * scale);
    QPoint global = host->mapToGlobal(topLeft.toPoint());
    return {global, QSize(static_cast<int>(std::ceil(inWindow.width() * scale)),
                          static_cast<int>(std::ceil(inWindow.height() * scale)))};
}

// What assistive technology was last told of one object, so that a frame tells it only what changed.
class Published {
public:
    Published();
    virtual ~Published();
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    virtual QAccessibleInterface* interface() = 0;
    // The children now, their interfaces made as needed.
    virtual std::vector<QAccessible::Id> childIds() = 0;
    // What the object stood for is gone for good: it may be let go.
    virtual bool isGone() const = 0;

    // The children as a reader last saw them (as it asked, or as a frame told it); none were shown until asked.
    const std::vector<QAccessible::Id>& showChildren() {
        children = childIds();
        childrenShown = true;
        return children;
    }
    bool childrenShown = false;
    std::vector<QAccessible::Id> children;
    // Set while the object's leaving `leaving` is told: it answers as the child it was.
    QAccessibleInterface* leaving = nullptr;
    bool snapshotTaken = false;
    QString name;
    QString description;
    QString text;
    QAccessible::State state;
};

std::vector<Published*>& everything() {
    // Never destroyed: Qt's cache deletes what is left of the interfaces at exit, after our statics.
    static auto* all = new std::vector<Published*>;
    return *all;
}

Published::Published() { everything().push_back(this); }

Published::~Published() {
    auto& all = everything();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Published* publishedOf(QAccessibleInterface* iface) { return dynamic_cast<Published*>(iface); }

QAccessibleInterface* interfaceOf(QAccessible::Id id) { return id ? QAccessible::accessibleInterface(id) : nullptr; }

QAccessible::Id idForView(const std::shared_ptr<View>& view);
QAccessibleInterface* windowInterface(const Window& window) {
    auto* host = hostOf(window);
    return host ? QAccessible::queryAccessibleInterface(host) : nullptr;
}

class ViewAccessible;

// One item of a list a scene draws (a marker of the globe), known by its words and which of the items with
// those words it is.
class ElementAccessible final : public QAccessibleInterface, public Published {
public:
    ElementAccessible(QAccessible::Id list, std::string label, int occurrence)
        : list_(list), label_(std::move(label)), occurrence_(occurrence) {}
    QAccessibleInterface* interface() override { return this; }
    std::vector<QAccessible::Id> childIds() override { return {}; }
    bool isGone() const override;

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override { return leaving ? leaving : interfaceOf(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? qs(label_) : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    const scene::AccessibilityElement* element() const;
    QAccessible::Id list_;
    std::string label_;
    int occurrence_;
};

// One view: its role, words, state, place, children, and what can be done with it.
class ViewAccessible final : public QAccessibleInterface,
                             public QAccessibleActionInterface,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface,
                             public Published {
public:
    explicit ViewAccessible(const std::shared_ptr<View>& view) : view_(view), key_(view.get()) {}
    ~ViewAccessible() override;

    std::shared_ptr<View> view() const { return view_.lock(); }
    QAccessibleInterface* interface() override { return this; }
    std::vector<QAccessible::Id> childIds() override;
    bool isGone() const override { return view_.expired(); }

    // The items a scene view shows, as its last look at them found them.
    const std::vector<scene::AccessibilityElement>& elements() const { return elements_; }

    bool isValid() const override {
        if (leaving) return true;
        auto v = view();
        return v && hostOf(*v);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        auto v = view();
        auto* host = v ? hostOf(*v) : nullptr;
        return host ? host->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override {
        const auto& ids = self().showChildren();
        return index >= 0 && index < static_cast<int>(ids.size()) ? interfaceOf(ids[static_cast<std::size_t>(index)])
                                                                  : nullptr;
    }
    int childCount() const override { return static_cast<int>(self().showChildren().size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& ids = self().showChildren();
        auto id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        auto found = std::find(ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto ids = self().showChildren();
        // The last drawn lies on top.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (auto* c = interfaceOf(*it); c && c->isValid() && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        auto v = view();
        return v ? screenRect(*v, v->bounds()) : QRect();
    }
    QAccessible::Role role() const override {
        auto v = view();
        return roleOf(v ? kindOf(*v) : Kind::none);
    }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Actions.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Text: what a label, field or text view shows.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return static_cast<int>(content().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        (void)offset;
        return {};
    }

    // Editing a field, as the keyboard would: the field takes the focus, and the delegate is asked.
    void deleteText(int startOffset, int endOffset) override { edit(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { edit(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit(startOffset, endOffset, text);
    }

private:
    ViewAccessible& self() const { return const_cast<ViewAccessible&>(*this); }
    std::shared_ptr<TextField> editingField() const;
    QString content() const;
    void edit(int start, int end, const QString& text);
    std::weak_ptr<View> view_;
    const View* key_;
    // A scene view's items: the last look, and each item's interface by its words and occurrence.
    std::vector<scene::AccessibilityElement> elements_;
    std::map<std::pair<std::string, int>, QAccessible::Id> items_;
};

// Each view's interface, by the view's address; a view that died leaves its entry to the next one there.
struct ViewEntry {
    std::weak_ptr<View> view;
    QAccessible::Id id = 0;
    ViewAccessible* iface = nullptr;
};

std::unordered_map<const View*, ViewEntry>& viewInterfaces() {
    static auto* all = new std::unordered_map<const View*, ViewEntry>;
    return *all;
}

ViewAccessible::~ViewAccessible() {
    auto& all = viewInterfaces();
    if (auto found = all.find(key_); found != all.end() && found->second.iface == this) all.erase(found);
}

QAccessible::Id idForView(const std::shared_ptr<View>& view) {
    auto& all = viewInterfaces();
    if (auto found = all.find(view.get()); found != all.end()) {
        if (found->second.view.lock() == view) return found->second.id;
        all.erase(found);  // a view that died here before; its interface goes with the next frame
    }
    auto* iface = new ViewAccessible(view);
    auto id = QAccessible::registerAccessibleInterface(iface);
    all[view.get()] = {view, id, iface};
    return id;
}

QAccessibleInterface* ViewAccessible::parent() const {
    if (leaving) return leaving;
    auto v = view();
    if (!v) return nullptr;
    for (auto ancestor = v->superview(); ancestor; ancestor = ancestor->superview()) {
        if (auto window = std::dynamic_pointer_cast<Window>(ancestor)) return windowInterface(*window);
        if (kindOf(*ancestor) != Kind::none) return interfaceOf(idForView(ancestor));
    }
    return nullptr;
}

std::vector<QAccessible::Id> ViewAccessible::childIds() {
    std::vector<QAccessible::Id> ids;
    auto v = view();
    if (!v) return ids;
    Kind kind = kindOf(*v);
    if (kind == Kind::itemList) {
        auto& scene = static_cast<scene::SceneView&>(*v);
        elements_ =
            scene.accessibilityElements ? scene.accessibilityElements() : std::vector<scene::AccessibilityElement>{};
        std::map<std::string, int> seen;
        auto listId = QAccessible::uniqueId(this);
        for (const auto& element : elements_) {
            std::pair<std::string, int> key{element.label, seen[element.label]++};
            auto& id = items_[key];
            if (!id || !interfaceOf(id))
                id = QAccessible::registerAccessibleInterface(new ElementAccessible(listId, key.first, key.second));
            ids.push_back(id);
        }
        return ids;
    }
    for (const auto& child : childViewsOf(*v, kind)) ids.push_back(idForView(child));
    return ids;
}

QString ViewAccessible::text(QAccessible::Text t) const {
    auto v = view();
    if (!v) return {};
    Kind kind = kindOf(*v);
    switch (t) {
    case QAccessible::Name:
        switch (kind) {
        case Kind::label:
        case Kind::heading: return qs(labelText(static_cast<const Label&>(*v)));
        case Kind::button:
        case Kind::pageTab: return qs(buttonName(static_cast<const Button&>(*v)));
        case Kind::field: return qs(fieldName(static_cast<const TextField&>(*v)));
        case Kind::listItem: return qs(wordsInside(*v));
        case Kind::image: return qs(pictureWords(*v));
        case Kind::dialog: return qs(dialogName(*v));
        default: return {};
        }
    case QAccessible::Description: return qs(v->accessibilityIdentifier());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case QAccessible::Identifier: return qs(v->accessibilityIdentifier());
#endif
    case QAccessible::Value:
        if (kind == Kind::field) {
            auto& field = static_cast<const TextField&>(*v);
            return field.isSecureTextEntry() ? QString() : qs(field.text());
        }
        if (kind == Kind::textView) return qs(static_cast<const TextView&>(*v).text());
        return {};
    default: return {};
    }
}

QAccessible::State ViewAccessible::state() const {
    QAccessible::State state;
    auto v = view();
    if (!v) {
        state.invalid = true;
        return state;
    }
    Kind kind = kindOf(*v);
    auto control = std::dynamic_pointer_cast<Control>(v);
    if (control && !control->isEnabled()) state.disabled = true;
    if (auto label = std::dynamic_pointer_cast<Label>(v); label && !label->isEnabled()) state.disabled = true;
    if (auto window = v->window(); window && !v->convertRectTo(v->bounds(), nullptr).intersects(window->bounds()))
        state.offscreen = true;
    switch (kind) {
    case Kind::button: state.pressed = control->isHighlighted(); break;
    case Kind::pageTab:
        state.selectable = true;
        state.selected = control->isSelected();
        break;
    case Kind::field: {
        auto& field = static_cast<const TextField&>(*v);
        state.focusable = field.isEnabled();
        state.focused = field.isFirstResponder();
        state.editable = true;
        state.passwordEdit = field.isSecureTextEntry();
        break;
    }
    case Kind::textView: {
        auto& textView = static_cast<const TextView&>(*v);
        state.multiLine = true;
        state.selectableText = true;
        state.editable = textView.isEditable;
        state.readOnly = !textView.isEditable;
        state.focusable = textView.isEditable;
        state.focused = textView.isFirstResponder();
        break;
    }
    case Kind::checkBox:
        state.checkable = true;
        state.checked = static_cast<const Switch&>(*v).isOn();
        break;
    case Kind::listItem: {
        state.selectable = true;
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(v)) state.selected = cell->isSelected();
        if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(v)) state.selected = cell->isSelected();
        break;
    }
    case Kind::dialog: {
        // A banner shown over a screen leaves the screen usable; alerts and sheets do not.
        auto controller = controllerOf(*v);
        state.modal = controller && (dynamic_cast<const AlertController*>(controller.get()) ||
                                     controller->modalPresentationStyle != ModalPresentationStyle::custom);
        break;
    }
    default: break;
    }
    return state;
}

void* ViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    auto v = view();
    Kind kind = v ? kindOf(*v) : Kind::none;
    switch (type) {
    case QAccessible::ActionInterface:
        return actionNames().isEmpty() ? nullptr : static_cast<QAccessibleActionInterface*>(this);
    case QAccessible::TextInterface:
        return kind == Kind::label || kind == Kind::heading || kind == Kind::field || kind == Kind::textView
                   ? static_cast<QAccessibleTextInterface*>(this)
                   : nullptr;
    case QAccessible::EditableTextInterface:
        return kind == Kind::field ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
    default: return nullptr;
    }
}

// A view that answers taps of its own (a panel's handle, a tappable picture) is pressed by a tap, as the phone's
// assistive technology activates any element.
bool takesTaps(const View& view) {
    return std::any_of(view.gestureRecognizers().begin(), view.gestureRecognizers().end(), [](const auto& recognizer) {
        return recognizer->isEnabled() && dynamic_cast<const TapGestureRecognizer*>(recognizer.get());
    });
}

QStringList ViewAccessible::actionNames() const {
    auto v = view();
    if (!v) return {};
    switch (kindOf(*v)) {
    case Kind::button:
    case Kind::pageTab:
    case Kind::listItem: return {pressAction()};
    case Kind::checkBox: return {toggleAction()};
    case Kind::field: return {setFocusAction()};
    case Kind::label:
    case Kind::heading:
    case Kind::image:
    case Kind::pane: return takesTaps(*v) ? QStringList{pressAction()} : QStringList{};
    default: return {};
    }
}

// A finger on the view's middle, through the window, as a person taps: the touch finds what lies on top there.
void tapMiddle(View& view) {
    auto window = view.window();
    if (!window) return;
    Rect shown = view.convertRectTo(view.bounds(), nullptr).intersection(window->bounds());
    if (shown.width() <= 0 || shown.height() <= 0) return;
    window->sendTouch(Touch::Phase::began, shown.center());
    window->sendTouch(Touch::Phase::ended, shown.center());
}

void ViewAccessible::doAction(const QString& actionName) {
    auto v = view();
    if (!v || !hostOf(*v) || !actionNames().contains(actionName)) return;
    switch (kindOf(*v)) {
    case Kind::button:
    case Kind::pageTab: static_cast<Button&>(*v).sendTap(); break;
    case Kind::field: v->becomeFirstResponder(); break;
    case Kind::checkBox:
    case Kind::listItem:
    case Kind::label:
    case Kind::heading:
    case Kind::image:
    case Kind::pane: tapMiddle(*v); break;
    default: break;
    }
}

QString ViewAccessible::content() const {
    auto v = view();
    if (!v) return {};
    switch (kindOf(*v)) {
    case Kind::label:
    case Kind::heading: return qs(labelText(static_cast<const Label&>(*v)));
    case Kind::field: return maskedText(static_cast<const TextField&>(*v));
    case Kind::textView: return qs(static_cast<const TextView&>(*v).text());
    default: return {};
    }
}

std::shared_ptr<TextField> ViewAccessible::editingField() const {
    auto field = std::dynamic_pointer_cast<TextField>(view());
    return field && field->isEditing() ? field : nullptr;
}

void ViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    auto field = editingField();
    if (!field || selectionIndex != 0 || field->selectedRange().length == 0) return;
    *startOffset = field->selectedRange().location;
    *endOffset = field->selectedRange().end();
}

int ViewAccessible::selectionCount() const {
    auto field = editingField();
    return field && field->selectedRange().length > 0 ? 1 : 0;
}

void ViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (auto field = editingField(); field && selectionIndex == 0)
        field->setSelectedRange({std::min(startOffset, endOffset), std::abs(endOffset - startOffset)});
}

int ViewAccessible::cursorPosition() const {
    auto field = editingField();
    return field ? field->selectedRange().end() : 0;
}

void ViewAccessible::setCursorPosition(int position) {
    if (auto field = editingField()) field->setSelectedRange({position, 0});
}

QString ViewAccessible::text(int startOffset, int endOffset) const {
    QString all = content();
    int count = static_cast<int>(all.size());
    if (endOffset < 0 || endOffset > count) endOffset = count;
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

void ViewAccessible::edit(int start, int end, const QString& text) {
    auto field = std::dynamic_pointer_cast<TextField>(view());
    if (!field || !field->isEnabled() || !hostOf(*field)) return;
    if (!field->isFirstResponder() && !field->becomeFirstResponder()) return;
    int length = text16::length(field->text());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    field->setSelectedRange({start, end - start});
    if (!text.isEmpty()) field->insertText(ss(text));
    else if (end > start) field->deleteBackward();
}

const scene::AccessibilityElement* ElementAccessible::element() const {
    auto* list = dynamic_cast<ViewAccessible*>(interfaceOf(list_));
    if (!list) return nullptr;
    int seen = 0;
    for (const auto& element : list->elements())
        if (element.label == label_ && seen++ == occurrence_) return &element;
    return nullptr;
}

bool ElementAccessible::isGone() const { return !element(); }

bool ElementAccessible::isValid() const {
    if (leaving) return true;
    auto* list = interfaceOf(list_);
    return list && list->isValid() && element();
}

QWindow* ElementAccessible::window() const {
    auto* list = interfaceOf(list_);
    return list ? list->window() : nullptr;
}

QRect ElementAccessible::rect() const {
    auto* list = dynamic_cast<ViewAccessible*>(interfaceOf(list_));
    auto* found = element();
    auto view = list ? list->view() : nullptr;
    return view && found ? screenRect(*view, found->frame) : QRect();
}

QAccessible::State ElementAccessible::state() const {
    QAccessible::State state;
    auto* list = dynamic_cast<ViewAccessible*>(interfaceOf(list_));
    auto view = list ? list->view() : nullptr;
    if (!view || !element()) state.invalid = true;
    return state;
}

// The interface of a window's widget: Qt's own for a widget, with the window's views as its children.
class WindowAccessible final : public QAccessibleWidget, public Published {
public:
    explicit WindowAccessible(WindowHost* host) : QAccessibleWidget(host, QAccessible::Window), host_(host) {}
    QAccessibleInterface* interface() override { return this; }
    bool isGone() const override { return false; }  // Qt lets go of it with its widget
    std::vector<QAccessible::Id> childIds() override {
        std::vector<QAccessible::Id> ids;
        if (auto window = host_->window())
            for (const auto& view : childViewsOf(*window, Kind::none)) ids.push_back(idForView(view));
        // Web pages are widgets of their own, laid over the canvas.
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            if (auto* child = QAccessibleWidget::child(i)) ids.push_back(QAccessible::uniqueId(child));
        return ids;
    }

    int childCount() const override { return static_cast<int>(self().showChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto& ids = self().showChildren();
        return index >= 0 && index < static_cast<int>(ids.size()) ? interfaceOf(ids[static_cast<std::size_t>(index)])
                                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& ids = self().showChildren();
        auto id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        auto found = std::find(ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto ids = self().showChildren();
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            if (auto* c = interfaceOf(*it); c && c->isValid() && c->rect().contains(x, y)) return c;
        return nullptr;
    }

private:
    WindowAccessible& self() const { return const_cast<WindowAccessible&>(*this); }
    WindowHost* host_;
};

// Asked about every object Qt's accessibility meets, the web engine's among them, some still being made (their
// dynamic type not yet theirs, where a dynamic_cast crashed): the window hosts are known by address instead.
QAccessibleInterface* windowHostFactory(const QString&, QObject* object) {
    for (WindowHost* host : hosts())
        if (static_cast<QObject*>(host) == object) return new WindowAccessible(host);
    return nullptr;
}

std::function<void(QAccessibleEvent&)>& eventObserver() {
    static auto* observer = new std::function<void(QAccessibleEvent&)>;
    return *observer;
}

void send(QAccessibleEvent& event) {
    QAccessible::updateAccessibility(&event);
    if (auto& observer = eventObserver()) observer(event);
}

// Whether assistive technology listens, as the accessibility bridge (or a test) says when it changes: Qt's own
// answer asks the platform's bridge, which the offscreen platform has none of.
class Listening final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { on = active; }
    bool on = false;
};

Listening& listening() {
    static auto* observer = new Listening;
    return *observer;
}

bool someoneListens() { return listening().on || QAccessible::isActive(); }

// The states a frame may change; the focus is told as it moves.
QAccessible::State changedStates(const QAccessible::State& a, const QAccessible::State& b) {
    QAccessible::State changed;
    changed.disabled = a.disabled != b.disabled;
    changed.pressed = a.pressed != b.pressed;
    changed.checked = a.checked != b.checked;
    changed.selected = a.selected != b.selected;
    changed.offscreen = a.offscreen != b.offscreen;
    changed.editable = a.editable != b.editable;
    changed.focusable = a.focusable != b.focusable;
    changed.passwordEdit = a.passwordEdit != b.passwordEdit;
    changed.readOnly = a.readOnly != b.readOnly;
    return changed;
}

bool anyState(const QAccessible::State& s) {
    return s.disabled || s.pressed || s.checked || s.selected || s.offscreen || s.editable || s.focusable ||
           s.passwordEdit || s.readOnly;
}

void takeSnapshot(Published& object, QAccessibleInterface& iface) {
    object.name = iface.text(QAccessible::Name);
    object.description = iface.text(QAccessible::Description);
    object.state = iface.state();
    if (auto* text = iface.textInterface()) object.text = text->text(0, text->characterCount());
    object.snapshotTaken = true;
}

void tellChanges(Published& object) {
    QAccessibleInterface* iface = object.interface();
    // What is not on screen now is told when it comes back, by its new parent.
    if (!iface->isValid()) return;
    if (!object.snapshotTaken) {
        takeSnapshot(object, *iface);
    } else {
        if (QString name = iface->text(QAccessible::Name); name != object.name) {
            object.name = name;
            QAccessibleEvent event(iface, QAccessible::NameChanged);
            send(event);
        }
        if (QString description = iface->text(QAccessible::Description); description != object.description) {
            object.description = description;
            QAccessibleEvent event(iface, QAccessible::DescriptionChanged);
            send(event);
        }
        QAccessible::State state = iface->state();
        if (auto changed = changedStates(object.state, state); anyState(changed)) {
            object.state = state;
            QAccessibleStateChangeEvent event(iface, changed);
            send(event);
        }
        if (auto* textInterface = iface->textInterface()) {
            QString text = textInterface->text(0, textInterface->characterCount());
            if (text != object.text) {
                QAccessibleTextUpdateEvent event(iface, 0, object.text, text);
                object.text = text;
                send(event);
            }
        }
    }
    if (!object.childrenShown) return;
    // Copies: telling a reader makes it ask for children again, which replaces the object's list.
    const auto before = object.children;
    const auto now = object.showChildren();
    if (now == before) return;
    for (auto id : before) {
        if (std::find(now.begin(), now.end(), id) != now.end()) continue;
        auto* gone = interfaceOf(id);
        auto* published = gone ? publishedOf(gone) : nullptr;
        if (!published) continue;
        published->leaving = iface;
        QAccessibleEvent event(gone, QAccessible::ObjectDestroyed);
        send(event);
        published->leaving = nullptr;
    }
    for (auto id : now) {
        if (std::find(before.begin(), before.end(), id) != before.end()) continue;
        if (auto* added = interfaceOf(id)) {
            QAccessibleEvent event(added, QAccessible::ObjectCreated);
            send(event);
        }
    }
}

}  // namespace ui::detail::accessibility

namespace ui::detail {

// Names qualified: in a batch of sources, a using-directive here would reach the files after this one.
void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibility::windowHostFactory);
        QAccessible::installActivationObserver(&accessibility::listening());
        return true;
    }();
    (void)installed;
}

void accessibilityHostCreated(WindowHost& host) { accessibility::hosts().push_back(&host); }

void accessibilityHostDestroyed(WindowHost& host) {
    auto& all = accessibility::hosts();
    all.erase(std::remove(all.begin(), all.end(), &host), all.end());
}

void accessibilityFocusChanged(Window& window) {
    if (!accessibility::someoneListens() || !accessibility::hostOf(window)) return;
    auto view = std::dynamic_pointer_cast<View>(window.firstResponder());
    if (!view || accessibility::kindOf(*view) == accessibility::Kind::none) return;
    auto* iface = accessibility::interfaceOf(accessibility::idForView(view));
    if (!iface) return;
    QAccessibleEvent event(iface, QAccessible::Focus);
    accessibility::send(event);
}

void accessibilityFrameDrawn() {
    auto& everything = accessibility::everything();
    if (!accessibility::someoneListens() || everything.empty()) return;
    // Telling makes interfaces for new children; they are told of from the next frame on.
    const auto objects = everything;
    for (auto* object : objects)
        if (std::find(everything.begin(), everything.end(), object) != everything.end())
            accessibility::tellChanges(*object);
    std::vector<QAccessible::Id> gone;
    for (auto* object : everything)
        if (object->isGone()) gone.push_back(QAccessible::uniqueId(object->interface()));
    for (auto id : gone) QAccessible::deleteAccessibleInterface(id);
}

}  // namespace ui::detail

namespace ui::testing {
void observeAccessibilityEvents(std::function<void(QAccessibleEvent&)> observer) {
    detail::accessibility::eventObserver() = std::move(observer);
}
}  // namespace ui::testing
