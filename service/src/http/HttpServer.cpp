#include "http/HttpServer.h"

#include "http/ApiError.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <iostream>
#include <thread>

namespace treplinor::http {

namespace {

std::string lower(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Request to_request(httplib::Request const& in)
{
    Request out;
    out.method = in.method;
    out.path = in.path;
    out.body = in.body;
    out.remote_address = in.remote_addr;
    for (auto const& [name, value] : in.params)
        out.query.emplace(name, value);
    for (auto const& [name, value] : in.headers)
        out.headers.emplace(lower(name), value);
    return out;
}

void write_json_error(httplib::Response& res, ApiError const& error)
{
    res.status = error.status();
    res.set_content(error.body().dump(), "application/json; charset=utf-8");
}

}

struct HttpServer::Impl {
    httplib::Server server;
    std::atomic<bool> listen_called { false };
    std::atomic<bool> listen_returned { false };
    std::atomic<bool> stop_requested { false };
};

HttpServer::HttpServer(DispatchHandler dispatch, HttpServerOptions options)
    : m_impl(std::make_unique<Impl>())
{
    auto& server = m_impl->server;
    auto const threads = options.worker_threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(options.max_body_bytes);
    server.set_keep_alive_max_count(1000);
    // Headers and body leave in separate writes; without this, delayed ACKs add 40 ms to every kept-alive request.
    server.set_tcp_nodelay(true);
    // A client that stops mid-request or idles between requests gives its worker back soon.
    server.set_read_timeout(std::chrono::seconds(2));
    server.set_keep_alive_timeout(1);

    auto handler = [dispatch = std::move(dispatch)](httplib::Request const& req, httplib::Response& res) {
        auto request = to_request(req);
        Response response;
        dispatch(request, response);
        res.status = response.status;
        for (auto const& [name, value] : response.headers)
            res.set_header(name, value);
        if (response.status != 204 && response.status != 304)
            res.set_content(response.body, response.content_type);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);

    // Failures the library answers itself (oversized body, malformed request line) still get a JSON body.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](httplib::Request const&, httplib::Response& res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        if (res.status == 413)
            write_json_error(res, ApiError::payload_too_large());
        else if (res.status == 404)
            write_json_error(res, ApiError::not_found());
        else
            write_json_error(res, ApiError(res.status, "Cererea nu a putut fi înțeleasă."));
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler([](httplib::Request const& req, httplib::Response& res, std::exception_ptr const&) {
        std::cerr << "Eroare neprevăzută la " << req.method << ' ' << req.path << std::endl;
        write_json_error(res, ApiError(500, "Serverul are o problemă. Încearcă din nou."));
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(int port)
{
    if (port == 0)
        return m_impl->server.bind_to_any_port("127.0.0.1");
    return m_impl->server.bind_to_port("127.0.0.1", port) ? port : -1;
}

bool HttpServer::listen()
{
    m_impl->listen_called = true;
    bool served = false;
    if (!m_impl->stop_requested)
        served = m_impl->server.listen_after_bind();
    m_impl->listen_returned = true;
    return served;
}

// The library ignores a stop that arrives before its accept loop runs, so a stop right after start
// waits for the loop (or for listen() to end) before asking.
void HttpServer::stop()
{
    m_impl->stop_requested = true;
    if (!m_impl->listen_called)
        return;
    while (!m_impl->server.is_running() && !m_impl->listen_returned)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_impl->server.stop();
}

}
