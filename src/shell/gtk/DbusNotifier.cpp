/*
 * Talks to the desktop notification service on the session bus through asynchronous GDBus calls
 * started on the main loop. Each call opens the session bus and carries its completion in a heap
 * Call, which the reply callback runs and then deletes. Availability asks the bus daemon whether
 * the notification name has an owner. Showing sends Notify with no actions and a desktop-entry
 * hint naming the package.
 */
#include "shell/gtk/DbusNotifier.h"

#include "core/AppIdentity.h"
#include "shell/gtk/MainThread.h"

#include <gio/gio.h>

namespace Treplinor {

namespace {

constexpr char const* SERVICE = "org.freedesktop.Notifications";
constexpr char const* PATH = "/org/freedesktop/Notifications";
// With this bound, a hung service still leads to a completion, with an error or false, within five
// seconds.
constexpr int CALL_TIMEOUT_MS = 5000;

// Null (and no error dialog, no autostart of a bus) when there is no session bus.
GDBusConnection* session_bus()
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    g_clear_error(&error);
    return bus;
}

// Wraps a completion so it can pass through the gpointer user data of a GDBus call.
template<typename Done>
struct Call {
    Done done;
};

}

// Every failure (no bus, a call error or a timeout) reports false, because has_owner stays FALSE
// when no answer arrives.
void DbusNotifier::query_available(std::function<void(bool)> done)
{
    invoke_on_main([done = std::move(done)]() mutable {
        GDBusConnection* bus = session_bus();
        if (!bus) {
            done(false);
            return;
        }
        g_dbus_connection_call(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", SERVICE), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* call = static_cast<Call<std::function<void(bool)>>*>(data);
                GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
                gboolean has_owner = FALSE;
                if (answer) {
                    g_variant_get(answer, "(b)", &has_owner);
                    g_variant_unref(answer);
                }
                call->done(has_owner);
                delete call;
            },
            new Call<std::function<void(bool)>> { std::move(done) });
        // Drops only the reference taken by session_bus once the call is under way.
        g_object_unref(bus);
    });
}

// Without a session bus, done gets a fixed message straight away on the main loop. In Notify, a
// replaces_id of 0 asks for a new notification, the icon is left empty, and an expire timeout of
// -1 lets the server choose.
void DbusNotifier::show(
    std::string const& title, std::string const& body, std::function<void(std::optional<std::string> error)> done)
{
    invoke_on_main([title, body, done = std::move(done)]() mutable {
        GDBusConnection* bus = session_bus();
        if (!bus) {
            done(std::string("Notificările nu sunt disponibile: nu există o sesiune de desktop."));
            return;
        }
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(
            &hints, "{sv}", "desktop-entry", g_variant_new_string(std::string(APP_IDENTITY.package_name).c_str()));
        std::string const app_name(APP_IDENTITY.product_name);
        g_dbus_connection_call(
            bus, SERVICE, PATH, SERVICE, "Notify",
            g_variant_new(
                "(susssasa{sv}i)", app_name.c_str(), 0u, "", title.c_str(), body.c_str(), &actions, &hints, -1),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* call = static_cast<Call<std::function<void(std::optional<std::string>)>>*>(data);
                GError* error = nullptr;
                GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
                // The notification id in the answer is not needed, so success is reported as no
                // error.
                if (answer) {
                    g_variant_unref(answer);
                    call->done(std::nullopt);
                } else {
                    call->done(std::string(error ? error->message : "notification not shown"));
                }
                g_clear_error(&error);
                delete call;
            },
            new Call<std::function<void(std::optional<std::string>)>> { std::move(done) });
        g_object_unref(bus);
    });
}

}
