/*
 * Keeps two maps under one mutex: the listeners of each event name, and the payloads emitted for a
 * name while it had no listener. listen registers a listener, then replays and drops any kept
 * payloads for that name. emit copies the current listeners and dispatches the payload to each of
 * them, or keeps it when there are none. Every dispatch to the page goes through send and happens
 * after the lock is released.
 */
#include "bridge/EventHub.h"

#include <algorithm>

namespace Treplinor {

namespace {

// Enough for a user who clicks a link a few times while the window starts.
constexpr std::size_t UNHEARD_EVENTS_KEPT = 4;

}

bool EventHub::is_valid_event_name(std::string_view event)
{
    // The empty name is refused, and every byte must be an ASCII letter, a digit or one of the
    // four marks, so "a b" fails on the space.
    return !event.empty() && std::ranges::all_of(event, [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/'
            || c == ':' || c == '_';
    });
}

std::optional<std::uint32_t> EventHub::listen(std::string const& event, std::uint64_t callback_id)
{
    if (!is_valid_event_name(event))
        return std::nullopt;
    std::vector<nlohmann::json> unheard;
    Listener listener { 0, callback_id };
    {
        std::lock_guard lock(m_mutex);
        listener.id = m_next_id++;
        m_listeners[event].push_back(listener);
        // Kept payloads are moved out and erased here, so only the first listener of a name
        // receives them; a later listen for the same name gets none.
        if (auto found = m_unheard.find(event); found != m_unheard.end()) {
            unheard = std::move(found->second);
            m_unheard.erase(found);
        }
    }
    // The replay runs outside the lock, oldest payload first, and reaches only the new listener.
    for (auto const& payload : unheard)
        send(event, listener, payload);
    return listener.id;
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
        // No listener means the payload is kept for a future listen instead of being sent.
        if (listeners.empty()) {
            auto& kept = m_unheard[event];
            kept.push_back(payload);
            // With a limit of 4, a fifth unheard payload drops the oldest, so the newest four
            // remain.
            if (kept.size() > UNHEARD_EVENTS_KEPT)
                kept.erase(kept.begin());
            return;
        }
    }
    // The loop sends to the copy, so a listener removed during it may still receive this payload.
    for (auto const& listener : listeners)
        send(event, listener, payload);
}

void EventHub::send(std::string const& event, Listener const& listener, nlohmann::json const& payload)
{
    m_page.dispatch(listener.callback_id, { { "event", event }, { "id", listener.id }, { "payload", payload } });
}

}
