#pragma once

#include "distribution/Engine.h"

#include <nlohmann/json.hpp>

namespace treplinor::distribution {

// {allocated_amount, unallocated_amount, is_estimate, method, apartment_count, amounts[{apartment_id, number,
// amount, basis}]}: the answer of every preview and simulation.
nlohmann::json distribution_json(Distribution const& distribution, Method method);

}
