#pragma once

#include "bridge/CommandRouter.h"
#include "bridge/EventHub.h"
#include "bridge/ResourceTable.h"
#include "bridge/TaskRunner.h"
#include "shell/Notifier.h"
#include "shell/ProcessControl.h"
#include "shell/SaveDialog.h"
#include "shell/UrlOpener.h"
#include "shell/WindowControl.h"

#include <string>

namespace Treplinor {

// The shell's services the page may call, each behind its platform interface.
struct PlatformServices {
    UrlOpener& opener;
    SaveDialog& dialog;
    TaskRunner& tasks;
    Notifier& notifier;
    WindowControl& window;
    ProcessControl& process;
    EventHub& events;
    ResourceTable& resources;
    std::string shell_version;
};

void add_platform_commands(CommandRouter& router, PlatformServices& services);

// Window commands on their own: the read-only queries map the window's state.
void add_window_commands(CommandRouter& router, WindowControl& window);

}
