/*
 * Reads the /proc/self/exe link once, on first call, and keeps it for the process's life.
 */
#include "host/RunningExecutable.h"

#include <climits>
#include <unistd.h>

namespace Treplinor {

std::string const& running_executable_path()
{
    static std::string const path = [] {
        char buffer[PATH_MAX];
        auto length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        // An error or an empty link gives an empty path.
        return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
    }();
    return path;
}

}
