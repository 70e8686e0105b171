#pragma once

#include "bridge/CommandRouter.h"
#include "core/CommandResult.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Treplinor::Push {

// The host's native push service. On the desktop it is a stub: push is
// unavailable there, notifications come by polling.
inline constexpr std::string_view PLUGIN_NAME = "treplinor-push";

struct PushCommand {
    std::string_view name;
    CommandResult (*run)(nlohmann::json const& args);
};

// In their declared order.
std::span<PushCommand const> commands();

// "allow-…" and "deny-…" for every command and for listener registration.
std::vector<std::string> permission_identifiers();
// The plugin's "default" set: every allow form.
std::vector<std::string> default_permission_set();

// Addresses each command to the plugin by its name; whether a window may
// call them is the permission set's decision, not the plugin's.
void add_push_commands(CommandRouter& router);

}
