#pragma once

#include "updates/PackageInstaller.h"

namespace Treplinor {

// Windows only (built by the Windows build, not by this one): the package is
// the NSIS setup program of the new version. It is written to the temporary
// folder and started in passive mode ("/P": progress shown, no questions;
// "/R": the program is started again afterwards); this process then ends so
// that the installer can replace its files.
class PassiveInstaller final : public PackageInstaller {
public:
    std::optional<std::string> install(std::span<unsigned char const> package) override;
};

}
