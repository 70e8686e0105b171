#include "app/AnswerCache.h"

namespace treplinor::app {

AnswerCache::AnswerCache(std::size_t byte_limit)
    : m_byte_limit(byte_limit)
{ }

std::string AnswerCache::full_key(std::int64_t tenant_id, std::string const& key)
{
    return std::to_string(tenant_id) + '\n' + key;
}

std::optional<std::string> AnswerCache::find(std::int64_t tenant_id, std::string const& key, Stamp stamp) const
{
    auto const name = full_key(tenant_id, key);
    std::lock_guard const lock(m_mutex);
    auto const found = m_entries.find(name);
    if (found == m_entries.end() || found->second.stamp != stamp)
        return std::nullopt;
    return found->second.answer;
}

void AnswerCache::store(std::int64_t tenant_id, std::string const& key, Stamp stamp, std::string answer)
{
    if (answer.size() > m_byte_limit)
        return;
    auto name = full_key(tenant_id, key);
    std::lock_guard const lock(m_mutex);
    auto found = m_entries.find(name);
    if (found != m_entries.end()) {
        auto const& held = found->second.stamp;
        // A slower computation that started before a write must not replace an answer computed after it.
        if (held.every > stamp.every || held.association > stamp.association)
            return;
        m_bytes -= found->second.answer.size();
        m_entries.erase(found);
    }
    // Most of what is held is stale after a few writes; starting over keeps the bound without tracking age.
    if (m_bytes + answer.size() > m_byte_limit) {
        m_entries.clear();
        m_bytes = 0;
    }
    m_bytes += answer.size();
    m_entries.emplace(std::move(name), Entry { stamp, std::move(answer) });
}

}
