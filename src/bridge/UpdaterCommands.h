#pragma once

#include "bridge/CommandRouter.h"
#include "bridge/ResourceTable.h"
#include "bridge/TaskRunner.h"
#include "shell/PageDispatcher.h"
#include "updates/UpdateService.h"

namespace Treplinor {

struct UpdaterServices {
    UpdateService& updates;
    ResourceTable& resources;
    TaskRunner& tasks;
    PageDispatcher& page;
};

// The updater service of the bridge: "check" answers an update record held in
// the resource table (released by the page with "resources|close");
// "download_and_install" (or "download", then "install") reports progress on
// the page's channel. Network work runs on the task runner.
void add_updater_commands(CommandRouter& router, UpdaterServices services);

}
