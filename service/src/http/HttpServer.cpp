/*
 * Serves HTTP/1.1 over Boost.Beast with one event-loop thread and a pool of workers. The loop
 * accepts sockets, and each Connection moves through its phases on that loop: it waits for bytes,
 * reads the headers, optionally sends 100 Continue, and reads the body. It then hands the parsed
 * message to a worker, which converts it, runs the dispatch handler and posts the finished
 * response back to the loop for writing. ServerCore's list owns the open connections; close()
 * removes a connection from it, and admission past max_connections closes a draining, idle or
 * receiving one. listen() runs the loop until stop(), then closes everything and joins the
 * workers.
 */
#include "http/HttpServer.h"

#include "http/ApiError.h"
#include "http/FormEncoding.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <iostream>
#include <list>
#include <optional>

namespace treplinor::http {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace wire = boost::beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using WireRequest = wire::request<wire::string_body>;
using WireResponse = wire::response<wire::string_body>;

// Header lines are short here (a bearer token, a tenant id); this bounds what a client can make the loop hold.
constexpr std::uint32_t HEADER_LIMIT = 64 * 1024;
// After answering a request that ends the connection, what the client still sends is read and dropped for a
// moment, so that closing does not reset the connection before the client has read the answer.
constexpr std::chrono::seconds DRAIN_TIME { 2 };
// Pause before the next accept after an accept error.
constexpr std::chrono::milliseconds ACCEPT_RETRY { 50 };

// Wraps Beast's string_view as a std::string_view over the same characters, without copying.
std::string_view view(beast::string_view text) { return { text.data(), text.size() }; }

std::string lower(std::string_view text)
{
    std::string out(text);
    // Characters pass through unsigned char so tolower never receives a negative value.
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Splits the query the same way form_fields splits a body, but into a multimap, so every value of
// a repeated name is kept in arrival order.
void parse_query(std::string_view text, std::multimap<std::string, std::string>& out)
{
    while (!text.empty()) {
        auto const amp = text.find('&');
        auto const pair = text.substr(0, amp);
        auto const eq = pair.find('=');
        auto name = percent_decode(pair.substr(0, eq), true);
        if (!name.empty())
            out.emplace(std::move(name),
                eq == std::string_view::npos ? std::string() : percent_decode(pair.substr(eq + 1), true));
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    }
}

Request to_request(WireRequest&& in, std::string const& remote_address)
{
    Request out;
    out.method = std::string(view(in.method_string()));
    auto const target = view(in.target());
    auto const question = target.find('?');
    // The path is decoded with '+' kept as a literal; "/a+b%20c?x=1" gives the path "/a+b c".
    out.path = percent_decode(target.substr(0, question), false);
    if (question != std::string_view::npos)
        parse_query(target.substr(question + 1), out.query);
    // The first of repeated headers counts.
    for (auto const& field : in)
        out.headers.emplace(lower(view(field.name_string())), std::string(view(field.value())));
    out.body = std::move(in.body());
    out.remote_address = remote_address;
    return out;
}

Response error_response(ApiError const& error)
{
    Response response;
    response.json(error.status(), error.body());
    return response;
}

// Turns what the handler throws into a JSON error response. An ApiError keeps its own status and
// body; any other std::exception is logged with the method and path and becomes a 500. Exceptions
// not derived from std::exception are not caught here.
Response dispatch_safely(DispatchHandler const& dispatch, Request& request)
{
    Response response;
    try {
        dispatch(request, response);
    } catch (ApiError const& error) {
        response = error_response(error);
    } catch (std::exception const&) {
        std::cerr << "Eroare neprevăzută la " << request.method << ' ' << request.path << std::endl;
        response = error_response(ApiError(500, "Serverul are o problemă. Încearcă din nou."));
    }
    return response;
}

WireResponse to_wire(Response&& in, unsigned version, bool keep_alive, bool head)
{
    WireResponse out;
    out.version(version);
    out.result(static_cast<unsigned>(in.status));
    for (auto& [name, value] : in.headers)
        out.insert(name, value);
    // 204 and 304 answers get neither a Content-Type nor a body.
    if (in.status != 204 && in.status != 304) {
        out.set(wire::field::content_type, in.content_type);
        out.body() = std::move(in.body);
    }
    out.keep_alive(keep_alive);
    // The length is computed while the body is still present, so the following clear does not
    // change the announced Content-Length.
    out.prepare_payload();
    // A HEAD answer announces the length of the body it leaves out.
    if (head)
        out.body().clear();
    return out;
}

// A second Content-Length, even an equal one, means two parties may frame the request differently.
bool has_repeated_length(WireRequest const& request)
{
    auto const [first, last] = request.equal_range(wire::field::content_length);
    if (first == last)
        return false;
    // A single "Content-Length: 5" passes, while two such fields, or one field reading "5, 5",
    // count as repeated.
    return std::next(first) != last || first->value().find(',') != beast::string_view::npos;
}

bool expects_continue(WireRequest const& request)
{
    // The Expect value is compared without regard to case.
    return beast::iequals(request[wire::field::expect], "100-continue");
}

class Connection;

// What connections share: the loop, the workers, the dispatch, the open connections oldest first.
// Everything here but the workers and the dispatch belongs to the loop thread.
struct ServerCore {
    // The pool gets at least one thread, even when the options ask for zero.
    ServerCore(DispatchHandler dispatch_in, HttpServerOptions options_in)
        : options(options_in)
        , dispatch(std::move(dispatch_in))
        , workers(std::max<std::size_t>(1, options.worker_threads))
    { }

    HttpServerOptions options;
    DispatchHandler dispatch;
    // The concurrency hint of 1 matches the single thread that runs the loop inside listen().
    asio::io_context loop { 1 };
    asio::thread_pool workers;
    // Each listed connection stays alive while it is in this list or while a pending handler holds
    // a shared pointer to it.
    std::list<std::shared_ptr<Connection>> connections;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    enum class Phase { Idle, Receiving, Dispatching, Sending, Draining, Closed };

    Connection(tcp::socket socket, ServerCore& core)
        : m_stream(std::move(socket))
        , m_core(core)
    {
        ErrorCode ignored;
        auto const peer = m_stream.socket().remote_endpoint(ignored);
        // If remote_endpoint fails, the address stays empty instead of throwing.
        m_remote_address = ignored ? std::string() : peer.address().to_string();
    }

    // place must be this connection's own entry in the core list; close() erases that entry.
    void start(std::list<std::shared_ptr<Connection>>::iterator place)
    {
        m_place = place;
        wait_for_request();
    }

    Phase phase() const { return m_phase; }

    void close()
    {
        // Repeated calls do nothing, and every async handler checks for Closed first, so
        // completions arriving after close stop there.
        if (m_phase == Phase::Closed)
            return;
        m_phase = Phase::Closed;
        ErrorCode ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        m_stream.close();
        // The list may hold the last owner; erasing is the final step.
        auto const keep = *m_place;
        m_core.connections.erase(m_place);
    }

private:
    // Between requests nothing is bounded by the request timeouts: the connection waits, costing no worker,
    // until the idle time runs out.
    void wait_for_request()
    {
        m_phase = Phase::Idle;
        // Bytes left over from the previous read, such as a pipelined next request, are parsed at
        // once instead of waiting on the socket.
        if (m_buffer.size() > 0) {
            read_header();
            return;
        }
        m_stream.expires_after(m_core.options.idle_timeout);
        // Reads up to 8192 bytes directly into the buffer. The idle deadline applies only to this
        // first read.
        m_stream.async_read_some(m_buffer.prepare(8192), [self = shared_from_this()](ErrorCode ec, std::size_t n) {
            if (self->m_phase == Phase::Closed)
                return;
            self->m_buffer.commit(n);
            if (ec) {
                self->close();
                return;
            }
            self->read_header();
        });
    }

    void read_header()
    {
        m_phase = Phase::Receiving;
        // Each request gets a fresh parser, and its limits are set before any parsing starts.
        m_parser.emplace();
        m_parser->header_limit(HEADER_LIMIT);
        m_parser->body_limit(m_core.options.max_body_bytes);
        m_stream.expires_after(m_core.options.header_timeout);
        wire::async_read_header(m_stream, m_buffer, *m_parser, [self = shared_from_this()](ErrorCode ec, std::size_t) {
            if (self->m_phase == Phase::Closed)
                return;
            if (ec) {
                self->fail(ec);
                return;
            }
            self->after_header();
        });
    }

    void after_header()
    {
        auto const& request = m_parser->get();
        // The length check runs before dispatching or reading a body, so a request with an
        // ambiguous length is never framed.
        if (has_repeated_length(request)) {
            reject(ApiError::bad_request("Cererea nu a putut fi înțeleasă."));
            return;
        }
        // Requests without a body, or whose body is already fully buffered, go straight to
        // dispatch.
        if (m_parser->is_done()) {
            dispatch();
            return;
        }
        if (expects_continue(request)) {
            // The interim answer is written as raw bytes, and only when the body has not yet
            // arrived.
            static constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";
            m_stream.expires_after(m_core.options.write_timeout);
            asio::async_write(m_stream, asio::buffer(CONTINUE.data(), CONTINUE.size()),
                [self = shared_from_this()](ErrorCode ec, std::size_t) {
                    if (self->m_phase == Phase::Closed)
                        return;
                    if (ec) {
                        self->close();
                        return;
                    }
                    self->read_body();
                });
            return;
        }
        read_body();
    }

    void read_body()
    {
        // The body has its own deadline, so one request may take up to header_timeout plus
        // body_timeout.
        m_stream.expires_after(m_core.options.body_timeout);
        wire::async_read(m_stream, m_buffer, *m_parser, [self = shared_from_this()](ErrorCode ec, std::size_t) {
            if (self->m_phase == Phase::Closed)
                return;
            if (ec) {
                self->fail(ec);
                return;
            }
            self->dispatch();
        });
    }

    // A client that went away or ran out of time gets no answer; one that sent what cannot be framed gets one.
    void fail(ErrorCode ec)
    {
        // A body over max_body_bytes is rejected as too large. Other errors in the HTTP parser's
        // category become a 400, except end_of_stream and partial_message, which mean the peer
        // stopped sending. Socket errors and timeouts just close the connection.
        if (ec == wire::error::body_limit)
            reject(ApiError::payload_too_large());
        else if (ec.category() == wire::make_error_code(wire::error::bad_method).category()
            && ec != wire::error::end_of_stream && ec != wire::error::partial_message)
            reject(ApiError::bad_request("Cererea nu a putut fi înțeleasă."));
        else
            close();
    }

    // Rejections go out as HTTP/1.1 with keep-alive off, so once sent the connection drains and
    // closes.
    void reject(ApiError const& error) { send(to_wire(error_response(error), 11, false, false)); }

    void dispatch()
    {
        m_phase = Phase::Dispatching;
        // No deadline applies while a worker runs the handler, so a slow handler is not cut off by
        // the socket timer.
        m_stream.expires_never();
        // The finished message moves out of the parser into the task, which lets the loop thread
        // reset the parser right after.
        auto work = [self = shared_from_this(), wire_request = m_parser->release()]() mutable {
            unsigned const version = wire_request.version();
            bool const keep_alive = wire_request.keep_alive();
            // HEAD is noted before conversion so to_wire can size the body and then drop it.
            bool const head = wire_request.method() == wire::verb::head;
            auto request = to_request(std::move(wire_request), self->m_remote_address);
            auto response = to_wire(dispatch_safely(self->m_core.dispatch, request), version, keep_alive, head);
            auto executor = self->m_stream.get_executor();
            // The socket is touched only on the loop: the response returns through the stream's
            // executor and is dropped if the connection was closed meanwhile, for example by
            // close_all.
            asio::post(executor, [self = std::move(self), response = std::move(response)]() mutable {
                if (self->m_phase != Phase::Closed)
                    self->send(std::move(response));
            });
        };
        m_parser.reset();
        asio::post(m_core.workers, std::move(work));
    }

    void send(WireResponse response)
    {
        m_phase = Phase::Sending;
        // The response is held in a member because async_write needs it alive until completion.
        m_response = std::move(response);
        m_stream.expires_after(m_core.options.write_timeout);
        wire::async_write(m_stream, m_response, [self = shared_from_this()](ErrorCode ec, std::size_t) {
            if (self->m_phase == Phase::Closed)
                return;
            if (ec) {
                self->close();
                return;
            }
            // keep_alive was set from the request by to_wire; the member is emptied before waiting
            // for the next request.
            if (self->m_response.keep_alive()) {
                self->m_response = {};
                self->wait_for_request();
            } else {
                self->drain();
            }
        });
    }

    void drain()
    {
        // On the first call this shuts the sending side so the client sees the end of the answer,
        // starts the two-second limit and drops buffered input. Later calls only read again.
        if (m_phase != Phase::Draining) {
            m_phase = Phase::Draining;
            ErrorCode ignored;
            m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
            m_stream.expires_after(DRAIN_TIME);
            m_buffer.clear();
        }
        // Incoming bytes land in m_scratch and are ignored; any error, including the deadline
        // passing or the client closing, ends in close().
        m_stream.async_read_some(asio::buffer(m_scratch), [self = shared_from_this()](ErrorCode ec, std::size_t) {
            if (self->m_phase == Phase::Closed)
                return;
            if (ec)
                self->close();
            else
                self->drain();
        });
    }

    beast::tcp_stream m_stream;
    ServerCore& m_core;
    std::string m_remote_address;
    std::list<std::shared_ptr<Connection>>::iterator m_place;
    Phase m_phase = Phase::Idle;
    beast::flat_buffer m_buffer;
    std::optional<wire::request_parser<wire::string_body>> m_parser;
    WireResponse m_response;
    // Scratch space used only for discarding bytes while draining.
    std::array<char, 4096> m_scratch {};
};

}

struct HttpServer::Impl {
    Impl(DispatchHandler dispatch, HttpServerOptions options)
        : core(std::move(dispatch), options)
    { }

    // Only reached without listen() or after it; the workers' own destructor then finds nothing left to run.
    ~Impl() { close_all(); }

    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    void accept()
    {
        // A closed acceptor means close_all ran, so the handler neither retries nor admits.
        acceptor.async_accept([this](ErrorCode ec, tcp::socket socket) {
            if (!acceptor.is_open())
                return;
            if (ec) {
                // Out of descriptors, most likely: try again shortly instead of spinning.
                retry.expires_after(ACCEPT_RETRY);
                retry.async_wait([this](ErrorCode wait_error) {
                    if (!wait_error)
                        accept();
                });
                return;
            }
            admit(std::move(socket));
            // Accepting resumes right after admitting, so one accept stays pending.
            accept();
        });
    }

    void admit(tcp::socket socket)
    {
        ErrorCode ignored;
        // Headers and body leave in separate writes; without this, delayed ACKs add 40 ms to kept-alive requests.
        socket.set_option(tcp::no_delay(true), ignored);
        // At the limit, a new socket is kept only if make_room closed another connection;
        // otherwise it is closed without an answer.
        if (core.connections.size() >= core.options.max_connections && !make_room()) {
            socket.close(ignored);
            return;
        }
        auto connection = std::make_shared<Connection>(std::move(socket), core);
        core.connections.push_back(connection);
        // The connection receives an iterator to its own list entry, which it later uses to erase
        // itself.
        connection->start(std::prev(core.connections.end()));
    }

    // Idle connections cost the least to lose; then the slowest senders. Requests being answered are kept.
    bool make_room()
    {
        // Each phase is searched from the front of the list, where the oldest connections sit. The
        // oldest draining connection goes first, then the oldest idle one, then the oldest
        // receiving one.
        for (auto const phase :
            { Connection::Phase::Draining, Connection::Phase::Idle, Connection::Phase::Receiving }) {
            auto const it = std::ranges::find_if(
                core.connections, [phase](auto const& connection) { return connection->phase() == phase; });
            if (it != core.connections.end()) {
                (*it)->close();
                return true;
            }
        }
        return false;
    }

    // Each close() erases the front entry, so this loop ends once every connection is closed.
    void close_all()
    {
        ErrorCode ignored;
        acceptor.close(ignored);
        while (!core.connections.empty())
            core.connections.front()->close();
    }

    ServerCore core;
    tcp::acceptor acceptor { core.loop };
    asio::steady_timer retry { core.loop };
    // Atomic because stop() may be called from another thread.
    std::atomic<bool> stop_requested { false };
    // Marks that serving already started, so listen() runs at most once.
    bool listened = false;
};

HttpServer::HttpServer(DispatchHandler dispatch, HttpServerOptions options)
    : m_impl(std::make_unique<Impl>(std::move(dispatch), options))
{ }

HttpServer::~HttpServer() = default;

int HttpServer::bind(int port)
{
    auto& acceptor = m_impl->acceptor;
    if (port < 0 || port > 65535)
        return -1;
    try {
        // Only the loopback address is bound.
        tcp::endpoint const endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port));
        acceptor.open(endpoint.protocol());
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(asio::socket_base::max_listen_connections);
        // Returning the bound port lets port 0 report the port the system picked.
        return acceptor.local_endpoint().port();
    } catch (boost::system::system_error const&) {
        ErrorCode ignored;
        // A partial setup is undone, leaving the acceptor closed so listen() refuses to start.
        acceptor.close(ignored);
        return -1;
    }
}

bool HttpServer::listen()
{
    auto& impl = *m_impl;
    // Serving starts only once, never after stop(), and only on an acceptor opened by a successful
    // bind.
    if (impl.listened || impl.stop_requested || !impl.acceptor.is_open())
        return false;
    impl.listened = true;
    impl.accept();
    // The caller's thread becomes the loop thread and blocks here until the loop stops.
    impl.core.loop.run();
    impl.close_all();
    // No dispatch outlives serving: what runs after listen() (closing the database) may rely on that.
    impl.core.workers.join();
    return true;
}

void HttpServer::stop()
{
    m_impl->stop_requested = true;
    // A stop before the loop runs keeps it from running at all.
    m_impl->core.loop.stop();
}

}
