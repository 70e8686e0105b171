#pragma once

#include "bridge/CommandCall.h"
#include "core/Permissions.h"

#include <map>
#include <span>
#include <string>

namespace Treplinor {

// Every command of the page comes through here: the host's own commands go
// straight to their handler; a platform command must pass the window's
// permission set before it reaches its service.
class CommandRouter {
public:
    using Handler = std::function<void(CommandCall call, Reply reply)>;

    explicit CommandRouter(std::span<ServiceGrant const> grants)
        : m_grants(grants)
    { }

    void add_own_command(std::string const& name, Handler handler);
    // Platform commands take JSON arguments only.
    using PlatformHandler = std::function<void(nlohmann::json const& args, Reply reply)>;
    void add_platform_command(std::string_view service, std::string_view operation, PlatformHandler handler);

    void dispatch(CommandCall call, Reply reply) const;

private:
    std::span<ServiceGrant const> m_grants;
    std::map<std::string, Handler, std::less<>> m_handlers;
};

}
