/*
 * Reads the wall clock as whole seconds since the epoch and formats such a count as UTC text. For
 * example, 0 gives "1970-01-01T00:00:00Z".
 */
#include "app/Clock.h"

#include <chrono>
#include <ctime>

namespace treplinor::app {

std::int64_t SystemClock::now() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string iso_utc(std::int64_t seconds)
{
    auto const time = static_cast<std::time_t>(seconds);
    std::tm parts {};
    gmtime_r(&time, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buffer;
}

}
