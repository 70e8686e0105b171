/*
 * Drives the HTTP server at the byte level through RawConnection, a loopback socket that sends
 * exact bytes and splits replies by the blank line after the head and by Content-Length.
 * HttpConnectionsTest runs the full service with a 64 KiB body limit and an echo route for GET and
 * POST. It checks framing, pipelining, Expect: 100-continue and HEAD, and that stalled clients do
 * not block others. Later tests parse limit settings from environment variables through
 * parse_arguments and start the service binary to see it refuse a bad value. Others run a bare
 * HttpServer with 300 ms timeouts through ShortTimesServer, to watch idle, slow and over-cap
 * connections being closed.
 */
#include "app/ServiceOptions.h"
#include "http/HttpServer.h"
#include "support/ServiceFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

namespace treplinor::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// One parsed reply. The status comes from the status line, the head runs up to and including the
// last header's CRLF, and the body is cut to the announced Content-Length.
struct RawAnswer {
    int status = 0;
    std::string head;
    std::string body;
};

// A client that writes exactly the bytes it is given, to play the clients a library client will not: slow, idle,
// pipelining or malformed.
class RawConnection {
public:
    explicit RawConnection(int port)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect");
    }
    ~RawConnection() { ::close(m_fd); }
    RawConnection(RawConnection const&) = delete;
    RawConnection& operator=(RawConnection const&) = delete;

    // False once the server has closed the connection.
    bool send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            // send may write only part of the buffer, hence the loop. MSG_NOSIGNAL turns a write
            // to a peer that has closed into an error return instead of a SIGPIPE that would end
            // the test process.
            auto const sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // The next `count` answers, fewer if the server closes or the time runs out first.
    std::vector<RawAnswer> answers(std::size_t count, std::chrono::milliseconds within = 5s)
    {
        std::vector<RawAnswer> out;
        // A single deadline covers the whole call, not each read.
        auto const deadline = Clock::now() + within;
        // Whatever is already buffered is parsed before reading more. Answers that arrived in one
        // recv, as pipelined ones do, are therefore all returned without waiting on the socket.
        while (out.size() < count) {
            if (auto answer = take_answer()) {
                out.push_back(std::move(*answer));
                continue;
            }
            if (!receive_until(deadline))
                break;
        }
        return out;
    }

    // The answer to a HEAD: its head alone, whatever length it announces.
    std::optional<RawAnswer> head_answer(std::chrono::milliseconds within = 5s)
    {
        auto const deadline = Clock::now() + within;
        // Waits only for the blank line that ends the head. take_answer(false) then ignores
        // Content-Length, so the announced body is never awaited.
        while (m_pending.find("\r\n\r\n") == std::string::npos) {
            if (!receive_until(deadline))
                return std::nullopt;
        }
        return take_answer(false);
    }

    // Whether the server closes the connection within the time; what arrives meanwhile is kept for answers().
    bool closed_within(std::chrono::milliseconds within)
    {
        auto const deadline = Clock::now() + within;
        // Each chunk read while waiting is appended to m_pending.
        while (receive_until(deadline)) { }
        return m_closed;
    }

private:
    // False when nothing more can come: closed, or out of time.
    bool receive_until(Clock::time_point deadline)
    {
        if (m_closed)
            return false;
        // Remaining time in whole milliseconds. At zero or below, poll is not called and the wait
        // ends at once.
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd ready { m_fd, POLLIN, 0 };
        // poll returns 0 on timeout and -1 on error. Both end this read without marking the
        // connection closed.
        if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) <= 0)
            return false;
        std::array<char, 16384> chunk {};
        auto const received = ::recv(m_fd, chunk.data(), chunk.size(), 0);
        // recv returning 0 means the server closed in order, and an error is treated the same way.
        // m_closed stays set, so every later read returns false at once.
        if (received <= 0) {
            m_closed = true;
            return false;
        }
        m_pending.append(chunk.data(), static_cast<std::size_t>(received));
        return true;
    }

    std::optional<RawAnswer> take_answer(bool body_follows = true)
    {
        auto const head_end = m_pending.find("\r\n\r\n");
        if (head_end == std::string::npos)
            return std::nullopt;
        RawAnswer answer;
        // The head keeps the CRLF of its last header line. Every header, the last included, can
        // then be found by searching for CRLF plus its name, and each ends at a CRLF.
        answer.head = m_pending.substr(0, head_end + 2);
        // Characters 9 to 11 hold the code in a status line such as "HTTP/1.1 200 OK".
        answer.status = std::stoi(answer.head.substr(9, 3));
        std::size_t length = 0;
        std::string lowered = answer.head;
        std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return std::tolower(c); });
        // The search runs on a lower-cased copy, so the header matches in any letter case. The
        // leading CRLF keeps it from matching inside another header's name. The offset 17 is the
        // length of "\r\ncontent-length:", and stoul skips the spaces after it.
        if (auto const at = lowered.find("\r\ncontent-length:"); at != std::string::npos && body_follows)
            length = std::stoul(lowered.substr(at + 17));
        // Nothing is consumed until the whole body is buffered, so the next call parses the same
        // head again.
        if (m_pending.size() < head_end + 4 + length)
            return std::nullopt;
        answer.body = m_pending.substr(head_end + 4, length);
        // Removes exactly this answer, leaving any pipelined answer that follows at the front of
        // m_pending.
        m_pending.erase(0, head_end + 4 + length);
        return answer;
    }

    int m_fd;
    std::string m_pending;
    bool m_closed = false;
};

// The path of the echo route declared by HttpConnectionsTest.
std::string const ECHO = "/api/v1/test/echo";

// A header's value in an answer's head, "" when absent.
std::string header_of(RawAnswer const& answer, std::string name)
{
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string lowered = answer.head;
    std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    // Searching for CRLF plus name plus colon matches a whole header name only, never the status
    // line.
    auto const at = lowered.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return "";
    // at + name.size() + 3 is just past the CRLF, the name and the colon. The value then ends at
    // the next CRLF, which always exists because the head ends with one.
    auto const start = answer.head.find_first_not_of(' ', at + name.size() + 3);
    return answer.head.substr(start, answer.head.find("\r\n", start) - start);
}

// A complete GET with no body. Each line in more_headers must end with CRLF, and the final CRLF
// closes the head.
std::string get(std::string const& path, std::string const& more_headers = "")
{
    return "GET " + path + " HTTP/1.1\r\nHost: t\r\n" + more_headers + "\r\n";
}

// framing supplies the length headers. Nothing checks them against body, which lets tests send
// framing that is wrong on purpose.
std::string post(std::string const& framing, std::string const& body)
{
    return "POST " + ECHO + " HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" + framing + "\r\n" + body;
}

std::string post(std::string const& body)
{
    // The correctly framed POST: for example, the 8-byte body {"n": 2} gets "Content-Length: 8".
    return post("Content-Length: " + std::to_string(body.size()) + "\r\n", body);
}

class HttpConnectionsTest : public ServiceFixture {
protected:
    // 64 KiB is 65536 bytes, so the 70000-byte lengths announced below are over the limit and must
    // get 413.
    void configure(app::ServiceConfig& config) override { config.server.max_body_bytes = std::size_t { 64 } * 1024; }

    void declare_routes(routes::RouteRegistry& registry, app::ServiceContext&) override
    {
        // Sends back the method and the raw body, so tests can see which request reached the
        // handler and exactly which bytes it was given.
        http::Handler const echo = [](http::Request const& request, http::Response& response) {
            response.json(200, { { "method", request.method }, { "body", request.body } });
        };
        registry.declare({ "GET", ECHO, "", routes::Access::public_route(), echo });
        registry.declare({ "POST", ECHO, "", routes::Access::public_route(), echo });
    }
};

TEST_F(HttpConnectionsTest, IdleAndHalfSentConnectionsDoNotDelayOthers)
{
    std::vector<std::unique_ptr<RawConnection>> idle;
    // Each of these finishes one exchange, so the server holds 64 connections idle between
    // requests.
    for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<RawConnection>(m_port));
        idle.back()->send(get(ECHO));
        ASSERT_EQ(idle.back()->answers(1).size(), 1u);
    }
    std::vector<std::unique_ptr<RawConnection>> half_sent;
    for (int i = 0; i < 64; ++i) {
        half_sent.push_back(std::make_unique<RawConnection>(m_port));
        // Half stop inside the headers, half inside the body.
        half_sent.back()->send(i % 2 == 0 ? get(ECHO).substr(0, 30) : post("Content-Length: 100\r\n", "{\"a\": "));
    }

    auto const started = Clock::now();
    auto const reply = m_client->get(ECHO);
    auto const took = Clock::now() - started;
    EXPECT_EQ(reply.status, 200);
    // A new request must be answered within 2 s while 128 other connections are open and stalled.
    EXPECT_LT(took, 2s);

    // Nobody was dropped to make that room: both kinds go on where they stopped.
    idle.front()->send(get(ECHO));
    auto const again = idle.front()->answers(1);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].status, 200);
    // The POST announced 100 bytes and sent the 6 of "{\"a\": ", so 94 spaces complete its body.
    // Index 1 is odd, so it is one of the POSTs.
    half_sent[1]->send(std::string(94, ' '));
    auto const finished = half_sent[1]->answers(1);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].status, 200);
}

TEST_F(HttpConnectionsTest, FramingIsStrictAndPipelinedRequestsAreAnsweredInOrder)
{
    struct Case {
        char const* name;
        std::string bytes;
        std::vector<int> statuses;
        bool closed;
        std::string last_echo; // the body the last answer echoes; empty when not checked
    };
    for (auto const& c : {
             Case { "negative Content-Length", post("Content-Length: -2\r\n", "{}"), { 400 }, true, "" },
             Case { "non-numeric Content-Length", post("Content-Length: 2x\r\n", "{}"), { 400 }, true, "" },
             Case { "repeated Content-Length", post("Content-Length: 2\r\nContent-Length: 2\r\n", "{}"), { 400 }, true,
                 "" },
             Case { "listed Content-Length", post("Content-Length: 2, 2\r\n", "{}"), { 400 }, true, "" },
             Case { "Content-Length beside chunked",
                 post("Content-Length: 7\r\nTransfer-Encoding: chunked\r\n", "2\r\n{}\r\n0\r\n\r\n"), { 400 }, true,
                 "" },
             Case { "request line without a version", "GET " + ECHO + "\r\nHost: t\r\n\r\n", { 400 }, true, "" },
             Case { "request line with a space in the target", get("/api/v1/a b"), { 400 }, true, "" },
             Case { "body over the limit", post("Content-Length: 70000\r\n", "{}"), { 413 }, true, "" },
             Case { "GET without Content-Length", get(ECHO), { 200 }, false, "" },
             Case { "chunked body",
                 post("Transfer-Encoding: chunked\r\n", "4\r\n{\"n\"\r\n3\r\n: 1\r\n1\r\n}\r\n0\r\n\r\n"), { 200 },
                 false, "{\"n\": 1}" },
             Case { "pipelined requests", get("/api/v1/nowhere") + post("{\"n\": 2}") + get(ECHO), { 404, 200, 200 },
                 false, "" },
             Case { "pipelined bodies kept apart", post("{\"n\": 1}") + post("{\"n\": 2}"), { 200, 200 }, false,
                 "{\"n\": 2}" },
             Case { "client asks to close", get(ECHO, "Connection: close\r\n"), { 200 }, true, "" },
             Case { "HTTP/1.0 without keep-alive", "GET " + ECHO + " HTTP/1.0\r\n\r\n", { 200 }, true, "" },
         }) {
        SCOPED_TRACE(c.name);
        RawConnection connection(m_port);
        connection.send(c.bytes);
        // One answer more than expected is requested, so an extra answer would show up.
        // Connections that stay open wait only 300 ms for it, since none should come; closing
        // cases get 5 s.
        auto const answers = connection.answers(c.statuses.size() + 1, c.closed ? 5000ms : 300ms);
        std::vector<int> statuses(answers.size());
        std::ranges::transform(answers, statuses.begin(), &RawAnswer::status);
        EXPECT_EQ(statuses, c.statuses);
        if (!answers.empty() && !c.last_echo.empty()) {
            EXPECT_EQ(Json::parse(answers.back().body, nullptr, false).value("body", ""), c.last_echo);
        }
        for (auto const& answer : answers) {
            if (answer.status >= 400) {
                // Every error answer must carry a JSON body with a message.
                EXPECT_TRUE(Json::parse(answer.body, nullptr, false).contains("message")) << answer.body;
            }
        }
        // Cases that close must see the server close. The others must serve one more GET on the
        // same connection, which shows the framing left no stray bytes behind.
        if (c.closed) {
            EXPECT_TRUE(connection.closed_within(2s));
        } else {
            connection.send(get(ECHO));
            auto const next = connection.answers(1);
            ASSERT_EQ(next.size(), 1u);
            EXPECT_EQ(next[0].status, 200);
        }
    }
}

TEST_F(HttpConnectionsTest, ABodyAwaitingContinueIsAskedForOrRefusedAtOnce)
{
    RawConnection connection(m_port);
    // Only the head is sent. The server must answer 100 before any of the 8 body bytes arrive.
    connection.send(post("Content-Length: 8\r\nExpect: 100-continue\r\n", ""));
    auto const asked = connection.answers(1, 2s);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].status, 100);
    // {"n": 3} is exactly the 8 bytes announced.
    connection.send("{\"n\": 3}");
    auto const answered = connection.answers(1);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].status, 200);

    RawConnection too_large(m_port);
    // The announced length is over the 64 KiB limit, so the server refuses with 413 at once
    // instead of asking for the body.
    too_large.send(post("Content-Length: 70000\r\nExpect: 100-continue\r\n", ""));
    auto const refused = too_large.answers(1, 2s);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].status, 413);
}

TEST_F(HttpConnectionsTest, HeadAnswersTheHeadOfTheGetWithoutItsBody)
{
    auto const tenant = add_tenant("Asociația Capului");
    // A full header line, CRLF included, authorising an admin member of a new tenant.
    auto const token = "Authorization: Bearer " + member_token(tenant, "admin") + "\r\n";
    struct Case {
        char const* name;
        std::string path;
        std::string headers;
        int status;
        std::string allow; // checked when not empty
    };
    for (auto const& c : {
             Case { "a signed-in list", "/api/v1/tenants/mine", token, 200, "" },
             Case { "a GET route without a token", "/api/v1/tenants/mine", "", 401, "" },
             Case { "an unknown path", "/api/v1/nowhere", token, 404, "" },
             Case { "a route that only takes POST", "/api/v1/auth/login", "", 405, "POST" },
         }) {
        SCOPED_TRACE(c.name);
        RawConnection connection(m_port);
        connection.send("HEAD " + c.path + " HTTP/1.1\r\nHost: t\r\n" + c.headers + "\r\n");
        // head_answer is used because a HEAD reply announces a body length but sends no body.
        auto const head = connection.head_answer();
        ASSERT_TRUE(head.has_value());
        EXPECT_EQ(head->status, c.status);
        if (!c.allow.empty()) {
            EXPECT_EQ(header_of(*head, "Allow"), c.allow);
        }
        // The GET that follows on the same connection is read whole and alone: the HEAD left no body behind.
        connection.send(get(c.path, c.headers));
        auto const got = connection.answers(1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].status, c.status);
        // The HEAD announced exactly the length of the body the matching GET sends.
        EXPECT_EQ(header_of(*head, "Content-Length"), std::to_string(got[0].body.size()));
        EXPECT_EQ(header_of(*head, "Content-Type"), header_of(got[0], "Content-Type"));
        EXPECT_EQ(header_of(*head, "Cache-Control"), header_of(got[0], "Cache-Control"));
        EXPECT_FALSE(got[0].body.empty());
    }
    // A GET route also names HEAD among what it takes.
    EXPECT_EQ(m_client->raw("DELETE", ECHO, "").header("Allow"), "GET, HEAD, POST");
}

// The variable set for the lifetime of the value, as the service would find it in its environment.
class EnvironmentSetting {
public:
    // setenv's third argument 1 overwrites any value the variable already had.
    EnvironmentSetting(char const* name, char const* value)
        : m_name(name)
    {
        ::setenv(name, value, 1);
    }
    ~EnvironmentSetting() { ::unsetenv(m_name); }
    EnvironmentSetting(EnvironmentSetting const&) = delete;
    EnvironmentSetting& operator=(EnvironmentSetting const&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals are used
    // here.
    char const* m_name;
};

app::ParsedArguments arguments_with(char const* name, char const* value)
{
    // The variable is set only while parse_arguments runs and is removed when setting goes out of
    // scope. argv holds just the program name, so the environment alone shapes the result.
    EnvironmentSetting const setting(name, value);
    char const* argv[] = { "treplinor-service" };
    return app::parse_arguments(1, argv);
}

// The service started with a short idle time set in its environment.
class ConfiguredIdleTimeTest : public ServiceFixture {
protected:
    void configure(app::ServiceConfig& config) override
    {
        // std::get throws if parsing returned an error instead of a config. Only idle_timeout is
        // copied into the fixture's config.
        auto const parsed = arguments_with("TREPLINOR_IDLE_TIMEOUT_MS", "300");
        config.server.idle_timeout = std::get<app::ServiceConfig>(parsed).server.idle_timeout;
    }
};

TEST_F(ConfiguredIdleTimeTest, AnIdleConnectionIsClosedAfterTheConfiguredTimeNotTheDefault)
{
    // Because the default idle time is over 2 s, a close within 2 s shows that the configured 300
    // ms took effect.
    ASSERT_GT(http::HttpServerOptions {}.idle_timeout, 2s);
    RawConnection connection(m_port);
    connection.send(get("/api/v1/nowhere"));
    ASSERT_EQ(connection.answers(1).size(), 1u);
    auto const answered = Clock::now();
    EXPECT_TRUE(connection.closed_within(2s));
    EXPECT_LT(Clock::now() - answered, 2s);
}

TEST(ServerLimitSettingsTest, EachSettingReachesItsLimitAndOutOfRangeStopsTheStart)
{
    using Options = http::HttpServerOptions;
    struct Accepted {
        char const* name;
        char const* value;
        // Applies to default Options the one change the variable should cause.
        std::function<void(Options&)> expect;
    };
    for (auto const& c : {
             Accepted { "TREPLINOR_HEADER_TIMEOUT_MS", "2500", [](Options& o) { o.header_timeout = 2500ms; } },
             Accepted { "TREPLINOR_BODY_TIMEOUT_MS", "100", [](Options& o) { o.body_timeout = 100ms; } },
             Accepted { "TREPLINOR_IDLE_TIMEOUT_MS", "600000", [](Options& o) { o.idle_timeout = 600s; } },
             Accepted { "TREPLINOR_WRITE_TIMEOUT_MS", "7000", [](Options& o) { o.write_timeout = 7s; } },
             Accepted { "TREPLINOR_MAX_CONNECTIONS", "2048", [](Options& o) { o.max_connections = 2048; } },
         }) {
        SCOPED_TRACE(c.name);
        auto const parsed = arguments_with(c.name, c.value);
        ASSERT_TRUE(std::holds_alternative<app::ServiceConfig>(parsed));
        auto const& server = std::get<app::ServiceConfig>(parsed).server;
        // The one limit named changes; the others keep their defaults.
        Options expected;
        c.expect(expected);
        EXPECT_EQ(server.header_timeout, expected.header_timeout);
        EXPECT_EQ(server.body_timeout, expected.body_timeout);
        EXPECT_EQ(server.idle_timeout, expected.idle_timeout);
        EXPECT_EQ(server.write_timeout, expected.write_timeout);
        EXPECT_EQ(server.max_connections, expected.max_connections);
    }

    // Each of these must be refused: a unit suffix, a negative number, numbers outside the
    // accepted range and a count too long for any integer width.
    for (auto const& [name, value] : std::initializer_list<std::pair<char const*, char const*>> {
             { "TREPLINOR_HEADER_TIMEOUT_MS", "99" },
             { "TREPLINOR_BODY_TIMEOUT_MS", "600001" },
             { "TREPLINOR_IDLE_TIMEOUT_MS", "5s" },
             { "TREPLINOR_WRITE_TIMEOUT_MS", "-1" },
             { "TREPLINOR_MAX_CONNECTIONS", "15" },
             { "TREPLINOR_MAX_CONNECTIONS", "99999999999999999999" },
         }) {
        SCOPED_TRACE(std::string(name) + "=" + value);
        auto const parsed = arguments_with(name, value);
        auto const* error = std::get_if<app::UsageError>(&parsed);
        ASSERT_NE(error, nullptr);
        // The message must name the variable that was refused.
        EXPECT_NE(error->message.find(name), std::string::npos) << error->message;
    }

    // The service itself refuses to start, saying why, before it touches any database.
    std::string const command = std::string("TREPLINOR_IDLE_TIMEOUT_MS=20 ") + TREPLINOR_SERVICE_EXECUTABLE
        + " --port 0 --db missing-folder/x.db 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 512> chunk {};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe))
        output += chunk.data();
    // pclose returns a wait status, which WIFEXITED and WEXITSTATUS decode.
    int const status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("TREPLINOR_IDLE_TIMEOUT_MS"), std::string::npos) << output;
}

// The server alone, with times short enough to watch, and a dispatch that tells what reached it.
class ShortTimesServer {
public:
    // Members are initialised in declaration order, so bind(0) picks a free port before the thread
    // starts listen(). Reordering m_server, m_port and m_thread would break this.
    explicit ShortTimesServer(http::HttpServerOptions options)
        : m_server(
            [](http::Request& request, http::Response& response) {
                // Reports the path, the query pairs, the headers and the peer address exactly as
                // the server parsed them.
                Json query = Json::array();
                for (auto const& [name, value] : request.query)
                    query.push_back({ name, value });
                response.json(200,
                    { { "path", request.path }, { "query", query }, { "headers", request.headers },
                        { "remote", request.remote_address } });
            },
            options)
        , m_port(m_server.bind(0))
        , m_thread([this] { m_server.listen(); })
    { }
    ~ShortTimesServer()
    {
        // stop must come before join, or join would wait forever on listen().
        m_server.stop();
        m_thread.join();
    }
    ShortTimesServer(ShortTimesServer const&) = delete;
    ShortTimesServer& operator=(ShortTimesServer const&) = delete;

    int port() const { return m_port; }

private:
    http::HttpServer m_server;
    int m_port;
    std::thread m_thread;
};

// Two workers, and 300 ms each for headers, body and idle time, so closes happen quickly enough to
// watch.
http::HttpServerOptions short_times()
{
    http::HttpServerOptions options;
    options.worker_threads = 2;
    options.header_timeout = 300ms;
    options.body_timeout = 300ms;
    options.idle_timeout = 300ms;
    return options;
}

TEST(HttpServerTest, SilentSlowAndIdleClientsAreClosedOnTime)
{
    ShortTimesServer server(short_times());
    struct Case {
        char const* name;
        std::string bytes;
    };
    for (auto const& c : {
             Case { "silent since connecting", "" },
             Case { "idle after an answer", get("/x") },
             Case { "headers never finished", "GET /x HTTP/1.1\r\nHost:" },
             Case { "body never finished", "POST /x HTTP/1.1\r\nContent-Length: 10\r\n\r\n{}" },
         }) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server.port());
        connection.send(c.bytes);
        // Each kind of stalled connection must be closed well within 2 s of its 300 ms limit.
        EXPECT_TRUE(connection.closed_within(2s));
    }

    // A byte now and then does not buy more time: the headers' time runs from their first byte.
    RawConnection trickling(server.port());
    auto const started = Clock::now();
    // The request is 233 bytes, with a 200-character header name. Sent one byte per 50 ms, it
    // would take over 11 s, so closing within 2 s proves the limit is not reset by each byte.
    for (char const byte : get("/x", std::string(200, 'a') + ": b\r\n")) {
        // Stops as soon as a send fails or the server is seen to close.
        if (!trickling.send(std::string(1, byte)) || trickling.closed_within(50ms))
            break;
    }
    EXPECT_TRUE(trickling.closed_within(1s));
    EXPECT_LT(Clock::now() - started, 2s);
}

TEST(HttpServerTest, OverTheConnectionCapTheOldestIdleConnectionMakesRoom)
{
    auto options = short_times();
    // Long timeouts mean only the cap of 3 can close a connection in this test.
    options.idle_timeout = 10s;
    options.header_timeout = 10s;
    options.max_connections = 3;
    ShortTimesServer server(options);

    RawConnection sending(server.port());
    sending.send("GET /x HTTP/1.1\r\n");
    RawConnection oldest_idle(server.port());
    RawConnection idle(server.port());
    // Gives the server time to accept the three connections before the newcomer connects.
    std::this_thread::sleep_for(100ms);

    RawConnection newcomer(server.port());
    newcomer.send(get("/x"));
    auto const answered = newcomer.answers(1);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].status, 200);
    // The silent connection that came first among the idle ones is the one closed to make room.
    EXPECT_TRUE(oldest_idle.closed_within(1s));

    // The one in the middle of a request is kept, and so is the younger idle one.
    sending.send("Host: t\r\n\r\n");
    EXPECT_EQ(sending.answers(1).size(), 1u);
    idle.send(get("/x"));
    EXPECT_EQ(idle.answers(1).size(), 1u);
}

TEST(HttpServerTest, TheHandlerGetsTheTargetDecodedAndHeaderNamesInLowerCase)
{
    ShortTimesServer server(short_times());
    RawConnection connection(server.port());
    // The target mixes percent escapes, a plus sign in the path, repeated and valueless query
    // keys, and a pair with an empty name. The two header lines differ only in case.
    connection.send(get("/a%20b/%C8%99+c?x=1+2&y=%C8%99&x=3&flag&=lost", "X-Mixed-Case: one\r\nx-mixed-case: two\r\n"));
    auto const answers = connection.answers(1);
    ASSERT_EQ(answers.size(), 1u);
    auto const seen = Json::parse(answers[0].body);
    // Percent escapes in the path are decoded, but a plus sign stays literal there.
    EXPECT_EQ(seen["path"], "/a b/ș+c");
    // In the query, a plus becomes a space, "flag" gets an empty value and the empty-named pair is
    // dropped. Pairs come out ordered by name, with repeats in the order sent.
    EXPECT_EQ(seen["query"], Json::parse(R"([["flag", ""], ["x", "1 2"], ["x", "3"], ["y", "ș"]])"));
    // Names are lower-cased, and of two headers with the same name the first value is kept.
    EXPECT_EQ(seen["headers"]["x-mixed-case"], "one");
    EXPECT_EQ(seen["remote"], "127.0.0.1");
}

}
}
