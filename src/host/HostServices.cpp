#include "host/HostServices.h"

#include "PushPlugin.h"
#include "bridge/OwnCommands.h"
#include "bridge/PlatformCommands.h"
#include "bridge/UpdaterCommands.h"
#include "core/AppIdentity.h"
#include "core/AppOrigin.h"
#include "core/Permissions.h"
#include "host/RunningExecutable.h"
#include "host/UpdateSettingsSource.h"
#include "shell/ScriptedSaveDialog.h"
#include "shell/gtk/GtkSaveDialog.h"

#include <cstdlib>

namespace Treplinor {

namespace {

// Two workers: a save dialog waiting for the user leaves one for the rest.
constexpr std::size_t FILE_WORKERS = 2;
// A check may run beside a download (the profile page checks on its own).
constexpr std::size_t UPDATE_WORKERS = 2;

std::vector<std::string> bridge_origins(HostConfiguration const& configuration)
{
    std::vector<std::string> origins { std::string(APP_SCHEME) + "://" + std::string(APP_HOST) };
    if (configuration.development_mode)
        origins.emplace_back("http://localhost:1420");
    return origins;
}

std::unique_ptr<SaveDialog> make_save_dialog(std::function<GtkWindow*()> main_window)
{
    // Test seam for the real-window tests: see ScriptedSaveDialog.
    if (char const* answer = std::getenv("TREPLINOR_TEST_SAVE_PATH"))
        return std::make_unique<ScriptedSaveDialog>(answer);
    return std::make_unique<GtkSaveDialog>(std::move(main_window));
}

std::optional<std::string> environment_value(char const* name)
{
    if (char const* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

std::string webkit_version()
{
    return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "."
        + std::to_string(webkit_get_micro_version());
}

}

HostServices::HostServices(HostConfiguration const& configuration, PaymentEmbedFlag& paymentEmbedActive,
    UrlOpener& opener, std::function<GtkWindow*()> main_window)
    : m_router(main_window_grants())
    , m_bridge(m_router, bridge_origins(configuration))
    , m_tasks(FILE_WORKERS)
    , m_dialog(make_save_dialog(main_window))
    , m_window(main_window)
    , m_events(m_bridge)
    , m_files(m_tasks, *m_dialog, opener, g_get_tmp_dir())
    , m_http(std::string(APP_IDENTITY.package_name) + "/" + std::string(APP_IDENTITY.version))
    , m_installer(running_executable_path())
    , m_updates(update_settings(environment_value), m_http, m_installer)
    , m_update_tasks(UPDATE_WORKERS)
{
    CurlHttpClient::initialize_library();
    add_own_commands(m_router, paymentEmbedActive, m_files);
    PlatformServices services { opener, *m_dialog, m_tasks, m_notifier, m_window, m_process, m_events, m_resources,
        webkit_version() };
    add_platform_commands(m_router, services);
    add_updater_commands(m_router, { m_updates, m_resources, m_update_tasks, m_bridge });
    Push::add_push_commands(m_router);
}

}
