/*
 * Tests build_host_configuration, which turns a full command line and an environment lookup into
 * either a HostConfiguration or a ConfigurationError, and run_on_thread_with_stack. The
 * environment is injected as a function, so cases never touch the process environment. The program
 * name is prepended to each case's arguments, because the builder receives the whole argument
 * vector, program name first.
 */
#include "core/HostConfiguration.h"
#include "host/StartupThread.h"

#include <gtest/gtest.h>

#include <map>
#include <pthread.h>

namespace {

using namespace Treplinor;

struct ConfigurationCase {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    std::string data_directory; // empty: an error is expected
    // Compared only in success cases, where it must match exactly.
    std::string cache_directory;
};

class HostConfigurationTest : public testing::TestWithParam<ConfigurationCase> { };

TEST_P(HostConfigurationTest, FindsTheDataFolder)
{
    auto const& c = GetParam();
    std::vector<std::string> command_line { "treplinor-desktop" };
    command_line.insert(command_line.end(), c.arguments.begin(), c.arguments.end());
    // The lookup answers from the case's map and returns nullopt for any other name, so an unset
    // variable and an empty one are distinct cases.
    auto result = build_host_configuration(command_line, [&](char const* name) -> std::optional<std::string> {
        if (auto it = c.environment.find(name); it != c.environment.end())
            return it->second;
        return std::nullopt;
    });
    // Failures must carry a non-empty, single-line message.
    if (c.data_directory.empty()) {
        ASSERT_TRUE(std::holds_alternative<ConfigurationError>(result));
        auto const& message = std::get<ConfigurationError>(result).message;
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), std::string::npos);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<HostConfiguration>(result)) << std::get<ConfigurationError>(result).message;
    auto const& configuration = std::get<HostConfiguration>(result);
    EXPECT_EQ(configuration.data_directory, c.data_directory);
    EXPECT_EQ(configuration.cache_directory, c.cache_directory);
}

// Precedence shown by these rows: --data-dir (spaced or with "=") beats TREPLINOR_DATA_DIR, which
// beats the XDG and HOME defaults. An explicit data folder puts the cache in its "cache"
// subfolder. No HOME and no override, a missing or empty --data-dir value, or an unknown option
// each give an error.
INSTANTIATE_TEST_SUITE_P(Configuration, HostConfigurationTest,
    testing::Values(ConfigurationCase { {}, { { "HOME", "/home/ana" } }, "/home/ana/.local/share/treplinor-desktop",
                        "/home/ana/.cache/treplinor-desktop" },
        ConfigurationCase { {}, { { "HOME", "/home/ana" }, { "XDG_DATA_HOME", "/d" }, { "XDG_CACHE_HOME", "/c" } },
            "/d/treplinor-desktop", "/c/treplinor-desktop" },
        // XDG values that are empty or relative are ignored, as the standard says.
        ConfigurationCase { {}, { { "HOME", "/h" }, { "XDG_DATA_HOME", "" }, { "XDG_CACHE_HOME", "rel" } },
            "/h/.local/share/treplinor-desktop", "/h/.cache/treplinor-desktop" },
        ConfigurationCase { { "--data-dir", "/t/a" }, { { "TREPLINOR_DATA_DIR", "/t/b" } }, "/t/a", "/t/a/cache" },
        ConfigurationCase { { "--data-dir=/t/a" }, {}, "/t/a", "/t/a/cache" },
        ConfigurationCase { {}, { { "TREPLINOR_DATA_DIR", "/t/b" } }, "/t/b", "/t/b/cache" },
        ConfigurationCase { {}, {}, "", "" }, ConfigurationCase { { "--data-dir" }, { { "HOME", "/h" } }, "", "" },
        ConfigurationCase { { "--data-dir=" }, { { "HOME", "/h" } }, "", "" },
        ConfigurationCase { { "--fullscreen" }, { { "HOME", "/h" } }, "", "" }),
    [](auto const& info) { return "case" + std::to_string(info.index); });

TEST(HostConfigurationTest, ReadsModesAndKeepsLinks)
{
    // The mode flags are consumed and set their booleans, and only the link is left in arguments.
    // The lookup returns the same path for every name.
    auto result = build_host_configuration(
        { "treplinor-desktop", "--automation", "treplinor://auth?token=a+b", "--dev", "--measure-startup" },
        [](char const*) -> std::optional<std::string> { return "/h"; });
    ASSERT_TRUE(std::holds_alternative<HostConfiguration>(result));
    auto const& configuration = std::get<HostConfiguration>(result);
    EXPECT_TRUE(configuration.automation);
    EXPECT_TRUE(configuration.development_mode);
    EXPECT_TRUE(configuration.measure_startup);
    EXPECT_EQ(configuration.arguments, (std::vector<std::string> { "treplinor://auth?token=a+b" }));

    auto plain = build_host_configuration(
        { "treplinor-desktop" }, [](char const*) -> std::optional<std::string> { return "/h"; });
    EXPECT_FALSE(std::get<HostConfiguration>(plain).automation);
}

TEST(HostConfigurationTest, AReleaseBuildRefusesTheDevelopmentAndAutomationModes)
{
    auto const home = [](char const*) -> std::optional<std::string> { return "/h"; };
    for (std::string const option : { "--dev", "--automation" }) {
        // A release build rejects --dev and --automation with a message naming the option, yet
        // still accepts --measure-startup and passes links through.
        auto refused = build_host_configuration({ "treplinor-desktop", option }, home, BuildKind::Release);
        ASSERT_TRUE(std::holds_alternative<ConfigurationError>(refused)) << option;
        EXPECT_EQ(std::get<ConfigurationError>(refused).message, option + " is not available in a release build");
    }
    auto link = build_host_configuration(
        { "treplinor-desktop", "--measure-startup", "treplinor://auth?token=x" }, home, BuildKind::Release);
    ASSERT_TRUE(std::holds_alternative<HostConfiguration>(link));
    EXPECT_EQ(std::get<HostConfiguration>(link).arguments, (std::vector<std::string> { "treplinor://auth?token=x" }));
}

TEST(StartupThreadTest, RunsTheWorkOnAThreadWithTheRequestedStack)
{
    std::size_t stack_size = 0;
    // The stack size is read from inside the new thread. The check is greater-or-equal because the
    // system may round the requested size up.
    bool ran = run_on_thread_with_stack(STARTUP_THREAD_STACK_SIZE, [&] {
        pthread_attr_t attributes;
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
        pthread_attr_getstacksize(&attributes, &stack_size);
        pthread_attr_destroy(&attributes);
    });
    EXPECT_TRUE(ran);
    EXPECT_GE(stack_size, STARTUP_THREAD_STACK_SIZE);
}

}
