#pragma once

#include "core/ForwardedLaunch.h"
#include "core/HostConfiguration.h"
#include "shell/SingleInstance.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Treplinor {

struct InstanceSocketError {
    std::string message;
};

// The per-user socket: in $XDG_RUNTIME_DIR, or in a private 0700 folder of
// the user's under the temporary folder when that is unset. The folder must
// be the user's own and writable by nobody else. A separate profile
// (`profile`, the data folder given on the command line) gets its own
// socket: it is a separate program as far as storage is concerned.
std::variant<std::filesystem::path, InstanceSocketError> instance_socket_path(
    EnvironmentLookup const& environment, std::optional<std::string> const& profile);

struct InstanceClaim {
    enum class Outcome {
        // No copy runs: this one listens.
        Primary,
        // A running copy took the launch; this one should exit.
        Forwarded,
        // Neither: run on without the single-instance channel.
        Unavailable,
        // A copy is listening but did not take the launch.
        ForwardFailed,
    };
    Outcome outcome;
    std::unique_ptr<SingleInstance> instance;
    std::string error;
};

// Forwards `launch` to the copy listening on `socket_path` (same user only),
// or becomes that copy. A socket nobody listens on is replaced.
InstanceClaim claim_single_instance(std::filesystem::path const& socket_path, ForwardedLaunch const& launch);

}
