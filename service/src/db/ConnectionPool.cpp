/*
 * Hands out up to size connections to one database path, opening them lazily and reusing idle
 * ones; a Lease returns its connection to the idle list when destroyed, waking one waiter.
 */
#include "db/ConnectionPool.h"

namespace treplinor::db {

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
    : m_pool(&pool)
    , m_connection(std::move(connection))
{ }

ConnectionPool::Lease::~Lease()
{
    if (m_connection)
        m_pool->give_back(std::move(m_connection));
}

ConnectionPool::ConnectionPool(std::string path, std::size_t size)
    : m_path(std::move(path))
    , m_size(size == 0 ? 1 : size)
{ }

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease ConnectionPool::acquire()
{
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [&] { return !m_idle.empty() || m_open < m_size; });
    if (!m_idle.empty()) {
        auto connection = std::move(m_idle.back());
        m_idle.pop_back();
        return Lease(*this, std::move(connection));
    }
    ++m_open;
    // The slot is counted before unlocking, so other threads cannot open more than m_size while
    // this one opens the file; on failure the slot is released and a waiter woken.
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<Connection>(m_path));
    } catch (...) {
        lock.lock();
        --m_open;
        m_returned.notify_one();
        throw;
    }
}

void ConnectionPool::give_back(std::unique_ptr<Connection> connection)
{
    {
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(connection));
    }
    m_returned.notify_one();
}

void ConnectionPool::checkpoint_and_close()
{
    std::unique_lock lock(m_mutex);
    // Waits until every opened connection is back idle, so no lease is in use during the
    // checkpoint.
    m_returned.wait(lock, [&] { return m_idle.size() == m_open; });
    if (!m_idle.empty())
        m_idle.front()->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    m_idle.clear();
    m_open = 0;
}

}
