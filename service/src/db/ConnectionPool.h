#pragma once

#include "db/Connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace treplinor::db {

// A few connections shared by the HTTP workers; WAL lets readers run beside the one writer.
class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection);
        ~Lease();
        Lease(Lease&&) noexcept = default;
        Lease(Lease const&) = delete;
        Connection& operator*() const { return *m_connection; }
        Connection* operator->() const { return m_connection.get(); }

    private:
        ConnectionPool* m_pool;
        std::unique_ptr<Connection> m_connection;
    };

    ConnectionPool(std::string path, std::size_t size);
    ~ConnectionPool();

    Lease acquire();
    std::string const& path() const { return m_path; }

    // Folds the WAL into the main file and closes every idle connection; called once serving has stopped.
    void checkpoint_and_close();

private:
    void give_back(std::unique_ptr<Connection> connection);

    std::string m_path;
    std::size_t m_size;
    std::size_t m_open = 0;
    std::vector<std::unique_ptr<Connection>> m_idle;
    std::mutex m_mutex;
    std::condition_variable m_returned;
};

}
