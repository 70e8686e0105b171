#pragma once

#include "shell/ProcessControl.h"

#include <atomic>

namespace Treplinor {

// Leaves the main loop; the executable starts itself again once the window
// and the web processes are gone (see main).
class GtkProcessControl final : public ProcessControl {
public:
    void restart() override;
    bool restart_requested() const { return m_restart.load(); }

private:
    std::atomic<bool> m_restart { false };
};

}
