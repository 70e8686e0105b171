/*
 * Runs posted tasks one at a time, in posting order, on a single worker thread started by the
 * constructor. post, wait_idle and the worker share one mutex and one condition variable. Every
 * queue or busy change notifies all waiters, so the same variable wakes the worker and anyone
 * waiting for idle.
 */
#include "app/BackgroundTasks.h"

#include <exception>
#include <iostream>

namespace treplinor::app {

BackgroundTasks::BackgroundTasks()
    : m_thread([this] { run(); })
{ }

BackgroundTasks::~BackgroundTasks()
{
    {
        std::lock_guard const lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundTasks::post(std::function<void()> task)
{
    {
        std::lock_guard const lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    m_changed.notify_all();
}

void BackgroundTasks::wait_idle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void BackgroundTasks::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // The queue is empty here only when stopping, so queued tasks still drain before the
        // thread ends.
        if (m_queue.empty())
            return;
        auto task = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        // Unlocked while the task runs, so post can queue more work meanwhile.
        lock.unlock();
        try {
            task();
        } catch (std::exception const& error) {
            // Nobody waits for the answer; the log is where the failure can be seen.
            std::cerr << "Sarcina de fundal a eșuat: " << error.what() << '\n';
        }
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

}
