#pragma once

#include <string>
#include <string_view>

namespace Treplinor {

// What the update server is told about this build. The Linux build names
// itself "linux"; the Windows build "windows".
#if defined(_WIN32)
inline constexpr std::string_view UPDATE_TARGET = "windows";
#else
inline constexpr std::string_view UPDATE_TARGET = "linux";
#endif

#if defined(__x86_64__) || defined(_M_X64)
inline constexpr std::string_view UPDATE_ARCH = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
inline constexpr std::string_view UPDATE_ARCH = "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
inline constexpr std::string_view UPDATE_ARCH = "i686";
#else
#    error "unknown processor architecture for the update feed"
#endif

struct UpdatePlatform {
    std::string_view target { UPDATE_TARGET };
    std::string_view arch { UPDATE_ARCH };

    // The key of this platform's entry in a manifest's "platforms".
    std::string key() const { return std::string(target) + "-" + std::string(arch); }
};

// Fills "{{target}}", "{{arch}}" and "{{current_version}}" wherever they occur.
std::string fill_update_endpoint(
    std::string_view endpoint_template, UpdatePlatform const& platform, std::string_view current_version);

}
