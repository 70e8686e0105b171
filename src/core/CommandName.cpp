/*
 * Parses and builds platform command names of the form "plugin:<service>|<operation>". The first
 * bar splits the two parts, so "plugin:fs|a|b" gives service "fs" and operation "a|b".
 */
#include "core/CommandName.h"

namespace Treplinor {

namespace {

constexpr std::string_view PREFIX = "plugin:";

}

std::optional<PlatformCommand> parse_platform_command(std::string_view name)
{
    if (!name.starts_with(PREFIX))
        return std::nullopt;
    name.remove_prefix(PREFIX.size());
    auto bar = name.find('|');
    // An empty service or an empty operation is rejected.
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size())
        return std::nullopt;
    return PlatformCommand { std::string(name.substr(0, bar)), std::string(name.substr(bar + 1)) };
}

std::string platform_command_name(std::string_view service, std::string_view operation)
{
    return std::string(PREFIX) + std::string(service) + "|" + std::string(operation);
}

}
