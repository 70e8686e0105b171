/*
 * Finds a UI asset by key through its perfect-hash slot, then compares the key, since any string
 * maps to some slot.
 */
#include "core/AssetTable.h"

#include "core/PerfectHash.h"

namespace Treplinor {

AssetEntry const* AssetTable::find(std::string_view key) const
{
    if (m_entries.empty() || m_seeds.size() != m_entries.size())
        return nullptr;
    auto const& entry = m_entries[PerfectHash::slot_for(key, m_seeds)];
    return entry.key == key ? &entry : nullptr;
}

}
