/*
 * Builds the single WebKitGTK window and web view that the app runs in, and passes launches from
 * later copies to stored handlers. The constructor creates a persistent data manager and a web
 * context, registers the app scheme and attaches the command bridge. create_main_window stores the
 * window config and entry URL, and open_window builds the window from them: at once, or under
 * automation when the driver's session asks for a view. The window's destroy handler clears
 * m_window and quits the main loop that run() entered. deliver_forwarded_launch calls the
 * deep-link handler, then the second-instance handler.
 */
#include "shell/gtk/GtkShell.h"

#include "core/AppIcons.h"
#include "core/AppIdentity.h"
#include "core/DeepLinks.h"
#include "shell/gtk/AppSchemeHandler.h"
#include "shell/gtk/MountProbe.h"
#include "shell/gtk/WebViewPolicy.h"
#include "shell/xdg/XdgUrlSchemeRegistration.h"

#include <cstdlib>
#include <filesystem>

namespace Treplinor {

namespace {

// Without a GPU render node, WebKit's compositing runs on software GL, which
// loads LLVM into the web process (~90 MB more) without drawing any faster.
bool has_gpu_render_node()
{
    // A null result, because there is no /dev/dri or it cannot be read, counts as having no render
    // node.
    GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
    if (!dir)
        return false;
    bool found = false;
    // The loop reads to the end even after a match, since only presence matters: one entry such as
    // renderD128 is enough to return true.
    while (char const* name = g_dir_read_name(dir)) {
        if (g_str_has_prefix(name, "renderD"))
            found = true;
    }
    g_dir_close(dir);
    return found;
}

// The compiled-in icons, every size, so the window manager picks its own.
void set_window_icons(GtkWindow* window)
{
    // Each icon is decoded as a PNG, and an icon that fails to load is skipped rather than ending
    // the loop.
    GList* pixbufs = nullptr;
    for (auto const& icon : app_icons()) {
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
        if (loader && gdk_pixbuf_loader_write(loader, icon.png.data(), icon.png.size(), nullptr)
            && gdk_pixbuf_loader_close(loader, nullptr)) {
            // The pixbuf belongs to the loader, so the list takes its own reference before the
            // loader is unreferenced below.
            if (auto* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader))
                pixbufs = g_list_append(pixbufs, g_object_ref(pixbuf));
        }
        if (loader)
            g_object_unref(loader);
    }
    // The window keeps its own references to the pixbufs, so the list and the references it holds
    // are dropped right after.
    gtk_window_set_icon_list(window, pixbufs);
    g_list_free_full(pixbufs, g_object_unref);
}

}

GtkShell::GtkShell(HostConfiguration const& configuration, AssetTable const& assets, NavigationController& navigation,
    CommandBridge& bridge, std::chrono::steady_clock::time_point started_at)
    : m_configuration(configuration)
    , m_assets(assets)
    , m_navigation(navigation)
    , m_bridge(bridge)
    , m_started_at(started_at)
{
    // A persistent data manager keeps the app origin's local storage across runs.
    m_data_manager = webkit_website_data_manager_new("base-data-directory", m_configuration.data_directory.c_str(),
        "base-cache-directory", m_configuration.cache_directory.c_str(), nullptr);
    // The context is built on the data manager, and the destructor releases both, context first.
    m_context = webkit_web_context_new_with_website_data_manager(m_data_manager);
    // The app scheme and the bridge go onto the context before any view exists, so the entry URL
    // can be served and commands answered from the first load.
    register_app_scheme(m_context, m_assets);
    m_bridge.attach_to_context(m_context);
    // Only under automation does the context accept driver sessions; `this` is the signal's user
    // data, so the shell must outlive the context.
    if (m_configuration.automation) {
        webkit_web_context_set_automation_allowed(m_context, TRUE);
        g_signal_connect(m_context, "automation-started", G_CALLBACK(on_automation_started), this);
    }
}

GtkShell::~GtkShell()
{
    g_clear_object(&m_context);
    g_clear_object(&m_data_manager);
}

// The argument is ignored and every service reports success.
bool GtkShell::start_service(NativeService service)
{
    // The services built so far (opener, dialogs, notifications, the push
    // plugin, process) have no start-up work of their own on this desktop;
    // their commands are on the bridge before the window exists.
    static_cast<void>(service);
    return true;
}

bool GtkShell::register_url_scheme(std::string_view scheme)
{
    // The lookup reads the process environment and gives nullopt for an unset variable.
    auto folders = xdg_folders([](char const* name) -> std::optional<std::string> {
        if (char const* value = std::getenv(name))
            return std::string(value);
        return std::nullopt;
    });
    std::error_code error;
    // The registration names the running binary's real path, read through the /proc/self/exe link.
    auto const executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Failing to find the folders or to read the link both report false without registering
    // anything.
    if (!folders || error)
        return false;
    // The helper's result is negated, so a result from it that tests false counts as success.
    return !register_url_scheme_for_user(*folders, scheme, executable.string());
}

void GtkShell::subscribe_to_deep_links(DeepLinkHandler handler) { m_deep_link_handler = std::move(handler); }

void GtkShell::set_second_instance_handler(SecondInstanceHandler handler)
{
    m_second_instance_handler = std::move(handler);
}

void GtkShell::deliver_forwarded_launch(ForwardedLaunch const& launch)
{
    // Only arguments with DEEP_LINK_SCHEME reach the deep-link handler, and only when there is at
    // least one. The second-instance handler then gets all the arguments either way.
    auto const links = links_of_scheme(launch.arguments, DEEP_LINK_SCHEME);
    if (!links.empty() && m_deep_link_handler)
        m_deep_link_handler(links);
    if (m_second_instance_handler)
        m_second_instance_handler(launch.arguments, launch.working_directory);
}

void GtkShell::create_main_window(MainWindowConfig const& config, std::string const& entry_url)
{
    // The config and URL are kept because under automation the window is built later, from the
    // session's create-web-view request.
    m_window_config = config;
    m_entry_url = entry_url;
    // Under automation the driver asks for the view; it gets this same window.
    if (!m_configuration.automation)
        open_window(false);
}

WebKitWebView* GtkShell::open_window(bool controlled_by_automation)
{
    // Returns null while a window is open, so a second automation request gets no view, and
    // returns null before create_main_window has stored a config.
    if (m_window || !m_window_config)
        return nullptr;
    auto const& config = *m_window_config;

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_user_agent(settings, std::string(config.user_agent).c_str());
    webkit_settings_set_enable_developer_extras(settings, m_configuration.development_mode);
    // With no render node, hardware acceleration is switched off for this view altogether.
    if (!has_gpu_render_node())
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context, "settings", settings,
        "is-controlled-by-automation", controlled_by_automation, "user-content-manager", m_bridge.content_manager(),
        nullptr));
    // The view holds the settings from here on, so this reference is dropped.
    g_object_unref(settings);
    // The bridge learns of the view before the entry page starts loading.
    m_bridge.set_view(view);

    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    auto* window = GTK_WINDOW(m_window);
    gtk_window_set_title(window, std::string(config.title).c_str());
    set_window_icons(window);
    gtk_widget_set_name(m_window, std::string(config.label).c_str());
    gtk_window_set_default_size(window, config.width, config.height);
    // Only the minimum size fields are read, because only GDK_HINT_MIN_SIZE is passed.
    GdkGeometry minimum {};
    minimum.min_width = config.min_width;
    minimum.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
    if (config.centred)
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(view));

    // The page's window.close() destroys m_window through this policy, which runs the destroy
    // handler below.
    attach_navigation_policy(view, m_window, m_navigation);
    // Closing the main window ends the process.
    g_signal_connect(m_window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
        // Clearing m_window makes main_window() return null. Quitting the loop lets run() return.
        static_cast<GtkShell*>(self)->m_window = nullptr;
        gtk_main_quit();
    }),
        this);

    webkit_web_view_load_uri(view, m_entry_url.c_str());
    // The mount probe runs only when start-up measurement is on.
    if (m_configuration.measure_startup)
        watch_for_mount(view, m_started_at);
    gtk_widget_show_all(m_window);
    gtk_widget_grab_focus(GTK_WIDGET(view));
    return view;
}

void GtkShell::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self)
{
    // The driver matches the session by application name, not browserName.
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, std::string(APP_IDENTITY.product_name).c_str());
    webkit_application_info_set_version(info, VERSION_NUMBERS.major, VERSION_NUMBERS.minor, VERSION_NUMBERS.micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // Each session's request for a view goes to open_window(true).
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), self);
}

WebKitWebView* GtkShell::on_automation_create_web_view(WebKitAutomationSession*, gpointer self)
{
    return static_cast<GtkShell*>(self)->open_window(true);
}

int GtkShell::run()
{
    // Blocks until gtk_main_quit from the window's destroy handler, then always returns 0.
    gtk_main();
    return 0;
}

}
