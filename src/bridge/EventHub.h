#pragma once

#include "shell/PageDispatcher.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Treplinor {

// Host → UI events: the page registers a callback per listener; an emitted
// event reaches every listener of its name as {event, id, payload}. An event
// nobody listens to yet is kept (the last few of each name) and handed to
// the first listener: a sign-in link that arrives while the UI is still
// starting reaches it once it subscribes.
class EventHub {
public:
    explicit EventHub(PageDispatcher& page)
        : m_page(page)
    { }

    // The listener's id; none when the event name is not acceptable.
    std::optional<std::uint32_t> listen(std::string const& event, std::uint64_t callback_id);
    void unlisten(std::string const& event, std::uint32_t listener_id);
    void emit(std::string const& event, nlohmann::json const& payload);

    // Letters, digits and "-", "/", ":", "_" (as in "treplinor://auth").
    static bool is_valid_event_name(std::string_view event);

private:
    struct Listener {
        std::uint32_t id;
        std::uint64_t callback_id;
    };

    void send(std::string const& event, Listener const& listener, nlohmann::json const& payload);

    PageDispatcher& m_page;
    std::map<std::string, std::vector<nlohmann::json>, std::less<>> m_unheard;
    std::mutex m_mutex;
    std::map<std::string, std::vector<Listener>, std::less<>> m_listeners;
    std::uint32_t m_next_id { 1 };
};

}
