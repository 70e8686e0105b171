#pragma once

// Hash-and-displace index shared by the asset-table generator (build time)
// and the host (run time): a key's bucket picks a seed, the seeded hash picks
// the key's slot. Header-only so the generator needs no host library.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Treplinor::PerfectHash {

constexpr std::uint64_t hash(std::string_view key, std::uint32_t seed)
{
    std::uint64_t h = 0xcbf29ce484222325ULL ^ (static_cast<std::uint64_t>(seed) * 0x9e3779b97f4a7c15ULL);
    for (char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    // splitmix64 finaliser: FNV alone spreads short keys poorly over small tables.
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 31;
    return h;
}

constexpr std::size_t slot_for(std::string_view key, std::span<std::uint32_t const> seeds)
{
    if (seeds.empty())
        return 0;
    auto bucket = hash(key, 0) % seeds.size();
    return hash(key, seeds[bucket]) % seeds.size();
}

struct Index {
    std::vector<std::uint32_t> seeds;
    // slot_of_key[i] is the slot of keys[i]; slots are a permutation of 0..n-1.
    std::vector<std::size_t> slot_of_key;
};

// Keys must be distinct. Fails only if no seed works within the search limit.
inline std::optional<Index> build(std::vector<std::string> const& keys)
{
    auto const n = keys.size();
    Index index { std::vector<std::uint32_t>(n, 0), std::vector<std::size_t>(n, 0) };
    if (n == 0)
        return index;

    std::vector<std::vector<std::size_t>> buckets(n);
    for (std::size_t i = 0; i < n; ++i)
        buckets[hash(keys[i], 0) % n].push_back(i);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](auto a, auto b) { return buckets[a].size() > buckets[b].size(); });

    std::vector<bool> taken(n, false);
    constexpr std::uint32_t SEED_LIMIT = 1U << 24;
    for (auto bucket : order) {
        auto const& members = buckets[bucket];
        if (members.empty())
            break;
        bool placed = false;
        for (std::uint32_t seed = 1; seed < SEED_LIMIT && !placed; ++seed) {
            std::vector<std::size_t> slots;
            for (auto key : members) {
                auto slot = hash(keys[key], seed) % n;
                if (taken[slot] || std::ranges::find(slots, slot) != slots.end())
                    break;
                slots.push_back(slot);
            }
            if (slots.size() != members.size())
                continue;
            for (std::size_t m = 0; m < members.size(); ++m) {
                taken[slots[m]] = true;
                index.slot_of_key[members[m]] = slots[m];
            }
            index.seeds[bucket] = seed;
            placed = true;
        }
        if (!placed)
            return std::nullopt;
    }
    return index;
}

}
