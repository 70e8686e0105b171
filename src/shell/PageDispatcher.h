#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

namespace Treplinor {

// Host → page: one message to a callback the page registered (an event
// listener or a channel). May be called from any thread.
class PageDispatcher {
public:
    virtual ~PageDispatcher() = default;
    virtual void dispatch(std::uint64_t callback_id, nlohmann::json message) = 0;
};

}
