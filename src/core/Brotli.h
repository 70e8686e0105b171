#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace Treplinor {

// Decodes one complete stream that must expand to exactly `original_size` bytes.
std::optional<std::vector<unsigned char>> brotli_decompress(
    std::span<unsigned char const> compressed, std::size_t original_size);

}
