#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Treplinor {

// A platform command is addressed to one of the shell's services (or to a
// plugin) as "plugin:<service>|<operation>".
struct PlatformCommand {
    std::string service;
    std::string operation;
};

std::optional<PlatformCommand> parse_platform_command(std::string_view name);

std::string platform_command_name(std::string_view service, std::string_view operation);

}
