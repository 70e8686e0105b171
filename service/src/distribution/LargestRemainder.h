#pragma once

#include <cstdint>
#include <vector>

namespace treplinor::distribution {

// Splits `total` (whole bani, any sign) in proportion to `weights` (non-negative, any common scale), in the given
// order: each gets the floor of its exact share, and the bani left over go one each to the largest fractional
// parts, earlier entries first on ties. The parts add up to `total`; with no positive weight every part is zero.
std::vector<std::int64_t> split_largest_remainder(std::int64_t total, std::vector<std::int64_t> const& weights);

// total × numerator / denominator, half away from zero.
std::int64_t scale_rounded(std::int64_t total, std::int64_t numerator, std::int64_t denominator);

}
