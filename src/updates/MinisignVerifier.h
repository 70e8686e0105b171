#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Treplinor {

// Every failure names the signature: the UI tells signature failures apart by
// that word.
struct MinisignError {
    std::string text;
};

using MinisignKeyId = std::array<unsigned char, 8>;

// The key line of a Minisign public key file: "Ed", key id, Ed25519 key.
struct MinisignPublicKey {
    MinisignKeyId key_id {};
    std::array<unsigned char, 32> key {};
};

// A ".minisig" file: untrusted comment, signature line ("Ed" over the file,
// "ED" over its BLAKE2b-512 hash), trusted comment, and the global signature
// over the signature and the trusted comment.
struct MinisignSignature {
    enum class Algorithm { Legacy, Prehashed };
    Algorithm algorithm { Algorithm::Prehashed };
    MinisignKeyId key_id {};
    std::array<unsigned char, 64> signature {};
    std::string trusted_comment;
    std::array<unsigned char, 64> global_signature {};
};

// Accepts the key file as Base64 in one text (as the build setting stores
// it), the two-line key file itself, or its key line alone.
std::variant<MinisignPublicKey, MinisignError> parse_minisign_public_key(std::string_view text);

// Accepts the ".minisig" text or its Base64 form (as update manifests carry it).
std::variant<MinisignSignature, MinisignError> parse_minisign_signature(std::string_view text);

std::string key_id_text(MinisignKeyId const& id);

class MinisignVerifier {
public:
    explicit MinisignVerifier(MinisignPublicKey key)
        : m_key(key)
    { }

    static std::variant<MinisignVerifier, MinisignError> from_public_key(std::string_view text);

    // None when `data` is what the key's owner signed.
    std::optional<MinisignError> verify(MinisignSignature const& signature, std::span<unsigned char const> data) const;
    std::optional<MinisignError> verify(std::string_view signature_text, std::span<unsigned char const> data) const;

private:
    MinisignPublicKey m_key;
};

}
