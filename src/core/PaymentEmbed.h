#pragma once

#include <atomic>

namespace Treplinor {

// `paymentEmbedActive`: while set, the card processor's https page may load
// inside the window. The host's only mutable state; plain load/store is
// enough because nothing else is ordered against it.
class PaymentEmbedFlag {
public:
    bool is_active() const { return m_active.load(std::memory_order_relaxed); }
    void set_active(bool active) { m_active.store(active, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_active { false };
};

}
