#pragma once

#include "http/Http.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace treplinor::http {

using DispatchHandler = std::function<void(Request&, Response&)>;

struct HttpServerOptions {
    std::size_t max_body_bytes = std::size_t { 1024 } * 1024;
    // Workers run only the dispatch of complete requests; waiting connections cost none.
    std::size_t worker_threads = 8;
    // A client has this long for a request's headers from their first byte, and as long again for its body.
    std::chrono::milliseconds header_timeout { 10'000 };
    std::chrono::milliseconds body_timeout { 10'000 };
    // A kept-alive connection with no next request is closed after this; clients reconnect at once.
    std::chrono::milliseconds idle_timeout { 5'000 };
    std::chrono::milliseconds write_timeout { 10'000 };
    // Over this many open connections the oldest idle one (else the oldest still sending) makes room.
    std::size_t max_connections = 512;
};

// The one place that knows HTTP on the wire: every complete request goes to a single dispatch handler.
class HttpServer {
public:
    HttpServer(DispatchHandler dispatch, HttpServerOptions options);
    ~HttpServer();
    HttpServer(HttpServer const&) = delete;
    HttpServer& operator=(HttpServer const&) = delete;

    // Binds 127.0.0.1:port (0 picks a free one) and returns the bound port, or -1.
    int bind(int port);
    // Serves until stop(); returns false when serving could not start.
    bool listen();
    // From any thread, before or during listen().
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}
