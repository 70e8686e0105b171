/*
 * Checks that start_host drives a Shell in a fixed order and configures the main window, using a
 * double that logs every call. The second-instance handler is set first, then the services start
 * one by one. Startup stops at the first service that fails to start, before any window is
 * created.
 */
#include "host/HostStartup.h"

#include <gtest/gtest.h>

namespace {

using namespace Treplinor;

class RecordingShell final : public Shell {
public:
    // Every service succeeds except the one named in failing_service.
    bool start_service(NativeService service) override
    {
        calls.push_back(std::string("service ") + std::string(name_of(service)));
        return service != failing_service;
    }
    bool register_url_scheme(std::string_view scheme) override
    {
        calls.push_back("register " + std::string(scheme));
        // Scheme registration always reports failure here, yet the expected sequence goes on to
        // subscribe and open the window, so a failed registration does not stop startup.
        return false;
    }
    void subscribe_to_deep_links(DeepLinkHandler) override { calls.push_back("subscribe"); }
    void set_second_instance_handler(SecondInstanceHandler) override { calls.push_back("single-instance callback"); }
    void create_main_window(MainWindowConfig const& config, std::string const& entry_url) override
    {
        calls.push_back("window " + std::string(config.label) + " " + entry_url);
        window_config = config;
    }
    int run() override { return 0; }

    std::optional<NativeService> failing_service;
    std::vector<std::string> calls;
    std::optional<MainWindowConfig> window_config;
};

TEST(HostStartupTest, StartsServicesInOrderThenRunsTheHook)
{
    RecordingShell shell;
    ASSERT_TRUE(start_host(shell, "app://treplinor/", {}));
    std::vector<std::string> const expected { "single-instance callback", "service opener", "service dialogs",
        "service notifications", "service treplinor-push", "service updates", "service process",
        "service single-instance", "service deep-links", "register treplinor", "subscribe",
        "window main app://treplinor/" };
    EXPECT_EQ(shell.calls, expected);
    ASSERT_TRUE(shell.window_config);
    EXPECT_EQ(shell.window_config->title, "Treplinor");
    EXPECT_EQ(shell.window_config->width, 1440);
    EXPECT_EQ(shell.window_config->min_height, 680);
    EXPECT_TRUE(shell.window_config->user_agent.ends_with(" TreplinorDesktop/1.0.8"));
}

TEST(HostStartupTest, AServiceThatCannotStartStopsTheBuildBeforeAnyWindow)
{
    RecordingShell shell;
    shell.failing_service = NativeService::Updates;
    EXPECT_FALSE(start_host(shell, "app://treplinor/", {}));
    // The failing service is the last call logged, so no later service starts and no window is
    // created.
    EXPECT_EQ(shell.calls.back(), "service updates");
    EXPECT_FALSE(shell.window_config);
}

}
