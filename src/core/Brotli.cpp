#include "core/Brotli.h"

#include <brotli/decode.h>

namespace Treplinor {

std::optional<std::vector<unsigned char>> brotli_decompress(
    std::span<unsigned char const> compressed, std::size_t original_size)
{
    // One spare byte tells "exactly this size" apart from "at least this size".
    std::vector<unsigned char> output(original_size + 1);
    std::size_t decoded_size = output.size();
    auto result = BrotliDecoderDecompress(compressed.size(), compressed.data(), &decoded_size, output.data());
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != original_size)
        return std::nullopt;
    output.resize(original_size);
    return output;
}

}
