#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Treplinor {

// One row of a window's permission set: the operations granted on a service.
struct ServiceGrant {
    std::string_view service;
    std::span<std::string_view const> operations;
};

// The main window's permission set.
std::span<ServiceGrant const> main_window_grants();

enum class AccessVerdict {
    // The host's own commands: never subject to the permission set.
    OwnCommand,
    Granted,
    NotAllowed,
    // Neither an own command nor addressed to a service.
    NotFound,
};

AccessVerdict check_access(std::span<ServiceGrant const> grants, std::string_view command);

bool is_own_command(std::string_view command);

// The shell's rejection texts.
std::string not_allowed_by_acl(std::string_view command);
std::string command_not_found(std::string_view command);

}
