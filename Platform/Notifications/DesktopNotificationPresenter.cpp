// Shows delivered notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus) and reports clicks on
// them. Without a session bus or service the notifications stay in the
// center's lists only. All D-Bus traffic runs on one thread of ours with its
// own GLib main loop, so the main thread never waits for the bus and the
// service's signals arrive whatever drives the main loop.

#include <gio/gio.h>

#include <map>
#include <mutex>
#include <thread>

#include "Platform/Core/Console.h"
#include "Platform/Notifications/UserNotificationCenter.h"

namespace platform::detail {
namespace {

constexpr const char* serviceName = "org.freedesktop.Notifications";
constexpr const char* servicePath = "/org/freedesktop/Notifications";
constexpr int callTimeoutMs = 5000;

class DesktopNotificationPresenter final : public NotificationPresenter {
public:
    DesktopNotificationPresenter() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
        thread_ = std::thread([this] { run(); });
    }

    ~DesktopNotificationPresenter() override {
        post([this] { g_main_loop_quit(loop_); });
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    // The desktop asks the user nothing: notifications are granted, and shown
    // wherever the session has a service for them.
    void requestAuthorization(unsigned, std::function<void(bool)> reply) override { reply(true); }

    void show(const UserNotification& notification) override {
        post([this, notification] { notify(notification); });
    }

    void withdraw(const std::vector<std::string>& identifiers) override {
        post([this, identifiers] {
            for (const auto& identifier : identifiers) {
                const auto found = desktopIds_.find(identifier);
                if (found == desktopIds_.end()) continue;
                call("CloseNotification", g_variant_new("(u)", found->second), nullptr);
            }
        });
    }

    // The freedesktop service has no application badge; the number lives in the center.
    void setBadgeNumber(int) override {}

private:
    static void invokeWork(gpointer data) { (*static_cast<std::function<void()>*>(data))(); }

    void post(std::function<void()> work) {
        g_main_context_invoke_full(
            context_, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                invokeWork(data);
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(work)),
            [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }

    void run() {
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        if (bus_) {
            g_dbus_connection_signal_unsubscribe(bus_, actionSubscription_);
            g_dbus_connection_signal_unsubscribe(bus_, closedSubscription_);
            g_object_unref(bus_);
            bus_ = nullptr;
        }
        g_main_context_pop_thread_default(context_);
    }

    // Connects on first use, on the loop's thread, so signal callbacks run there.
    bool connect() {
        if (bus_) return true;
        if (unavailable_) return false;
        GError* error = nullptr;
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus_) {
            unavailable_ = true;
            consoleLine(std::string("Desktop notifications are off: no session bus (") +
                        (error ? error->message : "unknown") + ").");
            if (error) g_error_free(error);
            return false;
        }
        actionSubscription_ = g_dbus_connection_signal_subscribe(
            bus_, serviceName, serviceName, "ActionInvoked", servicePath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            &DesktopNotificationPresenter::onActionInvoked, this, nullptr);
        closedSubscription_ = g_dbus_connection_signal_subscribe(
            bus_, serviceName, serviceName, "NotificationClosed", servicePath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            &DesktopNotificationPresenter::onClosed, this, nullptr);
        return true;
    }

    GVariant* call(const char* method, GVariant* parameters, const GVariantType* replyType) {
        if (!connect()) {
            g_variant_unref(g_variant_ref_sink(parameters));
            return nullptr;
        }
        GError* error = nullptr;
        GVariant* reply =
            g_dbus_connection_call_sync(bus_, serviceName, servicePath, serviceName, method, parameters, replyType,
                                        G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, &error);
        if (!reply && !warned_) {
            warned_ = true;
            consoleLine(std::string("Desktop notifications are not shown: ") + (error ? error->message : "unknown"));
        }
        if (error) g_error_free(error);
        return reply;
    }

    void notify(const UserNotification& notification) {
        const auto& request = notification.request;
        const auto previous = desktopIds_.find(request.identifier);
        const guint32 replaces = previous == desktopIds_.end() ? 0 : previous->second;

        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        // "default" is the action of a click on the notification itself.
        g_variant_builder_add(&actions, "s", "default");
        g_variant_builder_add(&actions, "s", "Open");
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        if (request.content.sound == NotificationSound::none)
            g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));

        GVariant* reply = call("Notify",
                               g_variant_new("(susssasa{sv}i)", "Kestrova", replaces, "", request.content.title.c_str(),
                                             request.content.body.c_str(), &actions, &hints, -1),
                               G_VARIANT_TYPE("(u)"));
        if (!reply) return;
        // Clicks are believed only from the service that showed the
        // notification; it may have been restarted since the last one.
        owner_ = nameOwner();
        guint32 desktopId = 0;
        g_variant_get(reply, "(u)", &desktopId);
        g_variant_unref(reply);
        desktopIds_[request.identifier] = desktopId;
    }

    std::string nameOwner() {
        GVariant* reply =
            g_dbus_connection_call_sync(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "GetNameOwner", g_variant_new("(s)", serviceName), G_VARIANT_TYPE("(s)"),
                                        G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, nullptr);
        if (!reply) return {};
        const gchar* owner = nullptr;
        g_variant_get(reply, "(&s)", &owner);
        std::string result = owner;
        g_variant_unref(reply);
        return result;
    }

    // Any client on the bus can send a signal naming the service's path and
    // interface: only the service's own unique name counts.
    bool fromService(const gchar* sender) const { return sender && !owner_.empty() && owner_ == sender; }

    const std::string* identifierFor(guint32 desktopId) const {
        for (const auto& [identifier, id] : desktopIds_)
            if (id == desktopId) return &identifier;
        return nullptr;
    }

    static void onActionInvoked(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                                GVariant* parameters, gpointer self) {
        auto* presenter = static_cast<DesktopNotificationPresenter*>(self);
        if (!presenter->fromService(sender) || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
        guint32 desktopId = 0;
        const gchar* action = nullptr;
        g_variant_get(parameters, "(u&s)", &desktopId, &action);
        // The service sends every application's signals: only our own ids count.
        if (const auto* identifier = presenter->identifierFor(desktopId);
            identifier && std::string(action) == "default")
            presenter->interacted(*identifier, Interaction::opened);
    }

    static void onClosed(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer self) {
        auto* presenter = static_cast<DesktopNotificationPresenter*>(self);
        if (!presenter->fromService(sender) || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) return;
        guint32 desktopId = 0, reason = 0;
        g_variant_get(parameters, "(uu)", &desktopId, &reason);
        const auto* identifier = presenter->identifierFor(desktopId);
        if (!identifier) return;
        // Only the user's own dismissal (reason 2) removes it: an expired
        // one stays in the desktop's history, and a click was reported already.
        const std::string closed = *identifier;
        presenter->desktopIds_.erase(closed);
        if (reason == 2) presenter->interacted(closed, Interaction::dismissed);
    }

    GMainContext* context_;
    GMainLoop* loop_;
    std::thread thread_;
    // Everything below is touched on the loop's thread only.
    GDBusConnection* bus_ = nullptr;
    bool unavailable_ = false;
    bool warned_ = false;
    std::string owner_;
    guint actionSubscription_ = 0;
    guint closedSubscription_ = 0;
    std::map<std::string, guint32> desktopIds_;
};

}  // namespace

std::shared_ptr<NotificationPresenter> makeDesktopNotificationPresenter() {
    return std::make_shared<DesktopNotificationPresenter>();
}

}  // namespace platform::detail
