#pragma once

#include <array>
#include <string_view>

namespace Treplinor {

// Native services in the order their start-up hooks run.
enum class NativeService {
    UrlOpener,
    Dialogs,
    Notifications,
    PushPlugin,
    Updates,
    Process,
    SingleInstance,
    DeepLinks,
};

inline constexpr std::array NATIVE_SERVICES_IN_ORDER {
    NativeService::UrlOpener,
    NativeService::Dialogs,
    NativeService::Notifications,
    NativeService::PushPlugin,
    NativeService::Updates,
    NativeService::Process,
    NativeService::SingleInstance,
    NativeService::DeepLinks,
};

// Once every service has started and the command handler is installed.
enum class StartupHookStep {
    RegisterUrlScheme,
    SubscribeToDeepLinks,
    CreateMainWindow,
};

inline constexpr std::array STARTUP_HOOK_STEPS {
    StartupHookStep::RegisterUrlScheme,
    StartupHookStep::SubscribeToDeepLinks,
    StartupHookStep::CreateMainWindow,
};

inline constexpr std::string_view DEEP_LINK_SCHEME = "treplinor";

std::string_view name_of(NativeService service);

}
