#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Treplinor {

// A small pool of worker threads for the file commands: a save dialog that
// waits for the user, or a 20 MB write, never holds the window's thread.
class TaskRunner {
public:
    explicit TaskRunner(std::size_t threads);
    ~TaskRunner();
    TaskRunner(TaskRunner const&) = delete;
    TaskRunner& operator=(TaskRunner const&) = delete;

    void post(std::function<void()> task);

private:
    void work(std::stop_token const& stop);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::jthread> m_threads;
};

}
