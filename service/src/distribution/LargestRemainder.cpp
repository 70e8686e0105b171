/*
 * Integer arithmetic behind every split: proportional shares by largest remainder, and a rescale
 * rounded half away from zero. Both use __int128 so that the product of an amount and a weight,
 * and the sum of the weights, fit.
 */
#include "distribution/LargestRemainder.h"

#include <algorithm>
#include <numeric>

namespace treplinor::distribution {

std::vector<std::int64_t> split_largest_remainder(std::int64_t total, std::vector<std::int64_t> const& weights)
{
    std::vector<std::int64_t> parts(weights.size(), 0);
    __int128 weight_sum = 0;
    for (auto const weight : weights)
        weight_sum += weight;
    // A zero total or no positive weight sum gives all zeros.
    if (weight_sum <= 0 || total == 0)
        return parts;

    // Work on the magnitude so floors and remainders behave alike for negative totals; the sign is
    // restored at the end. -100 over 1,1,1 gives -34, -33, -33.
    __int128 const magnitude = total < 0 ? -static_cast<__int128>(total) : total;
    std::vector<__int128> remainders(weights.size(), 0);
    __int128 given = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        __int128 const exact = magnitude * weights[i];
        // For 100 over weights 1,1,1, each floor is 33 with remainder 1, and given reaches 99.
        parts[i] = static_cast<std::int64_t>(exact / weight_sum);
        remainders[i] = exact % weight_sum;
        given += parts[i];
    }
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps the lower index first on equal remainders, so the leftover unit goes to
    // the first entry: 34, 33, 33.
    std::stable_sort(order.begin(), order.end(),
        [&remainders](std::size_t left, std::size_t right) { return remainders[left] > remainders[right]; });
    auto left_over = static_cast<std::int64_t>(magnitude - given);
    for (std::size_t i = 0; left_over > 0 && i < order.size(); ++i) {
        // Entries without a positive weight never receive a leftover unit.
        if (weights[order[i]] <= 0)
            continue;
        ++parts[order[i]];
        --left_over;
    }
    if (total < 0)
        for (auto& part : parts)
            part = -part;
    return parts;
}

std::int64_t scale_rounded(std::int64_t total, std::int64_t numerator, std::int64_t denominator)
{
    __int128 const product = static_cast<__int128>(total) * numerator;
    __int128 const magnitude = product < 0 ? -product : product;
    // Adding half the denominator before truncating rounds the magnitude half up: 5 × 1 / 2 gives
    // (5 + 1) / 2 = 3, and the sign is then reapplied.
    auto const rounded = static_cast<std::int64_t>((magnitude + denominator / 2) / denominator);
    return product < 0 ? -rounded : rounded;
}

}
