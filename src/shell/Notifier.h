#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Treplinor {

// The desktop's notification service. Completions may run on any thread.
class Notifier {
public:
    virtual ~Notifier() = default;
    // Whether notifications can be shown at all (a service is running).
    virtual void query_available(std::function<void(bool)> done) = 0;
    virtual void show(
        std::string const& title, std::string const& body, std::function<void(std::optional<std::string> error)> done)
        = 0;
};

}
