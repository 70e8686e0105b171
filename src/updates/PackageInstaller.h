#pragma once

#include <optional>
#include <span>
#include <string>

namespace Treplinor {

// Puts a verified package in place of the installed program. The running
// program keeps running; the UI asks for a restart afterwards.
class PackageInstaller {
public:
    virtual ~PackageInstaller() = default;
    // The reason when nothing was installed.
    virtual std::optional<std::string> install(std::span<unsigned char const> package) = 0;
};

}
