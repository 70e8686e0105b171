/*
 * Makes the random secrets used in sign-in and the hex digests stored in their place, all through
 * libsodium. The two generators first make sure the library is initialised. token_digest hashes
 * with unkeyed BLAKE2b, and same_digest compares a stored digest with a computed one.
 */
#include "auth/SecretTokens.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace treplinor::auth {

namespace {

void ensure_sodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium nu a putut fi inițializat");
}

std::string to_hex(unsigned char const* bytes, std::size_t size)
{
    // sodium_bin2hex needs two hex digits per byte plus a NUL, and pop_back drops that NUL, so 32
    // bytes give 64 characters.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}

std::string random_token()
{
    ensure_sodium();
    std::array<unsigned char, 32> bytes {};
    randombytes_buf(bytes.data(), bytes.size());
    return to_hex(bytes.data(), bytes.size());
}

std::string random_code()
{
    ensure_sodium();
    char code[8];
    // The number is zero-padded to six digits, so 42 becomes "000042". Eight bytes hold the six
    // digits and the terminator.
    std::snprintf(code, sizeof code, "%06u", static_cast<unsigned>(randombytes_uniform(1000000)));
    return code;
}

std::string token_digest(std::string const& token)
{
    std::array<unsigned char, crypto_generichash_BYTES> digest {};
    crypto_generichash(
        digest.data(), digest.size(), reinterpret_cast<unsigned char const*>(token.data()), token.size(), nullptr, 0);
    return to_hex(digest.data(), digest.size());
}

bool same_digest(std::string const& a, std::string const& b)
{
    // The sizes are checked first because sodium_memcmp compares a fixed length, and it takes the
    // same time wherever the bytes differ.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}
