#pragma once

#include "http/Http.h"

#include <filesystem>

namespace treplinor::http {

// Serves a built single-page UI: existing files as they are, the entry document for every other path.
class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path const& root);

    void serve(Request const& request, Response& response) const;

private:
    bool send_file(std::filesystem::path const& file, Response& response) const;

    std::filesystem::path m_root;
};

}
