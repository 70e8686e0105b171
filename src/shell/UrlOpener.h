#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Treplinor {

// Opens a URL, or a local file, with the system's default application,
// without blocking the caller (navigation decisions run on the UI thread).
// May be called from any thread; the completion may run on any thread.
class UrlOpener {
public:
    // Receives the error's text, or nothing on success.
    using Completion = std::function<void(std::optional<std::string> error)>;

    virtual ~UrlOpener() = default;
    virtual void open_url(std::string const& url, Completion completion = {}) = 0;
    virtual void open_file(std::string const& path, Completion completion = {}) = 0;
};

}
