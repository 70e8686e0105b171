/*
 * Stores each outgoing mail as a row in the outbox table, stamped with the clock's current UTC
 * time, and prints it to the console when echoing is on. read_outbox returns the stored rows in id
 * order.
 */
#include "mail/Outbox.h"

#include <iostream>

namespace treplinor::mail {

Outbox::Outbox(app::Clock const& clock, bool echo_to_console)
    : m_clock(clock)
    , m_echo(echo_to_console)
{ }

void Outbox::send(db::Connection& db, std::string const& to, std::string const& subject, std::string const& body)
{
    db.prepare("INSERT INTO outbox (to_address, subject, body, created_at) VALUES (?, ?, ?, ?)")
        .bind_all({ to, subject, body, app::iso_utc(m_clock.now()) })
        .run();
    if (!m_echo)
        return;
    // The lock keeps mails sent from several threads from interleaving on the console. The
    // database insert runs before it, outside the lock.
    std::lock_guard lock(m_console);
    std::cout << "── E-mail (demo) către " << to << "\n   Subiect: " << subject << "\n   " << body << "\n"
              << std::flush;
}

std::vector<nlohmann::json> read_outbox(db::Connection& db)
{
    std::vector<nlohmann::json> mails;
    auto stmt = db.prepare("SELECT id, to_address, subject, body, created_at FROM outbox ORDER BY id");
    while (stmt.step())
        mails.push_back({ { "id", stmt.int64(0) }, { "to", stmt.text(1) }, { "subject", stmt.text(2) },
            { "body", stmt.text(3) }, { "created_at", stmt.text(4) } });
    return mails;
}

}
