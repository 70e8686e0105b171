#pragma once

#include <cstdint>
#include <string>

namespace treplinor::receipts {

// The amount of a receipt in Romanian words, as written on it: "o sută de lei", "douăzeci și unu de lei și cinci
// bani". Negative amounts are written as their absolute value.
std::string amount_in_words(std::int64_t bani);

}
