/*
 * Checks for and runs fingerprint verification through fprintd on the system D-Bus, and hands the
 * outcome to the caller on the main queue. A context takes the backend in force when it is
 * created, asks it for its capability, and starts a verification only when nothing makes that
 * unavailable. The fprintd backend runs each verification on a separate thread, where a private
 * GLib context delivers the daemon's signals and a timeout to one shared result record. The reader
 * has to be claimed before verification starts, and is stopped and released afterwards. Failures
 * travel as LAErrorDomain errors built in one place.
 */
#include "Platform/Security/LocalAuthContext.h"

#include <gio/gio.h>

#include <thread>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace platform {
namespace {

// Guards backendOverride, which a test may replace while another thread creates a context.
std::mutex backendMutex;
std::shared_ptr<LocalAuthBackend> backendOverride;

constexpr const char* fprintService = "net.reactivated.Fprint";
constexpr const char* fprintManagerPath = "/net/reactivated/Fprint/Manager";
constexpr const char* fprintManager = "net.reactivated.Fprint.Manager";
constexpr const char* fprintDevice = "net.reactivated.Fprint.Device";
// The daemon starts on demand over D-Bus; a few seconds covers that start.
constexpr int callTimeoutMs = 3000;
// There is no prompt with a cancel button here: a verification nobody
// answers gives the reader back after this long.
constexpr unsigned verifyTimeoutSeconds = 30;

// One D-Bus call to fprintd; null on failure, with the remote error's name.
GVariant* callFprint(GDBusConnection* bus, const std::string& path, const char* interface, const char* method,
                     GVariant* parameters, const char* replyType, std::string* errorName = nullptr) {
    // GLib requires the error pointer to be null on entry. A floating `parameters` value is
    // consumed by the call, so callers never unref what they pass, but they own the returned
    // reply.
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, fprintService, path.c_str(), interface, method, parameters,
                                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, &error);
    if (error) {
        if (errorName) {
            // Null when the error did not come from the remote side, such as a local timeout;
            // errorName then becomes empty and matches none of the fprintd names that callers
            // compare with.
            gchar* name = g_dbus_error_get_remote_error(error);
            *errorName = name ? name : "";
            g_free(name);
        }
        g_error_free(error);
    }
    return reply;
}

// The bus's unique name of the daemon now owning `name`: signals are taken
// only from it, since any client on the bus can send a signal that claims to
// come from a well-known name's path and interface.
std::string nameOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, nullptr);
    // An empty result means the owner is unknown; onVerifyStatus then accepts no signal at all.
    if (!reply) return {};
    const gchar* owner = nullptr;
    g_variant_get(reply, "(&s)", &owner);
    std::string result = owner;
    g_variant_unref(reply);
    return result;
}

std::optional<std::string> defaultDevice(GDBusConnection* bus) {
    GVariant* reply = callFprint(bus, fprintManagerPath, fprintManager, "GetDefaultDevice", nullptr, "(o)");
    if (!reply) return std::nullopt;
    // The "&" in the format borrows the text from the reply, so it is copied into a string before
    // the reply is released.
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    std::string device = path;
    g_variant_unref(reply);
    return device;
}

// fprintd, where the system has one with a reader. An empty user name means
// the user running the app.
class FprintdBackend final : public LocalAuthBackend {
public:
    // Tells apart three outcomes: no bus or no reader gives type none with biometryNotAvailable; a
    // reader without fingers gives touchID with biometryNotEnrolled; a reader with at least one
    // finger gives touchID and no error. The calls are synchronous, so the caller waits for the
    // daemon.
    Capability capability() override {
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
        if (!bus) return {LABiometryType::none, localAuthError(LAErrorCode::biometryNotAvailable)};
        Capability result;
        if (const auto device = defaultDevice(bus)) {
            // A reader without enrolled fingers still reports its type, as a
            // phone with a sensor but no enrolled finger does.
            result.biometryType = LABiometryType::touchID;
            std::string errorName;
            GVariant* fingers = callFprint(bus, *device, fprintDevice, "ListEnrolledFingers", g_variant_new("(s)", ""),
                                           "(as)", &errorName);
            // Having no fingers can arrive as an error or as an empty list, and both end as
            // biometryNotEnrolled. Any other failed call, a timeout included, becomes
            // biometryNotAvailable while the type stays touchID.
            if (!fingers) {
                result.unavailable = localAuthError(errorName == "net.reactivated.Fprint.Error.NoEnrolledPrints"
                                                        ? LAErrorCode::biometryNotEnrolled
                                                        : LAErrorCode::biometryNotAvailable);
            } else {
                GVariant* list = g_variant_get_child_value(fingers, 0);
                if (g_variant_n_children(list) == 0)
                    result.unavailable = localAuthError(LAErrorCode::biometryNotEnrolled);
                g_variant_unref(list);
                g_variant_unref(fingers);
            }
        } else {
            result.unavailable = localAuthError(LAErrorCode::biometryNotAvailable);
        }
        g_object_unref(bus);
        return result;
    }

    void evaluate(const std::string& localizedReason, Reply reply) override {
        // A verification waits for a finger for as long as it takes: it runs on
        // a thread of its own with its own GLib context for the daemon's signals.
        std::thread([localizedReason, reply = std::move(reply)] {
            // Blocks this thread until verify has a result, so the reply runs here and not on the
            // thread that called evaluate. The lambda owns copies of the text and the reply
            // because the detached thread can outlive the caller's arguments.
            auto [success, error] = verify(localizedReason);
            reply(success, error);
        }).detach();
    }

private:
    // The state of one verification, living on verify's stack and reached by the signal and
    // timeout callbacks through a raw pointer. Both callbacks run on verify's own thread, so it
    // needs no lock. `success` starts false, so a path that only sets `error` already reports a
    // failure.
    struct Verification {
        bool finished = false;
        bool success = false;
        std::optional<Error> error;
        std::string daemon;
    };

    static void finish(Verification& verification, bool success, std::optional<Error> error) {
        verification.finished = true;
        verification.success = success;
        verification.error = std::move(error);
    }

    static void onVerifyStatus(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar*,
                               GVariant* parameters, gpointer data) {
        auto& verification = *static_cast<Verification*>(data);
        if (!sender || verification.daemon.empty() || verification.daemon != sender) return;
        // g_variant_get needs a value that matches its format, so a signal of another shape is
        // dropped before unpacking.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sb)"))) return;
        const gchar* status = nullptr;
        gboolean done = FALSE;
        g_variant_get(parameters, "(&sb)", &status, &done);
        const std::string result = status;
        if (result == "verify-match") {
            finish(verification, true, std::nullopt);
        } else if (result == "verify-no-match") {
            // A finger that does not match ends the whole verification; another attempt needs a
            // new evaluate call.
            finish(verification, false, localAuthError(LAErrorCode::authenticationFailed));
        } else if (done || result == "verify-disconnected" || result == "verify-unknown-error") {
            // `done` catches final statuses not named here: an unknown status with done true ends
            // as systemCancel, while "verify-retry-scan" with done false leaves `finished` false
            // and the loop waiting.
            finish(verification, false, localAuthError(LAErrorCode::systemCancel));
        }
        // Anything else ("verify-retry-scan", a swipe too short) waits for another try.
    }

    static std::pair<bool, std::optional<Error>> verify(const std::string& reason) {
        // Signal callbacks are delivered to the context that is thread-default at the time of
        // subscribing, so this one must be pushed before the subscription is made.
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        Verification verification;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
        const auto device = bus ? defaultDevice(bus) : std::nullopt;
        std::string errorName;
        GVariant* claimed =
            device ? callFprint(bus, *device, fprintDevice, "Claim", g_variant_new("(s)", ""), nullptr, &errorName)
                   : nullptr;
        if (!claimed) {
            // With no bus or no reader, Claim is never sent and errorName stays empty, which gives
            // biometryNotAvailable. A reader claimed elsewhere gives systemCancel, since it exists
            // but is busy.
            verification.error = localAuthError(errorName == "net.reactivated.Fprint.Error.AlreadyInUse"
                                                    ? LAErrorCode::systemCancel
                                                    : LAErrorCode::biometryNotAvailable);
        } else {
            g_variant_unref(claimed);
            verification.daemon = nameOwner(bus, fprintService);
            // Subscribed before VerifyStart so that an early result is not missed; it waits in the
            // context until the loop below runs.
            const guint subscription = g_dbus_connection_signal_subscribe(
                bus, fprintService, fprintDevice, "VerifyStatus", device->c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                &FprintdBackend::onVerifyStatus, &verification, nullptr);
            GVariant* started =
                callFprint(bus, *device, fprintDevice, "VerifyStart", g_variant_new("(s)", "any"), nullptr, &errorName);
            if (!started) {
                verification.error = localAuthError(errorName == "net.reactivated.Fprint.Error.NoEnrolledPrints"
                                                        ? LAErrorCode::biometryNotEnrolled
                                                        : LAErrorCode::biometryNotAvailable);
            } else {
                g_variant_unref(started);
                // The desktop shows no system prompt: the console tells the user what is asked.
                consoleLine(reason + " (touch the fingerprint reader)");
                GSource* timeout = g_timeout_source_new_seconds(verifyTimeoutSeconds);
                g_source_set_callback(
                    timeout,
                    [](gpointer data) -> gboolean {
                        auto& pending = *static_cast<Verification*>(data);
                        // Keeps a result that a signal has already set from being overwritten by
                        // the timeout.
                        if (!pending.finished) finish(pending, false, localAuthError(LAErrorCode::systemCancel));
                        return G_SOURCE_REMOVE;
                    },
                    &verification, nullptr);
                // Attached to the private context, so the blocking iteration below wakes for a
                // signal or for the timeout. Without it, a verification nobody answers would hold
                // this thread and the claimed reader indefinitely.
                g_source_attach(timeout, context);
                while (!verification.finished) g_main_context_iteration(context, TRUE);
                // Takes the source off the context when a signal came first; harmless if the
                // timeout has already fired and removed itself.
                g_source_destroy(timeout);
                g_source_unref(timeout);
                if (GVariant* stopped = callFprint(bus, *device, fprintDevice, "VerifyStop", nullptr, nullptr))
                    g_variant_unref(stopped);
            }
            // Done while `verification` still exists, because the subscription holds its address.
            // Release follows even when VerifyStart failed, since the claim was made before it.
            g_dbus_connection_signal_unsubscribe(bus, subscription);
            if (GVariant* released = callFprint(bus, *device, fprintDevice, "Release", nullptr, nullptr))
                g_variant_unref(released);
        }
        if (bus) g_object_unref(bus);
        // Must happen on the thread that pushed the context, and before the last reference to it
        // is dropped.
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
        return {verification.success, verification.error};
    }
};

std::shared_ptr<LocalAuthBackend> currentBackend() {
    std::lock_guard lock(backendMutex);
    if (backendOverride) return backendOverride;
    // Made on first need and then shared by every context that uses it; a process that always has
    // an override never creates it.
    static auto fprintd = std::make_shared<FprintdBackend>();
    return fprintd;
}

}  // namespace

// The code is kept even when it has no text of its own: 42 gives an error with code 42 and
// "Authentication failed."
Error localAuthError(int code) {
    std::string description;
    switch (code) {
    case LAErrorCode::authenticationFailed: description = "The fingerprint was not recognised."; break;
    case LAErrorCode::userCancel: description = "Canceled by user."; break;
    case LAErrorCode::userFallback: description = "Fallback authentication mechanism selected."; break;
    case LAErrorCode::systemCancel: description = "Authentication was canceled by the system."; break;
    case LAErrorCode::passcodeNotSet: description = "Passcode not set."; break;
    case LAErrorCode::biometryNotAvailable: description = "Biometry is not available on this device."; break;
    case LAErrorCode::biometryNotEnrolled: description = "No identities are enrolled."; break;
    default: description = "Authentication failed."; break;
    }
    return Error{LAErrorDomain, code, description};
}

// The backend is fixed here, so a later setLocalAuthBackend changes only contexts created after
// it.
std::shared_ptr<LocalAuthContext> LocalAuthContext::create() {
    return std::make_shared<LocalAuthContext>(currentBackend());
}

LocalAuthContext::LocalAuthContext(std::shared_ptr<LocalAuthBackend> backend) : backend_(std::move(backend)) {}

bool LocalAuthContext::canEvaluatePolicy(Error* error) {
    // Asked before taking the lock, so a slow D-Bus answer does not hold up threads reading
    // biometryType().
    const auto capability = backend_->capability();
    {
        std::lock_guard lock(mutex_);
        biometryType_ = capability.biometryType;
    }
    // `error` is left untouched when authentication can run, so callers should go by the return
    // value.
    if (capability.unavailable && error) *error = *capability.unavailable;
    return !capability.unavailable;
}

LABiometryType LocalAuthContext::biometryType() const {
    std::lock_guard lock(mutex_);
    return biometryType_;
}

void LocalAuthContext::evaluatePolicy(const std::string& localizedReason, Reply reply) {
    // Wraps the caller's reply so that both the early refusal and the backend's answer, from
    // whatever thread, are queued on main. An empty reply is accepted and simply not called.
    auto onMain = [reply = std::move(reply)](bool success, const std::optional<Error>& error) {
        DispatchQueue::main().async([reply, success, error] {
            if (reply) reply(success, error);
        });
    };
    // The capability is checked on the calling thread, and this check does not update
    // biometryType_; only canEvaluatePolicy does.
    if (const auto capability = backend_->capability(); capability.unavailable) {
        onMain(false, capability.unavailable);
        return;
    }
    backend_->evaluate(localizedReason, std::move(onMain));
}

namespace testing {

void setLocalAuthBackend(std::shared_ptr<LocalAuthBackend> backend) {
    // Contexts that already hold the previous backend keep it alive through their shared pointer,
    // so replacing it during a verification does not pull it away from them.
    std::lock_guard lock(backendMutex);
    backendOverride = std::move(backend);
}

}  // namespace testing
}  // namespace platform
