/*
 * Holds one panel answer per association under a mutex; find hands it back only when stamp and day
 * both match, and store keeps a filled entry whose stamp is newer.
 */
#include "dashboard/PanelCache.h"

namespace treplinor::dashboard {

std::optional<std::string> PanelCache::find(std::int64_t tenant_id, Stamp stamp, std::string const& today) const
{
    std::lock_guard const lock(m_mutex);
    auto const found = m_entries.find(tenant_id);
    // A new day misses even with an unchanged stamp, so overdue figures follow the date.
    if (found == m_entries.end() || found->second.stamp != stamp || found->second.today != today)
        return std::nullopt;
    return found->second.answer;
}

void PanelCache::store(std::int64_t tenant_id, Stamp stamp, std::string today, std::string answer)
{
    std::lock_guard const lock(m_mutex);
    auto& entry = m_entries[tenant_id];
    // A slower computation that started before a write must not replace an answer computed after it.
    if (!entry.answer.empty() && (entry.stamp.every > stamp.every || entry.stamp.association > stamp.association))
        return;
    entry = { stamp, std::move(today), std::move(answer) };
}

}
