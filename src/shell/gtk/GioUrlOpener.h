#pragma once

#include "shell/UrlOpener.h"

namespace Treplinor {

// The desktop's default handler for the URL's scheme (browser, mail client)
// or for the file's type.
class GioUrlOpener final : public UrlOpener {
public:
    void open_url(std::string const& url, Completion completion = {}) override;
    void open_file(std::string const& path, Completion completion = {}) override;
};

}
