// The bridge's gate: who may send commands (this run's token, the app origin,
// the top frame), the shape of a command, and the window's permission set
// behind it, with the texts the page sees.
#include "bridge/BridgeGate.h"
#include "support/ShellDoubles.h"

#include <gtest/gtest.h>

namespace {

using namespace Treplinor;
using namespace Treplinor::Testing;
using nlohmann::json;

// Thirty-two lowercase hex digits, the form new_token produces; the wrong token in the cases
// differs only in its last digit.
constexpr char const* TOKEN = "0123456789abcdef0123456789abcdef";
constexpr char const* APP = "app://treplinor";

// Exercises the gate in front of a router with the main window's grants, admitting only the app
// origin and TOKEN.
class BridgeGateTest : public testing::Test {
protected:
    // The test command counts each call that reaches it and echoes what it got: body size and
    // headers for byte submissions, the JSON arguments otherwise.
    BridgeGateTest()
    {
        // An own command that answers what reached it.
        router.add_own_command("save_file", [this](CommandCall call, Reply reply) {
            ++reached;
            if (auto const* raw = std::get_if<RawArguments>(&call.arguments))
                reply(json { { "bytes", raw->body.size() }, { "headers", raw->headers } });
            else
                reply(std::get<json>(call.arguments));
        });
    }

    // The default sender is a top frame whose two origins are both the app's, the one case the
    // gate is meant to let through; wait blocks until the gate has replied.
    CommandResult message(std::optional<std::string> text, BridgeSender const& sender = { APP, APP, true })
    {
        ReplyCatcher catcher;
        gate.submit_message(text, sender, catcher.reply());
        return catcher.wait();
    }

    CommandResult bytes(
        std::string path, std::map<std::string, std::string> headers, BridgeSender const& sender = { APP, APP, true })
    {
        ReplyCatcher catcher;
        // The body is always three bytes, so a passed submission echoes a size of 3.
        gate.submit_bytes(path, RawArguments { Bytes(3, 'x'), std::move(headers) }, sender, catcher.reply());
        return catcher.wait();
    }

    CommandRouter router { main_window_grants() };
    BridgeGate gate { router, { APP }, TOKEN };
    // Stays at zero as long as every message was refused before the command.
    int reached { 0 };
};

struct MessageCase {
    char const* what;
    std::optional<std::string> text;
    BridgeSender sender;
    // The exact text the page receives.
    char const* rejection;
};

// A well-formed message with an empty argument object and, unless given, the right token.
std::string command(char const* name, char const* token = TOKEN)
{
    return json { { "token", token }, { "cmd", name }, { "args", json::object() } }.dump();
}

// Every failure of origin, frame, token or parsing gives the same text, so the page cannot tell
// which check failed; "malformed command" appears only for messages from the app's top frame
// carrying the right token, and names the router knows but does not grant are refused before
// unknown names are looked up.
TEST_F(BridgeGateTest, RefusesOrPassesEachMessage)
{
    BridgeSender const app { APP, APP, true };
    std::vector<MessageCase> const cases {
        { "wrong token", command("save_file", "0123456789abcdef0123456789abcdee"), app,
            "command refused: the page is not the application" },
        { "shorter token", command("save_file", "0123"), app, "command refused: the page is not the application" },
        { "no token", json { { "cmd", "save_file" } }.dump(), app, "command refused: the page is not the application" },
        { "foreign page in the window", command("save_file"), { "https://pay.example", "https://pay.example", true },
            "command refused: the page is not the application" },
        { "sender is not the page shown", command("save_file"), { APP, "https://pay.example", true },
            "command refused: the page is not the application" },
        { "sub-frame", command("save_file"), { APP, APP, false }, "command refused: the page is not the application" },
        { "not a string", std::nullopt, app, "command refused: the page is not the application" },
        { "not JSON", std::string("{token"), app, "command refused: the page is not the application" },
        { "name is a number", json { { "token", TOKEN }, { "cmd", 5 } }.dump(), app, "malformed command" },
        { "empty name", command(""), app, "malformed command" },
        { "arguments are a list", json { { "token", TOKEN }, { "cmd", "save_file" }, { "args", json::array() } }.dump(),
            app, "malformed command" },
        { "not permitted", command("plugin:process|exit"), app, "Command plugin:process|exit not allowed by ACL" },
        { "unknown", command("format_disk"), app, "Command format_disk not found" },
    };
    // None of the refused messages may reach the command.
    for (auto const& c : cases)
        EXPECT_EQ(rejection_text(message(c.text, c.sender)), c.rejection) << c.what;
    EXPECT_EQ(reached, 0);

    // The argument object reaches the command unchanged.
    auto answered = message(json { { "token", TOKEN }, { "cmd", "save_file" }, { "args", { { "a", 1 } } } }.dump());
    EXPECT_EQ(std::get<json>(answered), (json { { "a", 1 } }));
    // Arguments may be left out.
    EXPECT_EQ(std::get<json>(message(json { { "token", TOKEN }, { "cmd", "save_file" } }.dump())), json::object());
}

// For byte submissions the token travels in the x-treplinor-token header and the command name
// comes from the percent-decoded path.
TEST_F(BridgeGateTest, BytesNeedTheTokenHeaderAndANameAndNeverPassTheTokenOn)
{
    auto const refused = "command refused: the page is not the application";
    EXPECT_EQ(rejection_text(bytes("/save_file", {})), refused);
    EXPECT_EQ(rejection_text(bytes("/save_file", { { "x-treplinor-token", "nope" } })), refused);
    // The right token from the dev server's origin is still refused.
    EXPECT_EQ(
        rejection_text(bytes("/save_file", { { "x-treplinor-token", TOKEN } }, { "http://localhost:1420", APP, true })),
        refused);
    // A path of "/" leaves an empty name, which is a shape error.
    EXPECT_EQ(rejection_text(bytes("/", { { "x-treplinor-token", TOKEN } })), "malformed command");
    // "%3A" and "%7C" decode to ":" and "|", so this reaches the ACL check as plugin:process|exit.
    EXPECT_EQ(rejection_text(bytes("/plugin%3Aprocess%7Cexit", { { "x-treplinor-token", TOKEN } })),
        "Command plugin:process|exit not allowed by ACL");
    EXPECT_EQ(reached, 0);

    auto answered = bytes("/save_file", { { "x-treplinor-token", TOKEN }, { "x-filename", "a.pdf" } });
    // The echoed headers hold only x-filename: the token header is removed before the command sees
    // them.
    EXPECT_EQ(std::get<json>(answered), (json { { "bytes", 3 }, { "headers", { { "x-filename", "a.pdf" } } } }));
}

// 128 bits are 16 bytes, which hex encoding turns into 32 digits.
TEST(BridgeGateTokenTest, EachRunHasItsOwn128BitToken)
{
    auto first = BridgeGate::new_token();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, BridgeGate::new_token());
}

}
