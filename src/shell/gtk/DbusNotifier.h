#pragma once

#include "shell/Notifier.h"

namespace Treplinor {

// The desktop notification service (org.freedesktop.Notifications) on the
// session bus. Without a session bus or a running service, notifications
// are reported unavailable and showing one fails with a clear text.
class DbusNotifier final : public Notifier {
public:
    void query_available(std::function<void(bool)> done) override;
    void show(std::string const& title, std::string const& body,
        std::function<void(std::optional<std::string> error)> done) override;
};

}
