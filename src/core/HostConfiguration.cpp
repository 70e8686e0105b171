/*
 * Turns the command line and the environment into a HostConfiguration or a ConfigurationError.
 * Options are scanned after the program name. The data folder comes from --data-dir, else
 * TREPLINOR_DATA_DIR, else the XDG data and cache folders or their HOME fallbacks, each of which
 * ends in the package name.
 */
#include "core/HostConfiguration.h"

#include "core/AppIdentity.h"

namespace Treplinor {

namespace {

std::optional<std::string> non_empty(std::optional<std::string> value)
{
    // An empty variable counts as unset, so TREPLINOR_DATA_DIR set to an empty value does not name
    // the current folder.
    if (value && value->empty())
        return std::nullopt;
    return value;
}

// XDG base directory with the usual fallback under the home folder.
std::optional<std::string> user_directory(
    EnvironmentLookup const& environment, char const* xdg_variable, char const* home_fallback)
{
    std::string const package(APP_IDENTITY.package_name);
    // A relative XDG value is ignored in favour of HOME. With HOME=/home/u and no XDG_DATA_HOME,
    // the data folder is /home/u/.local/share/treplinor-desktop.
    if (auto base = non_empty(environment(xdg_variable)); base && base->starts_with('/'))
        return *base + "/" + package;
    if (auto home = non_empty(environment("HOME")))
        return *home + "/" + home_fallback + "/" + package;
    return std::nullopt;
}

}

std::variant<HostConfiguration, ConfigurationError> build_host_configuration(
    std::vector<std::string> const& command_line, EnvironmentLookup const& environment, BuildKind build)
{
    HostConfiguration configuration;
    std::optional<std::string> data_directory_override = non_empty(environment("TREPLINOR_DATA_DIR"));

    for (std::size_t i = 1; i < command_line.size(); ++i) {
        auto const& argument = command_line[i];
        // Development and automation flags are refused in release builds, not silently ignored.
        if ((argument == "--dev" || argument == "--automation") && build == BuildKind::Release) {
            return ConfigurationError { argument + " is not available in a release build" };
        } else if (argument == "--dev") {
            configuration.development_mode = true;
        } else if (argument == "--automation") {
            configuration.automation = true;
        } else if (argument == "--measure-startup") {
            configuration.measure_startup = true;
        } else if (argument == "--data-dir" || argument.starts_with("--data-dir=")) {
            std::string value;
            if (argument == "--data-dir") {
                if (i + 1 >= command_line.size())
                    return ConfigurationError { "--data-dir needs a folder" };
                // The separate form takes the next argument whatever it is, so "--data-dir --dev"
                // uses "--dev" as the folder.
                value = command_line[++i];
            } else {
                value = argument.substr(std::string_view("--data-dir=").size());
            }
            if (value.empty())
                return ConfigurationError { "--data-dir needs a folder" };
            // The command line overrides the environment variable, and the last --data-dir wins.
            data_directory_override = value;
        } else if (argument.starts_with("--")) {
            // Unknown options are an error and are never passed on as plain arguments.
            return ConfigurationError { "unknown option " + argument };
        } else {
            configuration.arguments.push_back(argument);
        }
    }

    if (data_directory_override) {
        configuration.data_directory = *data_directory_override;
        // With an override, the cache sits inside it ("/d" gives "/d/cache") and no XDG lookup
        // happens.
        configuration.cache_directory = *data_directory_override + "/cache";
        configuration.data_directory_given = true;
        return configuration;
    }
    auto data = user_directory(environment, "XDG_DATA_HOME", ".local/share");
    auto cache = user_directory(environment, "XDG_CACHE_HOME", ".cache");
    // Fails if either folder is unresolved, for example with no HOME and only XDG_DATA_HOME set.
    if (!data || !cache)
        return ConfigurationError { "cannot find the user's data folder: neither XDG_DATA_HOME nor HOME is set" };
    configuration.data_directory = std::move(*data);
    configuration.cache_directory = std::move(*cache);
    return configuration;
}

}
