#pragma once

#include "core/AssetTable.h"
#include "core/ForwardedLaunch.h"
#include "core/HostConfiguration.h"
#include "shell/NavigationController.h"
#include "shell/Shell.h"
#include "shell/gtk/CommandBridge.h"

#include <chrono>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace Treplinor {

// The WebKitGTK 4.1 backend: one window, one web view, the app origin.
class GtkShell final : public Shell {
public:
    // GTK must already be initialised.
    GtkShell(HostConfiguration const& configuration, AssetTable const& assets, NavigationController& navigation,
        CommandBridge& bridge, std::chrono::steady_clock::time_point started_at);
    ~GtkShell() override;
    GtkShell(GtkShell const&) = delete;
    GtkShell& operator=(GtkShell const&) = delete;

    bool start_service(NativeService service) override;
    bool register_url_scheme(std::string_view scheme) override;
    void subscribe_to_deep_links(DeepLinkHandler handler) override;
    void set_second_instance_handler(SecondInstanceHandler handler) override;
    void create_main_window(MainWindowConfig const& config, std::string const& entry_url) override;
    int run() override;

    // A later copy's command line, on the main thread: the deep-link service
    // reports its links, then the single-instance callback runs.
    void deliver_forwarded_launch(ForwardedLaunch const& launch);

    // Null until the window exists and after it has closed.
    GtkWindow* main_window() const { return m_window ? GTK_WINDOW(m_window) : nullptr; }

private:
    WebKitWebView* open_window(bool controlled_by_automation);
    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer self);

    HostConfiguration const& m_configuration;
    AssetTable const& m_assets;
    NavigationController& m_navigation;
    CommandBridge& m_bridge;
    std::chrono::steady_clock::time_point m_started_at;
    WebKitWebsiteDataManager* m_data_manager { nullptr };
    WebKitWebContext* m_context { nullptr };
    GtkWidget* m_window { nullptr };
    std::optional<MainWindowConfig> m_window_config;
    std::string m_entry_url;
    DeepLinkHandler m_deep_link_handler;
    SecondInstanceHandler m_second_instance_handler;
};

}
