#include "core/AppOrigin.h"
#include "core/EmbeddedAssets.h"
#include "core/HostConfiguration.h"
#include "host/HostServices.h"
#include "host/HostStartup.h"
#include "host/RunningExecutable.h"
#include "host/SignInHandOff.h"
#include "host/StartupThread.h"
#include "shell/FileLogUrlOpener.h"
#include "shell/NavigationController.h"
#include "shell/gtk/GioUrlOpener.h"
#include "shell/gtk/GtkMainWindowFront.h"
#include "shell/gtk/GtkShell.h"
#include "shell/gtk/MainThread.h"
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
        result = Treplinor::build_host_configuration(command_line, environment_value);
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

std::unique_ptr<Treplinor::UrlOpener> make_url_opener()
{
    // Test seam for the real-window tests: see FileLogUrlOpener.
    if (auto log = environment_value("TREPLINOR_TEST_OPENER_LOG"); log && !log->empty())
        return std::make_unique<Treplinor::FileLogUrlOpener>(*log);
    return std::make_unique<Treplinor::GioUrlOpener>();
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

    g_set_prgname(std::string(Treplinor::APP_IDENTITY.package_name).c_str());
    g_set_application_name(std::string(Treplinor::APP_IDENTITY.product_name).c_str());
    if (!gtk_init_check(nullptr, nullptr))
        fail_startup("eroare la pornirea aplicației Treplinor");

    Treplinor::PaymentEmbedFlag payment_embed_active;
    auto opener = make_url_opener();
    Treplinor::NavigationController navigation(payment_embed_active, *opener);
    Treplinor::GtkShell* shell_pointer = nullptr;
    Treplinor::HostServices services(configuration, payment_embed_active, *opener,
        [&] { return shell_pointer ? shell_pointer->main_window() : nullptr; });
    Treplinor::GtkShell shell(
        configuration, Treplinor::embedded_ui_assets(), navigation, services.bridge(), started_at);
    shell_pointer = &shell;
    Treplinor::GtkMainWindowFront window_front([&] { return shell.main_window(); });
    Treplinor::SignInHandOff hand_off(services.events(), window_front);

    std::string const entry_url(configuration.development_mode ? Treplinor::DEV_SERVER_URL : Treplinor::APP_ENTRY_URL);
    Treplinor::LinkHandlers link_handlers {
        .deep_links = [&](std::vector<std::string> const& urls) { hand_off.handleDeepLinks(urls); },
        .second_instance = [&](std::vector<std::string> const& arguments,
                               std::string const& folder) { hand_off.onSecondInstance(arguments, folder); },
    };
    if (!Treplinor::start_host(shell, entry_url, std::move(link_handlers)))
        fail_startup("eroare la pornirea aplicației Treplinor");
    if (single_instance) {
        single_instance->accept_launches([&shell](Treplinor::ForwardedLaunch launch) {
            Treplinor::invoke_on_main([&shell, launch = std::move(launch)] { shell.deliver_forwarded_launch(launch); });
        });
    }
    int const status = shell.run();
    // The next start (a restart too) finds no copy to forward to.
    if (single_instance)
        single_instance->close();
    if (services.restart_requested())
        restart(argv);
    // A file command may still wait on a dialog that closed with the window;
    // the process ends here without waiting for its worker.
    std::fflush(nullptr);
    _exit(status);
}
