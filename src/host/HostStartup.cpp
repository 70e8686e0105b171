#include "host/HostStartup.h"

namespace Treplinor {

bool start_host(Shell& shell, std::string const& entry_url, LinkHandlers handlers)
{
    // The single-instance service is registered with its callback.
    shell.set_second_instance_handler(std::move(handlers.second_instance));
    for (auto service : NATIVE_SERVICES_IN_ORDER) {
        if (!shell.start_service(service))
            return false;
    }
    // The command handler (own commands of the bridge) is installed here once
    // the bridge exists.
    for (auto step : STARTUP_HOOK_STEPS) {
        switch (step) {
        case StartupHookStep::RegisterUrlScheme:
            // A failed registration only costs deep links; start anyway.
            shell.register_url_scheme(DEEP_LINK_SCHEME);
            break;
        case StartupHookStep::SubscribeToDeepLinks:
            shell.subscribe_to_deep_links(std::move(handlers.deep_links));
            break;
        case StartupHookStep::CreateMainWindow:
            shell.create_main_window(MAIN_WINDOW, entry_url);
            break;
        }
    }
    return true;
}

}
