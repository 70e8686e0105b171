// The desktop stub of the push plugin: its fixed answers, the argument rule
// of set_badge, and its permission identifiers.
#include "PushPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Treplinor;
using nlohmann::json;

// Looks a command up by name through commands(). An unknown name gives a Rejection rather than an
// exception, so std::get<json> on it fails the test.
CommandResult run(std::string_view name, json const& args = json::object())
{
    for (auto const& command : Push::commands()) {
        if (command.name == name)
            return command.run(args);
    }
    return Rejection { "no such command" };
}

TEST(PushPluginTest, CommandsInTheirDeclaredOrderWithTheDesktopResults)
{
    std::vector<std::string_view> names;
    for (auto const& command : Push::commands())
        names.push_back(command.name);
    EXPECT_EQ(names,
        (std::vector<std::string_view> { "status", "request_permission", "get_token", "take_launch", "set_badge",
            "clear_delivered", "delete_token" }));

    EXPECT_EQ(std::get<json>(run("status")),
        (json { { "available", false }, { "provider", nullptr }, { "permission", "unsupported" } }));
    // Each of these five placeholder commands must answer JSON null.
    for (auto name : { "request_permission", "get_token", "take_launch", "clear_delivered", "delete_token" })
        EXPECT_TRUE(std::get<json>(run(name)).is_null()) << name;
}

struct BadgeCase {
    json args;
    // An empty optional means the arguments must be refused.
    std::optional<std::int64_t> echoed; // none: rejected
};

class PushSetBadgeTest : public testing::TestWithParam<BadgeCase> { };

TEST_P(PushSetBadgeTest, EchoesASigned64BitCountOrRefusesIt)
{
    auto const& c = GetParam();
    auto result = run("set_badge", c.args);
    if (c.echoed) {
        EXPECT_EQ(std::get<json>(result), (json { { "count", *c.echoed } })) << c.args.dump();
    } else {
        auto const* rejection = std::get_if<Rejection>(&result);
        ASSERT_TRUE(rejection) << c.args.dump();
        // Only the prefix of the rejection text is checked; anything after it comes from
        // read_int64_argument.
        EXPECT_TRUE(rejection->text.starts_with("invalid args `count` for command `set_badge`")) << rejection->text;
    }
}

// The two int64 bounds are echoed. 9223372036854775808 is one past INT64_MAX and nlohmann parses
// it as unsigned. It must be refused along with 1e30, 2.5, a string, a boolean, null and a missing
// key.
INSTANTIATE_TEST_SUITE_P(Counts, PushSetBadgeTest,
    testing::Values(BadgeCase { json { { "count", 3 } }, 3 }, BadgeCase { json { { "count", -1 } }, -1 },
        BadgeCase { json::parse(R"({"count": 9223372036854775807})"), INT64_MAX },
        BadgeCase { json::parse(R"({"count": -9223372036854775808})"), INT64_MIN },
        BadgeCase { json::parse(R"({"count": 9223372036854775808})"), std::nullopt },
        BadgeCase { json::parse(R"({"count": 1e30})"), std::nullopt },
        BadgeCase { json { { "count", 2.5 } }, std::nullopt }, BadgeCase { json { { "count", "3" } }, std::nullopt },
        BadgeCase { json { { "count", true } }, std::nullopt }, BadgeCase { json::object(), std::nullopt },
        BadgeCase { json { { "count", nullptr } }, std::nullopt }));

TEST(PushPluginTest, PermissionIdentifiersAndTheDefaultSet)
{
    auto identifiers = Push::permission_identifiers();
    // Nine names times allow and deny gives 18. The default set is the nine allow forms only.
    EXPECT_EQ(identifiers.size(), 18u);
    for (auto const* name : { "allow-status", "deny-status", "allow-set-badge", "deny-delete-token",
             "allow-register-listener", "deny-remove-listener" })
        EXPECT_NE(std::ranges::find(identifiers, name), identifiers.end()) << name;
    auto defaults = Push::default_permission_set();
    EXPECT_EQ(defaults.size(), 9u);
    EXPECT_TRUE(std::ranges::all_of(defaults, [](auto const& id) { return id.starts_with("allow-"); }));
}

}
