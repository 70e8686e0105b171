// The bridge's dispatch: the main window's permission set, the shell's
// rejection texts, and the argument checks of the host's own command.
#include "bridge/CommandRouter.h"
#include "PushPlugin.h"
#include "bridge/OwnCommands.h"
#include "bridge/PlatformCommands.h"
#include "support/ShellDoubles.h"

#include <gtest/gtest.h>

namespace {

using namespace Treplinor;
using namespace Treplinor::Testing;
using nlohmann::json;

// Counts restarts so a test can see whether a command reached the process service.
class CountingProcess final : public ProcessControl {
public:
    void restart() override { ++restarts; }
    int restarts { 0 };
};

// Reports notifications as unavailable and fails every show with a fixed text, which the router
// must pass to the page as the rejection.
class NoNotifications final : public Notifier {
public:
    void query_available(std::function<void(bool)> done) override { done(false); }
    void show(std::string const&, std::string const&, std::function<void(std::optional<std::string>)> done) override
    {
        done("no notification service");
    }
};

// A window with a fixed size that records the title and badge it is given.
class FixedWindow final : public WindowControl {
public:
    WindowState state() override
    {
        return { .label = "main", .title = title, .inner_width = 1440, .inner_height = 900 };
    }
    void set_title(std::string const& value) override { title = value; }
    void toggle_maximize() override { }
    std::optional<std::string> start_dragging() override { return std::nullopt; }
    std::optional<std::string> set_badge_count(std::optional<std::int64_t> count) override
    {
        badge = count;
        return std::nullopt;
    }
    std::string title { "Treplinor" };
    // Starts at -99, a count no test sets, so both a set count and a cleared one are visible.
    std::optional<std::int64_t> badge { -99 };
};

// Records each message with its callback id in place of the page, so event delivery can be
// checked.
class NoPage final : public PageDispatcher {
public:
    void dispatch(std::uint64_t callback_id, json message) override { sent.emplace_back(callback_id, message); }
    std::vector<std::pair<std::uint64_t, json>> sent;
};

// The main window's router with every command the host offers.
class CommandRouterTest : public testing::Test {
protected:
    // Registers the host's own, platform and push commands on one router, so the tests see the
    // full main-window command set behind its grants.
    CommandRouterTest()
    {
        add_own_commands(router, payment_embed, files);
        PlatformServices services { launcher, dialog, tasks, notifier, window, process, events, resources, "2.50" };
        add_platform_commands(router, services);
        Push::add_push_commands(router);
    }

    // Dispatches one call and blocks until its reply arrives, returning either the JSON answer or
    // the rejection.
    CommandResult call(std::string name, json args = json::object())
    {
        ReplyCatcher catcher;
        router.dispatch(CommandCall { std::move(name), std::move(args) }, catcher.reply());
        return catcher.wait();
    }

    PaymentEmbedFlag payment_embed;
    TaskRunner tasks { 1 };
    // The save dialog always reports a cancelled save.
    FakeSaveDialog dialog { SaveCancelled {} };
    FakeLauncher launcher;
    NoNotifications notifier;
    FixedWindow window;
    CountingProcess process;
    NoPage page;
    // Members are initialised in declaration order, so the page exists before the event hub that
    // sends to it, and the tasks, dialog and launcher exist before the file commands built on
    // them.
    EventHub events { page };
    ResourceTable resources;
    FileCommands files { tasks, dialog, launcher, std::filesystem::temp_directory_path() };
    CommandRouter router { main_window_grants() };
};

struct AccessCase {
    char const* command;
    // A null rejection only means no ACL refusal is expected; the service itself may still fail.
    char const* rejection; // null when the command reaches its service
};

class MainWindowAccessTest : public CommandRouterTest, public testing::WithParamInterface<AccessCase> { };

// A refused command must also never reach its service, checked through the restart counter; a
// granted one only needs to pass the ACL.
TEST_P(MainWindowAccessTest, AnswersOrRefusesBeforeTheService)
{
    auto const& c = GetParam();
    auto result = call(c.command);
    if (c.rejection) {
        EXPECT_EQ(rejection_text(result), c.rejection);
        EXPECT_EQ(process.restarts, 0) << "a refused command must not reach the process service";
    } else {
        EXPECT_FALSE(
            std::holds_alternative<Rejection>(result) && rejection_text(result).find("ACL") != std::string::npos)
            << c.command << ": " << rejection_text(result);
    }
}

// "not allowed by ACL" marks registered commands without a grant; "not found" covers unknown
// names, names differing only in case, and granted operations this shell does not offer.
INSTANTIATE_TEST_SUITE_P(Commands, MainWindowAccessTest,
    testing::Values(
        // The push plugin is registered but granted nothing on the desktop.
        AccessCase { "plugin:treplinor-push|status", "Command plugin:treplinor-push|status not allowed by ACL" },
        AccessCase { "plugin:treplinor-push|set_badge", "Command plugin:treplinor-push|set_badge not allowed by ACL" },
        AccessCase { "plugin:process|exit", "Command plugin:process|exit not allowed by ACL" },
        AccessCase { "plugin:opener|open_path", "Command plugin:opener|open_path not allowed by ACL" },
        AccessCase { "plugin:fs|read_file", "Command plugin:fs|read_file not allowed by ACL" },
        AccessCase { "plugin:window|close", "Command plugin:window|close not allowed by ACL" },
        // Unknown names, and granted operations this shell does not offer.
        AccessCase { "delete_everything", "Command delete_everything not found" },
        AccessCase { "plugin:", "Command plugin: not found" },
        AccessCase { "Save_File", "Command Save_File not found" },
        AccessCase { "plugin:tray|new", "Command plugin:tray|new not found" },
        // Granted and offered.
        AccessCase { "plugin:app|version", nullptr }, AccessCase { "plugin:window|title", nullptr },
        AccessCase { "plugin:notification|permission_state", nullptr }),
    [](auto const& info) { return std::to_string(info.index); });

TEST_F(CommandRouterTest, RestartIsGrantedAndReachesTheProcessService)
{
    // Restart answers null and runs the process service exactly once.
    EXPECT_TRUE(std::get<json>(call("plugin:process|restart")).is_null());
    EXPECT_EQ(process.restarts, 1);
}

// Only a JSON boolean is accepted: strings, numbers, null, an absent key and an array are all
// refused, and the flag keeps its earlier value each time.
TEST_F(CommandRouterTest, PaymentEmbedTakesOnlyABoolean)
{
    EXPECT_TRUE(std::get<json>(call("set_payment_embed", { { "active", true } })).is_null());
    EXPECT_TRUE(payment_embed.is_active());
    for (auto const& bad : { json { { "active", "false" } }, json { { "active", 0 } }, json::object(),
             json { { "active", nullptr } }, json::array({ false }) }) {
        auto result = call("set_payment_embed", bad);
        EXPECT_NE(
            rejection_text(result).find("invalid args `active` for command `set_payment_embed`"), std::string::npos)
            << bad.dump() << " → " << rejection_text(result);
        EXPECT_TRUE(payment_embed.is_active()) << "flag changed by " << bad.dump();
    }
    call("set_payment_embed", { { "active", false } });
    EXPECT_FALSE(payment_embed.is_active());
}

// No count clears the badge to an empty value, and a fraction is refused with the argument named.
TEST_F(CommandRouterTest, WindowBadgeCountClearsWithoutACountAndRefusesAFraction)
{
    call("plugin:window|set_badge_count", { { "count", 7 } });
    EXPECT_EQ(window.badge, 7);
    call("plugin:window|set_badge_count");
    EXPECT_EQ(window.badge, std::nullopt);
    EXPECT_NE(
        rejection_text(call("plugin:window|set_badge_count", { { "count", 2.5 } })).find("`count`"), std::string::npos);
}

TEST_F(CommandRouterTest, OpenerTakesOnlyWebAndMailLinks)
{
    for (auto const* url : { "https://treplinor.ro/ajutor", "http://example.ro/", "mailto:suport@treplinor.ro" })
        EXPECT_TRUE(std::holds_alternative<json>(call("plugin:opener|open_url", { { "url", url } }))) << url;
    for (auto const* url : { "file:///etc/passwd", "javascript:alert(1)", "smb://server/share", "https:///nohost" })
        EXPECT_EQ(rejection_text(call("plugin:opener|open_url", { { "url", url } })),
            std::string("Not allowed to open url ") + url);
    EXPECT_EQ(launcher.opened.size(), 3u);
}

// listen answers an id that unlisten later takes; emit reaches only the listeners of that event,
// each message carrying the event name and payload under the listener's handler id.
TEST_F(CommandRouterTest, EventsReachTheirListenersUntilTheyStop)
{
    auto first = std::get<json>(call("plugin:event|listen", { { "event", "treplinor://auth" }, { "handler", 11 } }));
    call("plugin:event|listen", { { "event", "other" }, { "handler", 12 } });
    call("plugin:event|emit", { { "event", "treplinor://auth" }, { "payload", "token-1" } });
    ASSERT_EQ(page.sent.size(), 1u);
    EXPECT_EQ(page.sent[0].first, 11u);
    EXPECT_EQ(page.sent[0].second["payload"], "token-1");
    EXPECT_EQ(page.sent[0].second["event"], "treplinor://auth");

    call("plugin:event|unlisten", { { "event", "treplinor://auth" }, { "eventId", first } });
    call("plugin:event|emit", { { "event", "treplinor://auth" }, { "payload", "token-2" } });
    EXPECT_EQ(page.sent.size(), 1u);
    // An event name with quotes and parentheses is refused at listen.
    EXPECT_FALSE(
        std::holds_alternative<json>(call("plugin:event|listen", { { "event", "a'); alert(1" }, { "handler", 1 } })));
}

// Events emitted before any listener are held, four at most, so of t0..t4 the oldest is dropped;
// the first listener then receives the rest in order.
TEST_F(CommandRouterTest, EventsSentBeforeTheUIListensReachItsFirstListener)
{
    // Links that came while the window was still starting; the oldest beyond the last four is dropped.
    for (auto const* token : { "t0", "t1", "t2", "t3", "t4" })
        events.emit("treplinor://auth", token);
    EXPECT_TRUE(page.sent.empty());
    call("plugin:event|listen", { { "event", "treplinor://auth" }, { "handler", 7 } });
    std::vector<json> payloads;
    for (auto const& [callback, message] : page.sent) {
        EXPECT_EQ(callback, 7u);
        payloads.push_back(message["payload"]);
    }
    EXPECT_EQ(payloads, (std::vector<json> { "t1", "t2", "t3", "t4" }));
    // Handed over once: a second listener starts with nothing.
    call("plugin:event|listen", { { "event", "treplinor://auth" }, { "handler", 8 } });
    // The held events go only to that first listener; a second one adds no messages.
    EXPECT_EQ(page.sent.size(), 4u);
}

// An unavailable service reads as "denied" and not granted, notify passes the service's failure
// text on as the rejection, and options that are not an object are refused by name.
TEST_F(CommandRouterTest, NotificationsReportAMissingServiceInsteadOfFailingSilently)
{
    EXPECT_EQ(std::get<json>(call("plugin:notification|permission_state")), "denied");
    EXPECT_EQ(std::get<json>(call("plugin:notification|is_permission_granted")), false);
    auto shown
        = call("plugin:notification|notify", { { "options", { { "title", "Factură nouă" }, { "body", "x" } } } });
    EXPECT_EQ(rejection_text(shown), "no notification service");
    EXPECT_NE(rejection_text(call("plugin:notification|notify", { { "options", "text" } })).find("`options`"),
        std::string::npos);
}

// Closing a resource removes its id, so a second close of the same id is refused.
TEST_F(CommandRouterTest, ResourcesCloseOnce)
{
    auto id = resources.add(std::make_shared<Resource>());
    EXPECT_TRUE(std::holds_alternative<json>(call("plugin:resources|close", { { "rid", id } })));
    EXPECT_EQ(rejection_text(call("plugin:resources|close", { { "rid", id } })),
        "resource id " + std::to_string(id) + " is invalid");
}

}
