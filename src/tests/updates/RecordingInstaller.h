#pragma once

#include "updates/PackageInstaller.h"

#include <mutex>
#include <vector>

namespace Treplinor::Testing {

// Installs nothing; keeps every package it was given.
class RecordingInstaller final : public PackageInstaller {
public:
    std::optional<std::string> install(std::span<unsigned char const> package) override
    {
        std::lock_guard lock(m_mutex);
        installed.emplace_back(package.begin(), package.end());
        return failure;
    }

    std::vector<std::vector<unsigned char>> installed;
    std::optional<std::string> failure;

private:
    std::mutex m_mutex;
};

}
