#pragma once

#include "bridge/BridgeGate.h"
#include "core/AssetTable.h"
#include "core/ForwardedLaunch.h"
#include "core/HostConfiguration.h"
#include "shell/MainWindowFront.h"
#include "shell/NavigationController.h"
#include "shell/Notifier.h"
#include "shell/PageDispatcher.h"
#include "shell/ProcessControl.h"
#include "shell/SaveDialog.h"
#include "shell/Shell.h"
#include "shell/UrlOpener.h"
#include "shell/WindowControl.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Treplinor {

// Everything the host takes from one platform: the webview shell, the bridge
// transport to the page and the native services behind the commands. The
// host wires these; only the backend knows the toolkit.
class DesktopPlatform {
public:
    virtual ~DesktopPlatform() = default;

    // The transport of the bridge: the gate's verdicts reach the page through it.
    virtual PageDispatcher& page() = 0;
    virtual UrlOpener& url_opener() = 0;
    virtual SaveDialog& save_dialog() = 0;
    virtual Notifier& notifier() = 0;
    virtual WindowControl& window_control() = 0;
    virtual ProcessControl& process_control() = 0;
    virtual MainWindowFront& main_window_front() = 0;
    // "major.minor.micro" of the web engine.
    virtual std::string engine_version() const = 0;

    struct ShellWiring {
        AssetTable const& assets;
        NavigationController& navigation;
        std::chrono::steady_clock::time_point started_at;
    };
    // Once, after the services behind the bridge are registered.
    virtual Shell& create_shell(ShellWiring const& wiring) = 0;
    // From any thread: a later copy's command line, handed to the shell on
    // the main thread.
    virtual void deliver_forwarded_launch(ForwardedLaunch launch) = 0;
    // The process service asked for a restart before the loop ended.
    virtual bool restart_requested() const = 0;
};

// Starts the platform's toolkit; null when it cannot (no display).
std::unique_ptr<DesktopPlatform> start_desktop_platform(HostConfiguration const& configuration, BridgeGate const& gate);

}
