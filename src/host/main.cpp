#include "bridge/BridgeGate.h"
#include "bridge/OpenedFilesFolder.h"
#include "core/AppOrigin.h"
#include "core/EmbeddedAssets.h"
#include "core/HostConfiguration.h"
#include "core/Permissions.h"
#include "host/HostBuildSettings.h"
#include "host/HostServices.h"
#include "host/HostStartup.h"
#include "host/RunningExecutable.h"
#include "host/SignInHandOff.h"
#include "host/StartupThread.h"
#include "host/TestHooks.h"
#include "shell/DesktopPlatform.h"
#include "shell/NavigationController.h"
#include "shell/unix/UnixInstanceSocket.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <variant>

namespace {

// Start-up failures end the process with Rust-style status 101, as the
// Windows build of the program does.
constexpr int STARTUP_FAILURE_STATUS = 101;

[[noreturn]] void fail_startup(char const* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::exit(STARTUP_FAILURE_STATUS);
}

std::optional<std::string> environment_value(char const* name)
{
    if (char const* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

Treplinor::HostConfiguration load_configuration(std::vector<std::string> const& command_line)
{
    std::variant<Treplinor::HostConfiguration, Treplinor::ConfigurationError> result;
    bool started = Treplinor::run_on_thread_with_stack(Treplinor::STARTUP_THREAD_STACK_SIZE, [&] {
        result = Treplinor::build_host_configuration(command_line, environment_value, Treplinor::HOST_BUILD_KIND);
        if (std::holds_alternative<Treplinor::HostConfiguration>(result)
            && !Treplinor::embedded_ui_assets().find("/index.html"))
            result = Treplinor::ConfigurationError { "the embedded UI has no index.html" };
    });
    if (!started)
        fail_startup("unable to create thread with 8MiB stack");
    if (auto const* error = std::get_if<Treplinor::ConfigurationError>(&result))
        fail_startup(("treplinor-desktop: " + error->message).c_str());
    return std::get<Treplinor::HostConfiguration>(std::move(result));
}

// The page's origins that get the bridge: the app origin, and the dev server
// in development mode.
std::vector<std::string> bridge_origins(Treplinor::HostConfiguration const& configuration)
{
    std::vector<std::string> origins { std::string(Treplinor::APP_SCHEME) + "://" + std::string(Treplinor::APP_HOST) };
    if (configuration.development_mode)
        origins.emplace_back("http://localhost:1420");
    return origins;
}

std::string working_directory()
{
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

// A second copy hands its command line to the running one and ends here with
// status 0; the first copy gets the channel that later copies will call.
std::unique_ptr<Treplinor::SingleInstance> claim_single_instance(
    Treplinor::HostConfiguration const& configuration, int argc, char** argv)
{
    using Outcome = Treplinor::InstanceClaim::Outcome;
    auto path = Treplinor::instance_socket_path(environment_value,
        configuration.data_directory_given ? std::optional(configuration.data_directory) : std::nullopt);
    if (auto const* error = std::get_if<Treplinor::InstanceSocketError>(&path)) {
        std::fprintf(stderr, "treplinor-desktop: running without single instance: %s\n", error->message.c_str());
        return nullptr;
    }
    Treplinor::ForwardedLaunch launch { std::vector<std::string>(argv + 1, argv + argc), working_directory() };
    auto claim = Treplinor::claim_single_instance(std::get<std::filesystem::path>(path), launch);
    switch (claim.outcome) {
    case Outcome::Forwarded:
        std::exit(0);
    case Outcome::ForwardFailed:
        std::fprintf(stderr, "treplinor-desktop: %s\n", claim.error.c_str());
        std::exit(1);
    case Outcome::Unavailable:
        std::fprintf(stderr, "treplinor-desktop: running without single instance: %s\n", claim.error.c_str());
        return nullptr;
    case Outcome::Primary:
        break;
    }
    return std::move(claim.instance);
}

// The installed executable with the same arguments, in place of this process;
// the web processes end with the old one. Not "/proc/self/exe": after an
// update that still names the replaced program.
void restart(char** argv)
{
    auto const& installed = Treplinor::running_executable_path();
    execv(installed.empty() ? "/proc/self/exe" : installed.c_str(), argv);
    std::perror("treplinor-desktop: restart");
}

}

int main(int argc, char** argv)
{
    auto const started_at = std::chrono::steady_clock::now();
    auto const configuration = load_configuration(std::vector<std::string>(argv, argv + argc));
    auto const single_instance = claim_single_instance(configuration, argc, argv);
    // Read before an update can rename a new program over it.
    Treplinor::running_executable_path();

    Treplinor::CommandRouter router(Treplinor::main_window_grants());
    Treplinor::BridgeGate const gate(router, bridge_origins(configuration), Treplinor::BridgeGate::new_token());
    auto const platform = Treplinor::start_desktop_platform(configuration, gate);
    if (!platform)
        fail_startup("eroare la pornirea aplicației Treplinor");

    auto const test_opener = Treplinor::test_url_opener(environment_value);
    auto const test_dialog = Treplinor::test_save_dialog(environment_value);
    auto& opener = test_opener ? *test_opener : platform->url_opener();
    Treplinor::PaymentEmbedFlag payment_embed_active;
    Treplinor::NavigationController navigation(payment_embed_active, opener);
    Treplinor::HostServices services(
        { .router = router,
            .platform = *platform,
            .opener = opener,
            .dialog = test_dialog ? *test_dialog : platform->save_dialog(),
            .opened_files_folder = Treplinor::opened_files_base(environment_value, configuration.cache_directory) },
        payment_embed_active);
    auto& shell = platform->create_shell({ Treplinor::embedded_ui_assets(), navigation, started_at });
    Treplinor::SignInHandOff hand_off(services.events(), platform->main_window_front());

    std::string const entry_url(configuration.development_mode ? Treplinor::DEV_SERVER_URL : Treplinor::APP_ENTRY_URL);
    Treplinor::LinkHandlers link_handlers {
        .deep_links = [&](std::vector<std::string> const& urls) { hand_off.handleDeepLinks(urls); },
        .second_instance = [&](std::vector<std::string> const& arguments,
                               std::string const& folder) { hand_off.onSecondInstance(arguments, folder); },
    };
    if (!Treplinor::start_host(shell, entry_url, std::move(link_handlers)))
        fail_startup("eroare la pornirea aplicației Treplinor");
    if (single_instance) {
        single_instance->accept_launches(
            [&platform](Treplinor::ForwardedLaunch launch) { platform->deliver_forwarded_launch(std::move(launch)); });
    }
    int const status = shell.run();
    // The next start (a restart too) finds no copy to forward to.
    if (single_instance)
        single_instance->close();
    if (platform->restart_requested())
        restart(argv);
    // A file command may still wait on a dialog that closed with the window;
    // the process ends here without waiting for its worker.
    std::fflush(nullptr);
    _exit(status);
}
