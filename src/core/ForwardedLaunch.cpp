/*
 * Frames a forwarded launch for the running program and reads such a frame back as bytes arrive.
 * The reader buffers incoming chunks and takes the 4-byte big-endian length once enough bytes are
 * in. It parses the JSON only when exactly that many body bytes have arrived. Complete and Invalid
 * are final, and later feeds return them unchanged.
 */
#include "core/ForwardedLaunch.h"

#include <nlohmann/json.hpp>

namespace Treplinor {

namespace {

constexpr std::size_t LENGTH_BYTES = 4;

}

std::optional<std::string> encode_forwarded_launch(ForwardedLaunch const& launch)
{
    // Arguments are bytes on Linux; an odd one is replaced rather than the
    // whole launch lost.
    auto const body = nlohmann::json { { "arguments", launch.arguments }, { "cwd", launch.working_directory } }.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (body.size() > MAX_FORWARDED_LAUNCH_BYTES)
        return std::nullopt;
    auto const length = static_cast<std::uint32_t>(body.size());
    std::string frame;
    frame.reserve(LENGTH_BYTES + body.size());
    // Most significant byte first: a 300-byte body gives the prefix 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<char>((length >> shift) & 0xff));
    return frame + body;
}

ForwardedLaunchReader::State ForwardedLaunchReader::feed(std::string_view bytes)
{
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer.append(bytes);
    if (!m_length && m_buffer.size() >= LENGTH_BYTES) {
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < LENGTH_BYTES; ++i)
            length = (length << 8) | static_cast<unsigned char>(m_buffer[i]);
        // Checked before any body bytes are kept, so an oversized announced length is refused at
        // once.
        if (length > MAX_FORWARDED_LAUNCH_BYTES)
            return m_state = State::Invalid;
        m_length = length;
        m_buffer.erase(0, LENGTH_BYTES);
    }
    if (!m_length || m_buffer.size() < *m_length)
        return m_state;
    // Bytes beyond the announced length make the frame invalid, because the reader accepts exactly
    // one frame.
    if (m_buffer.size() > *m_length)
        return m_state = State::Invalid;
    return m_state = finish();
}

ForwardedLaunchReader::State ForwardedLaunchReader::finish()
{
    // Parsed without exceptions. Malformed JSON, including an empty body from a zero length,
    // yields a discarded value that is not an object.
    auto json = nlohmann::json::parse(m_buffer, nullptr, false);
    if (!json.is_object())
        return State::Invalid;
    auto arguments = json.find("arguments");
    auto cwd = json.find("cwd");
    if (arguments == json.end() || !arguments->is_array() || cwd == json.end() || !cwd->is_string())
        return State::Invalid;
    for (auto const& argument : *arguments) {
        if (!argument.is_string())
            return State::Invalid;
        m_launch.arguments.push_back(argument.get<std::string>());
    }
    m_launch.working_directory = cwd->get<std::string>();
    return State::Complete;
}

}
