#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace treplinor::db {

using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

class DbError : public std::runtime_error {
public:
    DbError(std::string const& message, int code)
        : std::runtime_error(message)
        , m_code(code)
    { }
    int code() const { return m_code; }
    bool is_unique_violation() const;
    bool is_foreign_key_violation() const;

private:
    int m_code;
};

// A prepared statement owned by its connection's cache; the cursor is reset when the handle goes away.
class Statement {
public:
    explicit Statement(sqlite3_stmt* stmt);
    ~Statement();
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;
    Statement(Statement&& other) noexcept;

    Statement& bind(int index, Value const& value);
    Statement& bind_all(std::vector<Value> const& values);

    // Advances the cursor; false once no row is left.
    bool step();
    void run();

    int column_count() const;
    std::string column_name(int index) const;
    bool is_null(int index) const;
    std::int64_t int64(int index) const;
    double real(int index) const;
    std::string text(int index) const;
    // The column's text without a copy; valid until the cursor moves.
    std::string_view text_view(int index) const;
    Value value(int index) const;

private:
    sqlite3_stmt* m_stmt;
};

class Connection {
public:
    explicit Connection(std::string const& path);
    ~Connection();
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;

    void exec(std::string const& sql);
    Statement prepare(std::string const& sql);

    std::int64_t last_insert_id() const;
    int changes() const;
    sqlite3* handle() const { return m_db; }

    // Convenience for single-value lookups.
    std::optional<std::int64_t> query_int(std::string const& sql, std::vector<Value> const& params = {});

private:
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_cache;
};

// BEGIN IMMEDIATE so that a writer never has to upgrade its lock mid-transaction.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    void commit();

private:
    Connection& m_connection;
    bool m_done = false;
};

}
