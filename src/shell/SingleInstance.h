#pragma once

#include "core/ForwardedLaunch.h"

#include <functional>

namespace Treplinor {

// The running copy's end of the single-instance channel.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // Starts handing over what later copies forward. `receive` runs on the
    // channel's own thread; the caller moves the work where it belongs.
    virtual void accept_launches(std::function<void(ForwardedLaunch)> receive) = 0;
    // Stops accepting and removes the channel so the next start is primary.
    virtual void close() = 0;
};

}
