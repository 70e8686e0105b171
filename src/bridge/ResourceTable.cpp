/*
 * Holds shared resources under one mutex, keyed by ids that start at 1 and are handed out in
 * increasing order by add.
 */
#include "bridge/ResourceTable.h"

namespace Treplinor {

std::uint32_t ResourceTable::add(std::shared_ptr<Resource> resource)
{
    std::lock_guard lock(m_mutex);
    auto id = m_next_id++;
    m_resources.emplace(id, std::move(resource));
    return id;
}

bool ResourceTable::close(std::uint32_t id)
{
    std::lock_guard lock(m_mutex);
    // The result is true only when the id was present; closing twice answers false the second
    // time.
    return m_resources.erase(id) > 0;
}

}
