/*
 * Builds the services behind the main window's bridge and registers their commands on the router,
 * all in one constructor: the host's own commands, the platform commands, the updater commands and
 * the push commands. Members are built in declaration order, so the file task runner exists before
 * the file commands that take it, and the HTTP client and installer exist before the update
 * service. The HTTP client is given the package name and version joined by a slash.
 */
#include "host/HostServices.h"

#include "PushPlugin.h"
#include "bridge/OwnCommands.h"
#include "bridge/PlatformCommands.h"
#include "bridge/UpdaterCommands.h"
#include "core/AppIdentity.h"
#include "host/RunningExecutable.h"
#include "host/UpdateSettingsSource.h"

#include <cstdlib>

namespace Treplinor {

namespace {

// Two workers: a save dialog waiting for the user leaves one for the rest.
constexpr std::size_t FILE_WORKERS = 2;
// A check may run beside a download (the profile page checks on its own).
constexpr std::size_t UPDATE_WORKERS = 2;

// Unset gives nothing; a variable set to an empty value gives an empty string.
std::optional<std::string> environment_value(char const* name)
{
    if (char const* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

}

HostServices::HostServices(Wiring const& wiring, PaymentEmbedFlag& paymentEmbedActive)
    : m_tasks(FILE_WORKERS)
    , m_events(wiring.platform.page())
    , m_files(m_tasks, wiring.dialog, wiring.opener, wiring.opened_files_folder)
    , m_http(std::string(APP_IDENTITY.package_name) + "/" + std::string(APP_IDENTITY.version))
    , m_installer(running_executable_path())
    , m_updates(update_settings(environment_value), m_http, m_installer)
    , m_update_tasks(UPDATE_WORKERS)
{
    // Runs in the body, so only after every member, the HTTP client included, is constructed.
    CurlHttpClient::initialize_library();
    auto& platform = wiring.platform;
    add_own_commands(wiring.router, paymentEmbedActive, m_files);
    // The platform commands share the file task runner and the resource table with the other
    // registrations.
    PlatformServices services { wiring.opener, wiring.dialog, m_tasks, platform.notifier(), platform.window_control(),
        platform.process_control(), m_events, m_resources, platform.engine_version() };
    add_platform_commands(wiring.router, services);
    add_updater_commands(wiring.router, { m_updates, m_resources, m_update_tasks, platform.page() });
    Push::add_push_commands(wiring.router);
}

}
