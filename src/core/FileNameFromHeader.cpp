#include "core/FileNameFromHeader.h"

#include "core/PercentDecode.h"
#include "core/Utf8.h"

#include <algorithm>
#include <vector>

namespace Treplinor {

namespace {

bool is_acceptable_header(std::string_view value)
{
    return std::ranges::all_of(value, [](unsigned char c) { return c == '\t' || (c >= 32 && c <= 126); });
}

std::string to_ascii_lower(std::string_view text)
{
    std::string lowered(text);
    for (auto& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

bool is_single_dot_segment(std::string_view segment) { return segment == "." || to_ascii_lower(segment) == "%2e"; }

bool is_double_dot_segment(std::string_view segment)
{
    auto lowered = to_ascii_lower(segment);
    return lowered == ".." || lowered == ".%2e" || lowered == "%2e." || lowered == "%2e%2e";
}

// The path of "http://x/" + value as a URL parser leaves it: tabs dropped,
// surrounding blanks trimmed, "\" read as "/", "." and ".." segments (also
// percent-encoded ones) resolved, and anything from "?" or "#" on cut off.
std::string url_path_of(std::string_view value)
{
    std::string input;
    for (char c : value) {
        if (c != '\t')
            input.push_back(c);
    }
    while (!input.empty() && input.back() == ' ')
        input.pop_back();
    if (auto end = input.find_first_of("?#"); end != std::string::npos)
        input.resize(end);

    std::vector<std::string> segments;
    std::string buffer;
    auto close_segment = [&](bool at_end) {
        if (is_double_dot_segment(buffer)) {
            if (!segments.empty())
                segments.pop_back();
            if (at_end)
                segments.emplace_back();
        } else if (is_single_dot_segment(buffer)) {
            if (at_end)
                segments.emplace_back();
        } else {
            segments.push_back(buffer);
        }
        buffer.clear();
    };
    for (char c : input) {
        if (c == '/' || c == '\\')
            close_segment(false);
        else
            buffer.push_back(c);
    }
    close_segment(true);

    std::string path;
    for (auto const& segment : segments)
        path += "/" + segment;
    return path;
}

// Cuts a name to the byte limit on a character boundary, keeping a short
// extension so the file still opens with the right application.
std::string shorten(std::string name)
{
    if (name.size() <= MAX_FILE_NAME_BYTES)
        return name;
    std::string extension;
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0 && name.size() - dot <= 16)
        extension = name.substr(dot);
    auto stem_length = utf8_prefix_length(name, MAX_FILE_NAME_BYTES - extension.size());
    return name.substr(0, stem_length) + extension;
}

}

std::string sanitizeFileName(std::string_view name)
{
    std::string sanitized(name);
    for (auto& c : sanitized) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 32 || byte == 127)
            c = '_';
    }
    return sanitized;
}

std::string fileNameFromHeader(std::optional<std::string_view> header)
{
    std::string fallback(DEFAULT_FILE_NAME);
    if (!header || !is_acceptable_header(*header))
        return fallback;
    auto path = url_path_of(*header);
    auto first = path.find_first_not_of('/');
    auto decoded
        = percent_decode(first == std::string::npos ? std::string_view {} : std::string_view(path).substr(first));
    if (decoded.empty() || !is_valid_utf8(decoded))
        return fallback;
    auto name = shorten(sanitizeFileName(decoded));
    // Only reachable through odd encodings, but "." or ".." must never name a file.
    if (name == "." || name == "..")
        return fallback;
    return name;
}

}
