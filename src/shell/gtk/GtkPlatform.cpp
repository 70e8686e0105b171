/*
 * Builds the GTK implementation of the desktop platform. It initialises GTK, then owns the bridge,
 * the opener, the dialog, the notifier, the window and process controls and, once create_shell has
 * run, the shell. The dialog, the window control and the front get the main window through a
 * getter that reads m_shell when called. They can therefore be built before the shell exists, and
 * they see null until it does.
 */
#include "core/AppIdentity.h"
#include "shell/DesktopPlatform.h"
#include "shell/gtk/CommandBridge.h"
#include "shell/gtk/DbusNotifier.h"
#include "shell/gtk/GioUrlOpener.h"
#include "shell/gtk/GtkMainWindowFront.h"
#include "shell/gtk/GtkProcessControl.h"
#include "shell/gtk/GtkSaveDialog.h"
#include "shell/gtk/GtkShell.h"
#include "shell/gtk/GtkWindowControl.h"
#include "shell/gtk/MainThread.h"

namespace Treplinor {

namespace {

class GtkPlatform final : public DesktopPlatform {
public:
    GtkPlatform(HostConfiguration const& configuration, BridgeGate const& gate)
        : m_configuration(configuration)
        , m_bridge(gate)
        , m_dialog(main_window_getter())
        , m_window(main_window_getter())
        , m_front(main_window_getter())
    { }

    PageDispatcher& page() override { return m_bridge; }
    UrlOpener& url_opener() override { return m_opener; }
    SaveDialog& save_dialog() override { return m_dialog; }
    Notifier& notifier() override { return m_notifier; }
    WindowControl& window_control() override { return m_window; }
    ProcessControl& process_control() override { return m_process; }
    MainWindowFront& main_window_front() override { return m_front; }

    // Reports the WebKit library found at run time as major.minor.micro.
    std::string engine_version() const override
    {
        return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "."
            + std::to_string(webkit_get_micro_version());
    }

    // A second call replaces the earlier shell, leaving any reference returned by the first call
    // dangling.
    Shell& create_shell(ShellWiring const& wiring) override
    {
        m_shell = std::make_unique<GtkShell>(
            m_configuration, wiring.assets, wiring.navigation, m_bridge, wiring.started_at);
        return *m_shell;
    }

    // Posted to the main loop; a launch that arrives before a shell exists is dropped.
    void deliver_forwarded_launch(ForwardedLaunch launch) override
    {
        invoke_on_main([this, launch = std::move(launch)] {
            if (m_shell)
                m_shell->deliver_forwarded_launch(launch);
        });
    }

    bool restart_requested() const override { return m_process.restart_requested(); }

private:
    std::function<GtkWindow*()> main_window_getter()
    {
        return [this] { return m_shell ? m_shell->main_window() : nullptr; };
    }

    HostConfiguration const& m_configuration;
    CommandBridge m_bridge;
    GioUrlOpener m_opener;
    GtkSaveDialog m_dialog;
    DbusNotifier m_notifier;
    GtkWindowControl m_window;
    GtkProcessControl m_process;
    GtkMainWindowFront m_front;
    // Declared last, so it is destroyed first, before the bridge and the controls that it and its
    // getters use.
    std::unique_ptr<GtkShell> m_shell;
};

}

// The program and application names are set before GTK starts. When gtk_init_check fails, for
// example with no display, null is returned.
std::unique_ptr<DesktopPlatform> start_desktop_platform(HostConfiguration const& configuration, BridgeGate const& gate)
{
    g_set_prgname(std::string(APP_IDENTITY.package_name).c_str());
    g_set_application_name(std::string(APP_IDENTITY.product_name).c_str());
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    return std::make_unique<GtkPlatform>(configuration, gate);
}

}
