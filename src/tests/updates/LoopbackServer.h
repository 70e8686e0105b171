/*
 * Runs an httplib server on a loopback port chosen at construction. Tests add routes to server,
 * call start, and build request addresses with url.
 */
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace Treplinor::Testing {

// An HTTP server on 127.0.0.1 at a free port, for the length of a test.
class LoopbackServer {
public:
    LoopbackServer() { m_port = server.bind_to_any_port("127.0.0.1"); }
    // Stopping in the destructor joins the listening thread even when a test never calls stop.
    ~LoopbackServer() { stop(); }

    void start()
    {
        m_thread = std::thread([this] { server.listen_after_bind(); });
        // Spins until the server thread is listening, so requests made right after start reach it.
        while (!server.is_running())
            std::this_thread::yield();
    }
    void stop()
    {
        server.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    std::string url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    httplib::Server server;

private:
    int m_port { 0 };
    std::thread m_thread;
};

}
