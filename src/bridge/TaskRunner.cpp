/*
 * Runs posted tasks on a fixed set of jthreads that share one FIFO queue, guarded by a mutex and
 * woken through a condition variable that also watches each thread's stop token.
 */
#include "bridge/TaskRunner.h"

namespace Treplinor {

TaskRunner::TaskRunner(std::size_t threads)
{
    for (std::size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this](std::stop_token const& stop) { work(stop); });
}

TaskRunner::~TaskRunner()
{
    // After a stop request, the wait returns whether tasks remain, so workers drain the queue
    // before returning.
    for (auto& thread : m_threads)
        thread.request_stop();
    m_wake.notify_all();
    // Clearing joins every jthread, so no task is still running once the destructor ends.
    m_threads.clear();
}

void TaskRunner::post(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    // One sleeping worker is woken per posted task.
    m_wake.notify_one();
}

void TaskRunner::work(std::stop_token const& stop)
{
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            // A false result means stop was requested and the queue is empty, which ends this
            // worker.
            if (!m_wake.wait(lock, stop, [this] { return !m_tasks.empty(); }))
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // The task runs outside the lock, so other workers can take tasks meanwhile.
        task();
    }
}

}
