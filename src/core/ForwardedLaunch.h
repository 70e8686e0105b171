#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

// What a second launch hands to the running program.
struct ForwardedLaunch {
    std::vector<std::string> arguments;
    std::string working_directory;

    bool operator==(ForwardedLaunch const&) const = default;
};

// On the wire: a 4-byte big-endian length, then that many bytes of JSON
// {"arguments": [...], "cwd": "..."}. The bound keeps a stuck or hostile
// peer from making the running program buffer without limit.
inline constexpr std::size_t MAX_FORWARDED_LAUNCH_BYTES = std::size_t { 64 } * 1024;

// Empty when the launch does not fit the bound.
std::optional<std::string> encode_forwarded_launch(ForwardedLaunch const& launch);

// Reads one frame from bytes as they arrive.
class ForwardedLaunchReader {
public:
    enum class State {
        NeedMore,
        Complete,
        Invalid,
    };

    State feed(std::string_view bytes);
    State state() const { return m_state; }
    // Only after Complete.
    ForwardedLaunch const& launch() const { return m_launch; }

private:
    State finish();

    std::string m_buffer;
    std::optional<std::uint32_t> m_length;
    State m_state { State::NeedMore };
    ForwardedLaunch m_launch;
};

}
