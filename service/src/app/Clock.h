/*
 * Declares the clock that services read time through. SystemClock reads real time. ManualClock
 * holds an atomic count that advance moves, so threads can read it while a test moves it.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace treplinor::app {

// Seconds since the epoch; tests move time forward instead of waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t now() const override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t start)
        : m_now(start)
    { }
    std::int64_t now() const override { return m_now.load(); }
    void advance(std::int64_t seconds) { m_now += seconds; }

private:
    std::atomic<std::int64_t> m_now;
};

// "2024-03-05T10:00:00Z"
std::string iso_utc(std::int64_t seconds);

}
