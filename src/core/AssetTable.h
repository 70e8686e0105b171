#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Treplinor {

// One file of the built UI; its bytes are one complete Brotli stream.
struct AssetEntry {
    std::string_view key;
    std::uint32_t offset;
    std::uint32_t compressed_size;
    std::uint32_t original_size;
};

// `AssetTable`: read-only, generated at build time from the UI's output.
// Entries sit at the slot the perfect-hash index gives their key.
class AssetTable {
public:
    constexpr AssetTable(
        std::span<AssetEntry const> entries_by_slot, std::span<std::uint32_t const> seeds, unsigned char const* blob)
        : m_entries(entries_by_slot)
        , m_seeds(seeds)
        , m_blob(blob)
    { }

    AssetEntry const* find(std::string_view key) const;
    std::span<unsigned char const> compressed_bytes(AssetEntry const& entry) const
    {
        return { m_blob + entry.offset, entry.compressed_size };
    }
    std::span<AssetEntry const> entries() const { return m_entries; }

private:
    std::span<AssetEntry const> m_entries;
    std::span<std::uint32_t const> m_seeds;
    unsigned char const* m_blob;
};

}
