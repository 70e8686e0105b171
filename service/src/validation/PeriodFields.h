#pragma once

#include "validation/FieldSpec.h"

#include <string>

namespace treplinor::validation {

// The year and month of a billing period in a body. Every endpoint takes the same bounds, so a month a screen
// can pick is never refused by one route and accepted by another.
FieldSpec period_year_field(std::string name, std::string required_message = "Alege anul.",
    std::string invalid_message = "Anul nu este valid.");
FieldSpec period_month_field(std::string name, std::string required_message = "Alege luna.",
    std::string invalid_message = "Luna este între 1 și 12.");

}
