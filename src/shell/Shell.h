#pragma once

#include "core/MainWindowConfig.h"
#include "core/StartupPlan.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

// What the host needs of a desktop webview shell; one backend per platform.
class Shell {
public:
    virtual ~Shell() = default;

    // False when the service could not start (the application is not built).
    virtual bool start_service(NativeService service) = 0;
    // Per-user registration of the deep-link scheme; false on failure.
    virtual bool register_url_scheme(std::string_view scheme) = 0;
    using DeepLinkHandler = std::function<void(std::vector<std::string> const& urls)>;
    virtual void subscribe_to_deep_links(DeepLinkHandler handler) = 0;
    // Called on the main thread when a second copy of the program hands over
    // its command line, after any links in it were reported.
    using SecondInstanceHandler
        = std::function<void(std::vector<std::string> const& arguments, std::string const& working_directory)>;
    virtual void set_second_instance_handler(SecondInstanceHandler handler) = 0;
    // Shows `entry_url` in the window; every navigation goes through the
    // navigation controller.
    virtual void create_main_window(MainWindowConfig const& config, std::string const& entry_url) = 0;
    // Runs until the last window closes; the process's exit status.
    virtual int run() = 0;
};

}
