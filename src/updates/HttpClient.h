#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Treplinor {

struct HttpRequest {
    std::string url {};
    std::string accept {};
    // The whole exchange; none leaves only the connect and stall limits.
    std::optional<std::chrono::milliseconds> timeout {};
    // Larger answers are refused, announced or not.
    std::uint64_t max_bytes { 0 };
    // For a successful answer only: its announced length (if any) once, then
    // each received chunk's length.
    std::function<void(std::optional<std::uint64_t> content_length)> on_start {};
    std::function<void(std::size_t chunk_length)> on_chunk {};
};

struct HttpResponse {
    long status { 0 };
    std::vector<unsigned char> body;
};

struct HttpError {
    std::string text;
};

// A blocking GET; called on worker threads.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::variant<HttpResponse, HttpError> get(HttpRequest const& request) = 0;
};

}
