/*
 * Appends each URL as one line to a log file instead of opening it, and tells the completion
 * whether the write worked.
 */
#include "shell/FileLogUrlOpener.h"

#include <fstream>

namespace Treplinor {

void FileLogUrlOpener::open_url(std::string const& url, Completion completion)
{
    bool written;
    {
        // The lock keeps lines from concurrent callers whole; the completion runs only after it is
        // released.
        std::lock_guard lock(m_mutex);
        std::ofstream log(m_log_path, std::ios::app);
        log << url << '\n';
        log.flush();
        // False when the file could not be opened or written.
        written = static_cast<bool>(log);
    }
    if (completion)
        completion(written ? std::nullopt : std::optional<std::string>("cannot write " + m_log_path));
}

void FileLogUrlOpener::open_file(std::string const& path, Completion completion)
{
    open_url("file://" + path, std::move(completion));
}

}
