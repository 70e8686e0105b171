#pragma once

#include "shell/UrlOpener.h"

#include <utility>

namespace Treplinor {

// Test seam: appends each URL as one line to a file instead of launching
// anything, so real-window tests can see what would have been opened.
// Chosen at start-up by the environment variable TREPLINOR_TEST_OPENER_LOG.
class FileLogUrlOpener final : public UrlOpener {
public:
    explicit FileLogUrlOpener(std::string log_path)
        : m_log_path(std::move(log_path))
    { }
    void open_url(std::string const& url, Completion completion = {}) override;

private:
    std::string m_log_path;
};

}
