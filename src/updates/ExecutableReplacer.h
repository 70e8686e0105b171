#pragma once

#include "updates/PackageInstaller.h"

#include <string>

namespace Treplinor {

// Linux: the package is the new executable. It is written beside the
// installed one, flushed to disk and renamed over it, so that the installed
// program is at every moment either wholly the old one or wholly the new one.
class ExecutableReplacer final : public PackageInstaller {
public:
    explicit ExecutableReplacer(std::string executable_path)
        : m_executable_path(std::move(executable_path))
    { }

    std::optional<std::string> install(std::span<unsigned char const> package) override;

private:
    std::string m_executable_path;
};

}
