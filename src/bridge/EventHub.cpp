#include "bridge/EventHub.h"

#include <algorithm>

namespace Treplinor {

bool EventHub::is_valid_event_name(std::string_view event)
{
    return !event.empty() && std::ranges::all_of(event, [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/'
            || c == ':' || c == '_';
    });
}

std::optional<std::uint32_t> EventHub::listen(std::string const& event, std::uint64_t callback_id)
{
    if (!is_valid_event_name(event))
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    auto id = m_next_id++;
    m_listeners[event].push_back({ id, callback_id });
    return id;
}

void EventHub::unlisten(std::string const& event, std::uint32_t listener_id)
{
    std::lock_guard lock(m_mutex);
    auto found = m_listeners.find(event);
    if (found == m_listeners.end())
        return;
    std::erase_if(found->second, [&](Listener const& listener) { return listener.id == listener_id; });
}

void EventHub::emit(std::string const& event, nlohmann::json const& payload)
{
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_listeners.find(event); found != m_listeners.end())
            listeners = found->second;
    }
    for (auto const& listener : listeners)
        m_page.dispatch(listener.callback_id, { { "event", event }, { "id", listener.id }, { "payload", payload } });
}

}
