/*
 * Keeps one counter for writes that name no association and one counter per tenant id, all behind
 * one mutex. A caller compares two stamps to learn whether any write, global or for that tenant,
 * came between them.
 */
#include "app/WriteGenerations.h"

namespace treplinor::app {

WriteGenerations::Stamp WriteGenerations::stamp(std::int64_t tenant_id) const
{
    std::lock_guard const lock(m_mutex);
    auto const found = m_by_association.find(tenant_id);
    return { m_every, found == m_by_association.end() ? 0 : found->second };
}

void WriteGenerations::bump(std::int64_t tenant_id)
{
    std::lock_guard const lock(m_mutex);
    ++m_by_association[tenant_id];
}

void WriteGenerations::bump_every()
{
    std::lock_guard const lock(m_mutex);
    ++m_every;
}

}
