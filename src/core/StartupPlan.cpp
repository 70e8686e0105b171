/*
 * Gives each native service a fixed short name. "unknown" comes back only for a value outside the
 * eight enumerators the switch covers.
 */
#include "core/StartupPlan.h"

namespace Treplinor {

std::string_view name_of(NativeService service)
{
    switch (service) {
    case NativeService::UrlOpener:
        return "opener";
    case NativeService::Dialogs:
        return "dialogs";
    case NativeService::Notifications:
        return "notifications";
    case NativeService::PushPlugin:
        return "treplinor-push";
    case NativeService::Updates:
        return "updates";
    case NativeService::Process:
        return "process";
    case NativeService::SingleInstance:
        return "single-instance";
    case NativeService::DeepLinks:
        return "deep-links";
    }
    return "unknown";
}

}
