// The yardstick of the host's start-up figures: a plain WebKitGTK window that
// shows a one-line page, drivable by WebKitWebDriver like the host.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace {

// Each window loads this page; its one paragraph carries an id, so a driver can find it by id.
constexpr char const* PAGE = "<!doctype html><p id=line>Treplinor</p>";

// One context for every view; in automation mode it is also what the automation sessions come
// from.
WebKitWebContext* g_context = nullptr;
// Set by the first open_window and never cleared, so it records whether a window has ever been
// made.
GtkWidget* g_window = nullptr;
// --no-compositing: the setting the host takes on a machine without a GPU.
bool g_no_compositing = false;

// Makes the one window of the process and answers its view; a second call answers null, so an
// automation session can get only one view. Closing the page destroys the window, and destroying
// the window ends gtk_main.
WebKitWebView* open_window(bool controlled_by_automation)
{
    if (g_window)
        return nullptr;
    // The automation flag is true only for views handed to an automation session.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", g_context,
        "is-controlled-by-automation", controlled_by_automation, nullptr));
    g_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(g_window), 1440, 900);
    gtk_container_add(GTK_CONTAINER(g_window), GTK_WIDGET(view));
    g_signal_connect(g_window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(
        view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer) { gtk_widget_destroy(g_window); }), nullptr);
    // The base URI is about:blank, so the page loads from memory with no network.
    webkit_web_view_load_html(view, PAGE, "about:blank");
    gtk_widget_show_all(g_window);
    return view;
}

// Names the application for the session and answers each create-web-view request from that session
// with open_window(true).
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer)
{
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "bare-window");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
        G_CALLBACK(+[](WebKitAutomationSession*, gpointer) { return open_window(true); }), nullptr);
}

}

// Each flag is recognised anywhere in argv; with --automation no window opens until a session asks
// for one, otherwise one opens at once.
int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    bool automation = false;
    for (int i = 1; i < argc; ++i) {
        automation = automation || std::strcmp(argv[i], "--automation") == 0;
        g_no_compositing = g_no_compositing || std::strcmp(argv[i], "--no-compositing") == 0;
    }
    g_context = webkit_web_context_new();
    if (automation) {
        webkit_web_context_set_automation_allowed(g_context, TRUE);
        g_signal_connect(g_context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
    } else {
        open_window(false);
    }
    // Returns when the window is destroyed, through the destroy handler set in open_window.
    gtk_main();
    return 0;
}
