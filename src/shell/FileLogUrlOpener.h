#pragma once

#include "shell/UrlOpener.h"

#include <mutex>
#include <utility>

namespace Treplinor {

// Test seam: appends each URL (a file as "file://" and its path) as one line
// to a file instead of launching anything, so real-window tests can see what
// would have been opened. Chosen at start-up by the environment variable
// TREPLINOR_TEST_OPENER_LOG.
class FileLogUrlOpener final : public UrlOpener {
public:
    explicit FileLogUrlOpener(std::string log_path)
        : m_log_path(std::move(log_path))
    { }
    void open_url(std::string const& url, Completion completion = {}) override;
    void open_file(std::string const& path, Completion completion = {}) override;

private:
    std::mutex m_mutex;
    std::string m_log_path;
};

}
