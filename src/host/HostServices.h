#pragma once

#include "bridge/CommandRouter.h"
#include "bridge/EventHub.h"
#include "bridge/FileCommands.h"
#include "bridge/ResourceTable.h"
#include "bridge/TaskRunner.h"
#include "core/HostConfiguration.h"
#include "core/PaymentEmbed.h"
#include "shell/DesktopPlatform.h"
#include "updates/CurlHttpClient.h"
#include "updates/ExecutableReplacer.h"
#include "updates/UpdateService.h"

#include <filesystem>

namespace Treplinor {

// Everything behind the bridge of the main window, wired once onto the
// router: the host's own commands, the platform services and the push plugin.
class HostServices {
public:
    struct Wiring {
        CommandRouter& router;
        DesktopPlatform& platform;
        // The platform's own, or a test stand-in.
        UrlOpener& opener;
        SaveDialog& dialog;
        // Where opened files are written; private to the user.
        std::filesystem::path opened_files_folder;
    };
    HostServices(Wiring const& wiring, PaymentEmbedFlag& paymentEmbedActive);

    EventHub& events() { return m_events; }

private:
    TaskRunner m_tasks;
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
