#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Treplinor {

struct HostConfiguration {
    // Load the UI from the Vite dev server instead of the embedded table.
    bool development_mode { false };
    // Let WebKitWebDriver drive the window; off unless asked for.
    bool automation { false };
    // Print a line on stderr once the UI has mounted (start-up benchmark).
    bool measure_startup { false };
    // Persistent web storage (local storage belongs to the app origin).
    std::string data_directory;
    std::string cache_directory;
    // The data folder was chosen on the command line or in the environment.
    bool data_directory_given { false };
    // Positional arguments, e.g. links the program was started with.
    std::vector<std::string> arguments;
};

struct ConfigurationError {
    std::string message;
};

// A release build has no development server and no remote control of its
// window: it refuses the options that would turn them on.
enum class BuildKind {
    Development,
    Release,
};

using EnvironmentLookup = std::function<std::optional<std::string>(char const* name)>;

// Reads the command line and the environment; fails with a one-line message.
std::variant<HostConfiguration, ConfigurationError> build_host_configuration(
    std::vector<std::string> const& command_line, EnvironmentLookup const& environment,
    BuildKind build = BuildKind::Development);

}
