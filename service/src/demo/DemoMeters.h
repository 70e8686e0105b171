#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <string>

namespace treplinor::demo {

// Cold and hot water meters on most apartments with two years of monthly readings up to the month before `now`,
// part of the current month already read, one confirmed jump, and conventions for the apartments without meters.
void seed_demo_meters(db::Connection& db, std::int64_t tenant_id, std::string const& now);

}
