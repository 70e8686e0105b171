#pragma once

#include "shell/UrlOpener.h"

namespace Treplinor {

// The desktop's default handler for the URL's scheme (browser, mail client).
class GioUrlOpener final : public UrlOpener {
public:
    void open_url(std::string const& url, Completion completion = {}) override;
};

}
