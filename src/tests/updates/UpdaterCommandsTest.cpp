#include "bridge/UpdaterCommands.h"
#include "MinisignTool.h"
#include "RecordingInstaller.h"
#include "support/ShellDoubles.h"

#include <gtest/gtest.h>

namespace Treplinor {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Testing::rejection_text;

constexpr std::string_view PACKAGE = "#!/bin/sh\necho 'Treplinor 1.0.9' > marker\n";
constexpr char const* FEED = "https://actualizari.example/desktop/updates/{{target}}/{{arch}}/{{current_version}}";
constexpr char const* PACKAGE_URL = "https://actualizari.example/p/treplinor-1.0.9";

// Answers from memory, the body in 16-byte chunks; remembers each request.
class ScriptedHttp final : public HttpClient {
public:
    std::variant<HttpResponse, HttpError> get(HttpRequest const& request) override
    {
        {
            std::lock_guard lock(m_mutex);
            requests.push_back({ request.url, request.timeout });
        }
        auto found = answers.find(request.url);
        if (found == answers.end())
            return HttpError { "error sending request for url (" + request.url + ")" };
        auto const& response = found->second;
        if (request.on_start)
            request.on_start(response.body.size());
        for (std::size_t at = 0; at < response.body.size() && request.on_chunk; at += 16)
            request.on_chunk(std::min<std::size_t>(16, response.body.size() - at));
        return response;
    }

    struct Seen {
        std::string url;
        std::optional<std::chrono::milliseconds> timeout;
    };
    std::map<std::string, HttpResponse> answers;
    std::vector<Seen> requests;

private:
    std::mutex m_mutex;
};

// The page side of channels: every message, in arrival order.
class RecordingPage final : public PageDispatcher {
public:
    void dispatch(std::uint64_t callback_id, json message) override
    {
        std::lock_guard lock(m_mutex);
        messages.push_back({ { "channel", callback_id }, { "message", std::move(message) } });
    }
    std::vector<json> messages;

private:
    std::mutex m_mutex;
};

// A key pair made by the minisign tool, and packages signed with it.
struct SignedPackage {
    explicit SignedPackage(std::filesystem::path const& folder)
        : tool(folder)
        , key(tool.generate("maker"))
        , public_key(key.public_base64())
        , signature(sign(folder / "package", PACKAGE))
    { }

    std::string sign(std::filesystem::path const& file, std::string_view content) const
    {
        Testing::write_bytes(file, content);
        return Testing::to_base64(tool.sign(key, file));
    }

    Testing::MinisignTool tool;
    Testing::MinisignKeyPair key;
    std::string public_key;
    std::string signature;
};

class UpdaterCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        offer("1.0.9");
        http.answers[PACKAGE_URL] = { 200, Testing::as_bytes(PACKAGE) };
        add_updater_commands(router, { updates, resources, tasks, page });
    }

    void offer(std::string const& version, std::string const& signature = {})
    {
        json manifest { { "version", version }, { "notes", "Noutăți" }, { "pub_date", "2026-12-01T10:00:00Z" },
            { "required", true }, { "url", PACKAGE_URL },
            { "signature", signature.empty() ? signed_package.signature : signature } };
        http.answers[fill_update_endpoint(FEED, UpdatePlatform {}, "1.0.8")]
            = { 200, Testing::as_bytes(manifest.dump()) };
    }

    CommandResult call(std::string const& command, json args = json::object())
    {
        Testing::ReplyCatcher catcher;
        router.dispatch({ command, std::move(args) }, catcher.reply());
        return catcher.wait();
    }

    std::int64_t checked_rid()
    {
        auto result = call("plugin:updater|check");
        if (!std::holds_alternative<json>(result) || !std::get<json>(result).is_object())
            throw std::runtime_error("no update record: " + rejection_text(result));
        return std::get<json>(result)["rid"].get<std::int64_t>();
    }

    static json channel(std::uint64_t id) { return { { "__channel__", id } }; }

    Testing::TemporaryFolder folder;
    SignedPackage signed_package { folder.path() };
    ScriptedHttp http;
    Testing::RecordingInstaller installer;
    UpdateService updates { { .endpoint = FEED, .public_key = signed_package.public_key, .current_version = "1.0.8" },
        http, installer };
    ResourceTable resources;
    TaskRunner tasks { 1 };
    RecordingPage page;
    CommandRouter router { main_window_grants() };
};

TEST_F(UpdaterCommandsTest, CheckAnswersAnUpdateRecordUntilThePageReleasesIt)
{
    auto result = call("plugin:updater|check", { { "timeout", 20000 } });
    ASSERT_TRUE(std::holds_alternative<json>(result)) << rejection_text(result);
    auto answer = std::get<json>(result);
    auto rid = answer.at("rid").get<std::int64_t>();
    answer.erase("rid");
    EXPECT_EQ(answer,
        (json { { "version", "1.0.9" }, { "currentVersion", "1.0.8" }, { "date", "2026-12-01T10:00:00Z" },
            { "body", "Noutăți" },
            { "rawJson",
                { { "version", "1.0.9" }, { "notes", "Noutăți" }, { "pub_date", "2026-12-01T10:00:00Z" },
                    { "required", true }, { "url", PACKAGE_URL }, { "signature", signed_package.signature } } } }));

    ASSERT_TRUE(resources.close(static_cast<std::uint32_t>(rid)));
    EXPECT_EQ(
        rejection_text(call("plugin:updater|download_and_install", { { "rid", rid }, { "onEvent", channel(7) } })),
        "resource id " + std::to_string(rid) + " is invalid");
    EXPECT_TRUE(installer.installed.empty());
}

TEST_F(UpdaterCommandsTest, CheckAnswersNullWhenNothingIsNewer)
{
    offer("1.0.8");
    EXPECT_EQ(std::get<json>(call("plugin:updater|check")), json(nullptr));
}

TEST_F(UpdaterCommandsTest, CheckTakesItsTimeOutInEitherForm)
{
    struct Case {
        json args;
        std::optional<std::chrono::milliseconds> timeout;
    } const accepted[] = {
        { json::object(), std::nullopt },
        { { { "timeout", 20000 } }, 20000ms },
        { 20000, 20000ms },
        { { { "timeout", nullptr } }, std::nullopt },
    };
    for (auto const& c : accepted) {
        http.requests.clear();
        auto result = call("plugin:updater|check", c.args);
        ASSERT_TRUE(std::holds_alternative<json>(result)) << c.args << ": " << rejection_text(result);
        ASSERT_EQ(http.requests.size(), 1u);
        EXPECT_EQ(http.requests[0].timeout, c.timeout) << c.args;
    }
    for (auto const& args : { json { { "timeout", "20s" } }, json { { "timeout", -1 } } })
        EXPECT_NE(rejection_text(call("plugin:updater|check", args)).find("`timeout`"), std::string::npos) << args;
}

TEST_F(UpdaterCommandsTest, DownloadAndInstallReportsProgressOnThePagesChannel)
{
    auto rid = checked_rid();
    auto result = call("plugin:updater|download_and_install", { { "rid", rid }, { "onEvent", channel(42) } });
    ASSERT_EQ(std::get<json>(result), json(nullptr)) << rejection_text(result);

    ASSERT_GE(page.messages.size(), 3u);
    std::size_t received = 0;
    for (std::size_t i = 0; i < page.messages.size(); ++i) {
        auto const& message = page.messages[i]["message"];
        EXPECT_EQ(page.messages[i]["channel"], 42);
        if (i == 0)
            EXPECT_EQ(message, (json { { "event", "Started" }, { "data", { { "contentLength", PACKAGE.size() } } } }));
        else if (i + 1 == page.messages.size())
            EXPECT_EQ(message, (json { { "event", "Finished" } }));
        else {
            EXPECT_EQ(message["event"], "Progress");
            received += message["data"]["chunkLength"].get<std::size_t>();
        }
    }
    EXPECT_EQ(received, PACKAGE.size());
    ASSERT_EQ(installer.installed.size(), 1u);
    EXPECT_EQ(installer.installed[0], Testing::as_bytes(PACKAGE));
}

TEST_F(UpdaterCommandsTest, BatchesTheProgressOfALargePackageWithoutLosingABite)
{
    std::string large(600 * 1024 + 5, 'x');
    offer("1.0.9", signed_package.sign(folder.path() / "large", large));
    http.answers[PACKAGE_URL] = { 200, Testing::as_bytes(large) };
    auto rid = checked_rid();
    ASSERT_EQ(
        std::get<json>(call("plugin:updater|download_and_install", { { "rid", rid }, { "onEvent", channel(9) } })),
        json(nullptr));

    std::vector<std::size_t> chunks;
    for (auto const& each : page.messages)
        if (each["message"]["event"] == "Progress")
            chunks.push_back(each["message"]["data"]["chunkLength"].get<std::size_t>());
    // Two batches of at least 256 KiB, then the rest before "Finished".
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_GE(chunks[0], 256u * 1024);
    EXPECT_GE(chunks[1], 256u * 1024);
    EXPECT_EQ(chunks[0] + chunks[1] + chunks[2], large.size());
    EXPECT_EQ(page.messages.back()["message"], (json { { "event", "Finished" } }));
}

TEST_F(UpdaterCommandsTest, InstallTakesOnlyAPackageDownloadedAndVerifiedBefore)
{
    auto rid = checked_rid();
    EXPECT_EQ(
        rejection_text(call("plugin:updater|install", { { "rid", rid } })), "the update has not been downloaded yet");

    ASSERT_EQ(
        std::get<json>(call("plugin:updater|download", { { "rid", rid }, { "onEvent", channel(1) } })), json(nullptr));
    EXPECT_TRUE(installer.installed.empty());
    ASSERT_EQ(std::get<json>(call("plugin:updater|install", { { "rid", rid } })), json(nullptr));
    EXPECT_EQ(installer.installed.size(), 1u);
}

TEST_F(UpdaterCommandsTest, APackageWithABadSignatureIsNeitherInstalledNorKept)
{
    auto rid = checked_rid();
    http.answers[PACKAGE_URL].body.back() ^= 1;
    for (auto const* command : { "plugin:updater|download_and_install", "plugin:updater|download" }) {
        auto result = call(command, { { "rid", rid }, { "onEvent", channel(3) } });
        EXPECT_NE(rejection_text(result).find("signature"), std::string::npos)
            << command << ": " << rejection_text(result);
    }
    EXPECT_EQ(
        rejection_text(call("plugin:updater|install", { { "rid", rid } })), "the update has not been downloaded yet");
    EXPECT_TRUE(installer.installed.empty());
}

TEST_F(UpdaterCommandsTest, RefusesBadArgumentsBeforeAnyDownload)
{
    auto rid = checked_rid();
    struct Case {
        json args;
        char const* rejection;
    } const cases[] = {
        { { { "rid", rid } }, "`onEvent`" },
        { { { "rid", rid }, { "onEvent", 5 } }, "expected a channel" },
        { { { "onEvent", channel(1) } }, "`rid`" },
        { { { "rid", -1 }, { "onEvent", channel(1) } }, "resource id -1 is invalid" },
        { { { "rid", rid + 100 }, { "onEvent", channel(1) } }, "is invalid" },
    };
    for (auto const& c : cases)
        EXPECT_NE(
            rejection_text(call("plugin:updater|download_and_install", c.args)).find(c.rejection), std::string::npos)
            << c.args;
    EXPECT_EQ(http.requests.size(), 1u);
}

}
}
