#include "core/AppOrigin.h"
#include "core/EmbeddedAssets.h"
#include "core/HostConfiguration.h"
#include "host/HostServices.h"
#include "host/HostStartup.h"
#include "host/RunningExecutable.h"
#include "host/StartupThread.h"
#include "shell/FileLogUrlOpener.h"
#include "shell/NavigationController.h"
#include "shell/gtk/GioUrlOpener.h"
#include "shell/gtk/GtkShell.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

    std::string const entry_url(configuration.development_mode ? Treplinor::DEV_SERVER_URL : Treplinor::APP_ENTRY_URL);
    if (!Treplinor::start_host(shell, entry_url))
        fail_startup("eroare la pornirea aplicației Treplinor");
    int const status = shell.run();
    if (services.restart_requested())
        restart(argv);
    // A file command may still wait on a dialog that closed with the window;
    // the process ends here without waiting for its worker.
    std::fflush(nullptr);
    _exit(status);
}
