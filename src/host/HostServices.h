#pragma once

#include "bridge/CommandRouter.h"
#include "bridge/EventHub.h"
#include "bridge/FileCommands.h"
#include "bridge/ResourceTable.h"
#include "bridge/TaskRunner.h"
#include "core/HostConfiguration.h"
#include "core/PaymentEmbed.h"
#include "shell/gtk/CommandBridge.h"
#include "shell/gtk/DbusNotifier.h"
#include "shell/gtk/GtkProcessControl.h"
#include "shell/gtk/GtkWindowControl.h"
#include "updates/CurlHttpClient.h"
#include "updates/ExecutableReplacer.h"
#include "updates/UpdateService.h"

#include <memory>

namespace Treplinor {

class GtkShell;

// Everything behind the bridge of the main window, wired once: the router
// with the window's permission set, the host's own commands, the platform
// services and the push plugin.
class HostServices {
public:
    HostServices(HostConfiguration const& configuration, PaymentEmbedFlag& paymentEmbedActive, UrlOpener& opener,
        std::function<GtkWindow*()> main_window);

    CommandBridge& bridge() { return m_bridge; }
    EventHub& events() { return m_events; }
    bool restart_requested() const { return m_process.restart_requested(); }

private:
    CommandRouter m_router;
    CommandBridge m_bridge;
    TaskRunner m_tasks;
    std::unique_ptr<SaveDialog> m_dialog;
    DbusNotifier m_notifier;
    GtkWindowControl m_window;
    GtkProcessControl m_process;
    EventHub m_events;
    ResourceTable m_resources;
    FileCommands m_files;
    CurlHttpClient m_http;
    ExecutableReplacer m_installer;
    UpdateService m_updates;
    // Last: its workers stop before what they use goes away.
    TaskRunner m_update_tasks;
};

}
