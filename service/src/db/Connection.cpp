/*
 * Wraps SQLite. A Connection opens the database with foreign keys, WAL and full sync, and keeps
 * every prepared statement in a cache keyed by its SQL text. prepare hands out Statement handles
 * onto those cached statements; a handle resets its cursor and bindings when destroyed but never
 * finalizes. Callers bind, step and read columns through Statement, and errors surface as DbError
 * carrying the extended result code. Transaction brackets writes with BEGIN IMMEDIATE and rolls
 * back in its destructor unless commit ran.
 */
#include "db/Connection.h"

#include "db/TextFold.h"

#include <sqlite3.h>

namespace treplinor::db {

namespace {

// Prefers the connection's own message and extended code; with no handle it falls back to the
// generic text of the code passed in.
[[noreturn]] void fail(sqlite3* db, int code)
{
    throw DbError(db ? sqlite3_errmsg(db) : sqlite3_errstr(code), db ? sqlite3_extended_errcode(db) : code);
}

}

bool DbError::is_unique_violation() const
{
    // A primary key clash counts as a unique violation too.
    return m_code == SQLITE_CONSTRAINT_UNIQUE || m_code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

bool DbError::is_foreign_key_violation() const { return m_code == SQLITE_CONSTRAINT_FOREIGNKEY; }

Statement::Statement(sqlite3_stmt* stmt)
    : m_stmt(stmt)
{ }

Statement::Statement(Statement&& other) noexcept
    : m_stmt(other.m_stmt)
{
    // Nulling the source keeps a moved-from handle from resetting the statement.
    other.m_stmt = nullptr;
}

// Reset plus clear_bindings leaves the cached statement ready for the next prepare of the same
// SQL; finalizing is left to the connection's destructor.
Statement::~Statement()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

Statement& Statement::bind(int index, Value const& value)
{
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(value))
        rc = sqlite3_bind_null(m_stmt, index);
    else if (auto const* i = std::get_if<std::int64_t>(&value))
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    else if (auto const* d = std::get_if<double>(&value))
        rc = sqlite3_bind_double(m_stmt, index, *d);
    else {
        auto const& s = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the
        // statement steps.
        rc = sqlite3_bind_text(m_stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail(sqlite3_db_handle(m_stmt), rc);
    return *this;
}

Statement& Statement::bind_all(std::vector<Value> const& values)
{
    // SQLite numbers parameters from 1, so values[0] binds index 1.
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i + 1), values[i]);
    return *this;
}

bool Statement::step()
{
    int const rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(sqlite3_db_handle(m_stmt), rc);
}

// Steps until SQLITE_DONE and discards any rows, for statements run for their effect.
void Statement::run()
{
    while (step()) { }
}

int Statement::column_count() const { return sqlite3_column_count(m_stmt); }
std::string Statement::column_name(int index) const { return sqlite3_column_name(m_stmt, index); }
bool Statement::is_null(int index) const { return sqlite3_column_type(m_stmt, index) == SQLITE_NULL; }
std::int64_t Statement::int64(int index) const { return sqlite3_column_int64(m_stmt, index); }
double Statement::real(int index) const { return sqlite3_column_double(m_stmt, index); }

std::string Statement::text(int index) const
{
    auto const* p = sqlite3_column_text(m_stmt, index);
    // A NULL column reads as an empty string.
    return p
        ? std::string(reinterpret_cast<char const*>(p), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, index)))
        : std::string();
}

std::string_view Statement::text_view(int index) const
{
    auto const* p = sqlite3_column_text(m_stmt, index);
    return p ? std::string_view(
               reinterpret_cast<char const*>(p), static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, index)))
             : std::string_view();
}

Value Statement::value(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return int64(index);
    case SQLITE_FLOAT:
        return real(index);
    case SQLITE_NULL:
        return nullptr;
    default:
        // Text and blob columns both come back as a string.
        return text(index);
    }
}

Connection::Connection(std::string const& path)
{
    int const rc = sqlite3_open_v2(
        path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        throw DbError("Nu pot deschide baza de date: " + message, rc);
    }
    // Waits up to five seconds on a locked database before a call fails with SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
    exec("PRAGMA foreign_keys = ON");
    exec("PRAGMA journal_mode = WAL");
    // In WAL mode NORMAL may lose the last acknowledged commits to a power cut; money must not.
    exec("PRAGMA synchronous = FULL");
    register_text_fold(m_db);
}

Connection::~Connection()
{
    for (auto& [sql, stmt] : m_cache)
        sqlite3_finalize(stmt);
    sqlite3_close(m_db);
}

void Connection::exec(std::string const& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw DbError(message, sqlite3_extended_errcode(m_db));
    }
}

Statement Connection::prepare(std::string const& sql)
{
    // Cached per SQL text, so each distinct query is compiled once per connection.
    if (auto it = m_cache.find(sql); it != m_cache.end())
        return Statement(it->second);
    sqlite3_stmt* stmt = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused.
    if (int rc = sqlite3_prepare_v3(
            m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        rc != SQLITE_OK)
        fail(m_db, rc);
    m_cache.emplace(sql, stmt);
    return Statement(stmt);
}

std::int64_t Connection::last_insert_id() const { return sqlite3_last_insert_rowid(m_db); }
int Connection::changes() const { return sqlite3_changes(m_db); }

std::optional<std::int64_t> Connection::query_int(std::string const& sql, std::vector<Value> const& params)
{
    auto stmt = prepare(sql);
    stmt.bind_all(params);
    // No row and a NULL first column both give nullopt; only the first row's first column is read.
    if (!stmt.step() || stmt.is_null(0))
        return std::nullopt;
    return stmt.int64(0);
}

Transaction::Transaction(Connection& connection)
    : m_connection(connection)
{
    m_connection.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    // A destructor reached without commit, as when an exception unwinds, rolls back; errors from
    // that rollback are swallowed so the destructor never throws.
    if (!m_done) {
        try {
            m_connection.exec("ROLLBACK");
        } catch (...) { }
    }
}

void Transaction::commit()
{
    m_connection.exec("COMMIT");
    m_done = true;
}

}
