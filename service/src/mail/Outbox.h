#pragma once

#include "app/Clock.h"
#include "db/Connection.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace treplinor::mail {

// Mail never leaves the machine: it is kept in the outbox table and, for demos, echoed to the console.
class Outbox {
public:
    Outbox(app::Clock const& clock, bool echo_to_console);

    void send(db::Connection& db, std::string const& to, std::string const& subject, std::string const& body);

private:
    app::Clock const& m_clock;
    bool m_echo;
    std::mutex m_console;
};

// Every stored mail, oldest first: {id, to, subject, body, created_at}.
std::vector<nlohmann::json> read_outbox(db::Connection& db);

}
