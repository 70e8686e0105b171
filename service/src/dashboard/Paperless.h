#pragma once

#include "tenancy/TenantContext.h"

#include <nlohmann/json.hpp>

namespace treplinor::dashboard {

// The caller's apartments in the association with their paper-slip choice.
nlohmann::json own_paperless(db::Connection& db, std::int64_t tenant_id, std::int64_t user_id);

// Changes the choice on the caller's own apartments only: one id that is not theirs is a 404 and nothing changes.
nlohmann::json set_own_paperless(tenancy::TenantRequest& call, std::string const& now);

}
