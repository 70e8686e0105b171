#pragma once

#include "http/Http.h"

#include <cstddef>
#include <memory>
#include <string>

namespace treplinor::http {

using DispatchHandler = std::function<void(Request&, Response&)>;

struct HttpServerOptions {
    std::size_t max_body_bytes = std::size_t { 1024 } * 1024;
    std::size_t worker_threads = 8;
};

// The one place that knows the HTTP library: every request goes to a single dispatch handler.
class HttpServer {
public:
    HttpServer(DispatchHandler dispatch, HttpServerOptions options);
    ~HttpServer();

    // Binds 127.0.0.1:port (0 picks a free one) and returns the bound port, or -1.
    int bind(int port);
    // Serves until stop(); returns false when serving could not start.
    bool listen();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}
