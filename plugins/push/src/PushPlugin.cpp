/*
 * Implements the desktop stub of the push plugin: a fixed table of commands, each a plain function
 * from JSON arguments to a CommandResult, plus permission identifiers built from a separate list
 * of hyphenated names. add_push_commands registers each table entry with the router under
 * PLUGIN_NAME. Each entry is wrapped so that its result goes straight to the reply callback.
 */
#include "PushPlugin.h"

#include "core/CommandArguments.h"

#include <array>

namespace Treplinor::Push {

namespace {

using nlohmann::json;

CommandResult status(json const&)
{
    return json { { "available", false }, { "provider", nullptr }, { "permission", "unsupported" } };
}

CommandResult nothing(json const&) { return json(nullptr); }

// Echoes the count: the desktop has no application badge of its own here.
CommandResult set_badge(json const& args)
{
    // A failed read of count becomes a Rejection carrying the reader's text; otherwise the same
    // number is returned.
    auto count = read_int64_argument(args, "set_badge", "count");
    if (auto const* error = std::get_if<ArgumentError>(&count))
        return Rejection { error->text };
    return json { { "count", std::get<std::int64_t>(count) } };
}

// Commands use underscores while PERMISSION_NAMES uses hyphens and adds the two listener entries,
// so the two lists are kept in step by hand.
constexpr std::array COMMANDS {
    PushCommand { "status", status },
    PushCommand { "request_permission", nothing },
    PushCommand { "get_token", nothing },
    PushCommand { "take_launch", nothing },
    PushCommand { "set_badge", set_badge },
    PushCommand { "clear_delivered", nothing },
    PushCommand { "delete_token", nothing },
};

// Listener registration admits the shell's listeners for "tap", "message"
// and "token", which the desktop stub never sends.
constexpr std::array<std::string_view, 9> PERMISSION_NAMES { "status", "request-permission", "get-token", "take-launch",
    "set-badge", "clear-delivered", "delete-token", "register-listener", "remove-listener" };

}

std::span<PushCommand const> commands() { return COMMANDS; }

// Two identifiers per name, allow before deny: nine names give eighteen.
std::vector<std::string> permission_identifiers()
{
    std::vector<std::string> identifiers;
    for (auto name : PERMISSION_NAMES) {
        identifiers.push_back("allow-" + std::string(name));
        identifiers.push_back("deny-" + std::string(name));
    }
    return identifiers;
}

std::vector<std::string> default_permission_set()
{
    std::vector<std::string> identifiers;
    identifiers.reserve(PERMISSION_NAMES.size());
    for (auto name : PERMISSION_NAMES)
        identifiers.push_back("allow-" + std::string(name));
    return identifiers;
}

void add_push_commands(CommandRouter& router)
{
    for (auto const& command : COMMANDS) {
        router.add_platform_command(PLUGIN_NAME, command.name,
            [run = command.run](nlohmann::json const& args, Reply const& reply) { reply(run(args)); });
    }
}

}
