/*
 * Reads and changes the main window through GTK, fetching the window afresh from the m_window
 * callback on every call, so a call made before the window opens or after it closes sees null.
 * state() fills what it can and leaves the rest at defaults. The setters then do nothing or return
 * an error text, and nullopt means success. The badge does not touch the window: it is a
 * launcher-entry signal on the session bus.
 */
#include "shell/gtk/GtkWindowControl.h"

#include "core/AppIdentity.h"
#include "core/MainWindowConfig.h"

namespace Treplinor {

namespace {

constexpr char const* NO_WINDOW = "the main window is not open";

// A count of zero or below clears the badge.
std::optional<std::int64_t> clamp_badge(std::optional<std::int64_t> count)
{
    // For example, 0 and -3 both become nullopt, while 5 stays 5.
    if (!count || *count <= 0)
        return std::nullopt;
    return count;
}

}

WindowState GtkWindowControl::state()
{
    WindowState state;
    // The label is always filled; with no window, every other field keeps its default.
    state.label = std::string(MAIN_WINDOW.label);
    GtkWindow* window = m_window();
    if (!window)
        return state;
    auto* widget = GTK_WIDGET(window);
    // The title can be null, and then an empty string is stored.
    state.title = gtk_window_get_title(window) ? gtk_window_get_title(window) : "";
    state.focused = gtk_window_is_active(window);
    state.maximized = gtk_window_is_maximized(window);
    state.visible = gtk_widget_get_visible(widget);
    state.decorated = gtk_window_get_decorated(window);
    state.resizable = gtk_window_get_resizable(window);
    // A GdkWindow exists only once the widget is realized; until then, minimized, fullscreen and
    // the outer size keep their defaults.
    if (GdkWindow* gdk_window = gtk_widget_get_window(widget)) {
        auto flags = gdk_window_get_state(gdk_window);
        state.minimized = (flags & GDK_WINDOW_STATE_ICONIFIED) != 0;
        state.fullscreen = (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        GdkRectangle frame;
        // The frame extents include the decorations, so the outer size can exceed the inner one.
        gdk_window_get_frame_extents(gdk_window, &frame);
        state.outer_width = frame.width;
        state.outer_height = frame.height;
    }
    gtk_window_get_position(window, &state.x, &state.y);
    gtk_window_get_size(window, &state.inner_width, &state.inner_height);
    // An outer width still at 0 means no frame was read, so the outer size copies the inner one:
    // an unrealized 800×600 window reports 800×600 for both.
    if (state.outer_width == 0) {
        state.outer_width = state.inner_width;
        state.outer_height = state.inner_height;
    }
    state.scale_factor = gtk_widget_get_scale_factor(widget);
    gboolean dark = FALSE;
    // Dark theme comes from the global GTK setting, not from this window.
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    state.dark_theme = dark;
    return state;
}

void GtkWindowControl::set_title(std::string const& title)
{
    if (GtkWindow* window = m_window())
        gtk_window_set_title(window, title.c_str());
}

void GtkWindowControl::toggle_maximize()
{
    GtkWindow* window = m_window();
    if (!window)
        return;
    if (gtk_window_is_maximized(window))
        gtk_window_unmaximize(window);
    else
        gtk_window_maximize(window);
}

std::optional<std::string> GtkWindowControl::start_dragging()
{
    GtkWindow* window = m_window();
    if (!window)
        return std::string(NO_WINDOW);
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    if (!pointer)
        return std::string("no pointer to drag the window with");
    int x = 0;
    int y = 0;
    // The pointer's current position on the screen is where the move starts.
    gdk_device_get_position(pointer, nullptr, &x, &y);
    // The drag is started as if button 1 were held, from that pointer position.
    gtk_window_begin_move_drag(window, 1, x, y, GDK_CURRENT_TIME);
    return std::nullopt;
}

std::optional<std::string> GtkWindowControl::set_badge_count(std::optional<std::int64_t> count)
{
    GError* error = nullptr;
    // The error from getting the bus is discarded; only a null bus matters here.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    g_clear_error(&error);
    if (!bus)
        return std::string("badge count is not supported on this desktop");
    count = clamp_badge(count);
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    // With no count, 0 is sent and count-visible is false; a count of 7 sends 7 with count-visible
    // true.
    g_variant_builder_add(&properties, "{sv}", "count", g_variant_new_int64(count.value_or(0)));
    g_variant_builder_add(&properties, "{sv}", "count-visible", g_variant_new_boolean(count.has_value()));
    // The launcher entry is named by the app's package name with .desktop appended.
    std::string const app_uri = "application://" + std::string(APP_IDENTITY.package_name) + ".desktop";
    // With no destination, the signal is broadcast from object path "/"; g_variant_new consumes
    // the builder.
    gboolean sent = g_dbus_connection_emit_signal(bus, nullptr, "/", "com.canonical.Unity.LauncherEntry", "Update",
        g_variant_new("(sa{sv})", app_uri.c_str(), &properties), &error);
    std::optional<std::string> failure;
    // The GError's message is used when there is one, otherwise a fixed text.
    if (!sent)
        failure = error ? error->message : "badge count not sent";
    g_clear_error(&error);
    // The bus reference taken above is released on every path that got one.
    g_object_unref(bus);
    return failure;
}

}
