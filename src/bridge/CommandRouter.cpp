/*
 * Maps command names to handlers and checks each call against the window's grants before any
 * handler runs. Both add methods replace an earlier handler of the same name. Platform handlers
 * are wrapped so that they only ever see JSON arguments.
 */
#include "bridge/CommandRouter.h"

#include "core/CommandName.h"

namespace Treplinor {

void CommandRouter::add_own_command(std::string const& name, Handler handler) { m_handlers[name] = std::move(handler); }

void CommandRouter::add_platform_command(std::string_view service, std::string_view operation, PlatformHandler handler)
{
    auto name = platform_command_name(service, operation);
    // The name is captured by value so that the rejection message can quote it.
    m_handlers[name] = [name, handler = std::move(handler)](CommandCall call, Reply reply) {
        auto const* args = std::get_if<nlohmann::json>(&call.arguments);
        if (!args) {
            reply(Rejection { "invalid args for command `" + name + "`: expected JSON arguments" });
            return;
        }
        handler(*args, std::move(reply));
    };
}

void CommandRouter::dispatch(CommandCall call, Reply reply) const
{
    // Refused and unknown names reply before the handler map is consulted.
    switch (check_access(m_grants, call.name)) {
    case AccessVerdict::NotAllowed:
        reply(Rejection { not_allowed_by_acl(call.name) });
        return;
    case AccessVerdict::NotFound:
        reply(Rejection { command_not_found(call.name) });
        return;
    case AccessVerdict::OwnCommand:
    case AccessVerdict::Granted:
        break;
    }
    auto handler = m_handlers.find(call.name);
    // Granted, but this shell does not offer it (the UI falls back).
    if (handler == m_handlers.end()) {
        reply(Rejection { command_not_found(call.name) });
        return;
    }
    handler->second(std::move(call), std::move(reply));
}

}
