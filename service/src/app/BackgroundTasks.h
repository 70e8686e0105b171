#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace treplinor::app {

// Work a request starts but need not wait for, done in order on one thread of its own. Used where the time an
// answer takes must not tell what the work found (a reset mail is written only for a known address).
class BackgroundTasks {
public:
    BackgroundTasks();
    // Finishes what is queued, then stops.
    ~BackgroundTasks();
    BackgroundTasks(BackgroundTasks const&) = delete;
    BackgroundTasks& operator=(BackgroundTasks const&) = delete;

    void post(std::function<void()> task);
    // Returns once everything posted so far is done.
    void wait_idle();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

}
