#pragma once

#include "db/Connection.h"
#include "http/ApiError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace treplinor::tenancy {

// Who the association is on its documents: name, fiscal code, seat and the account shown to payers.
struct AssociationIdentity {
    std::string name;
    std::string fiscal_code;
    std::string address;
    std::string city;
    std::string county;
    std::string iban;
    std::string bank_name;

    // The address, city and county that are known, joined by ", ".
    std::string full_address() const;
    // "IBAN: {iban}", with " · {bank}" when the bank is known; empty without an IBAN.
    std::string account_line() const;
};

AssociationIdentity load_identity(db::Connection& db, std::int64_t tenant_id);

// The address documents print: the association's own when it has one, else its buildings' addresses.
std::string printed_address(db::Connection& db, std::int64_t tenant_id, AssociationIdentity const& identity);

// The identity fields as the association record answers them, every text trimmed.
nlohmann::json identity_json(AssociationIdentity const& identity);

// Applies the identity fields present in `body` (null clears one; the name cannot be cleared) and records every
// refusal under its field. Returns whether any identity field was sent.
bool read_identity_changes(nlohmann::json const& body, AssociationIdentity& identity, http::ValidationErrors& errors);

void store_identity(db::Connection& db, std::int64_t tenant_id, AssociationIdentity const& identity);

}
