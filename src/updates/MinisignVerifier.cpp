/*
 * Parses Minisign public keys and ".minisig" signatures, written as files or wrapped in Base64,
 * and checks downloaded data with libsodium's Ed25519 functions. Keys and signatures share the
 * same decoding path. Their text is first normalised by file_text, then split into lines, and each
 * line is Base64-decoded and checked against a fixed byte count. MinisignVerifier holds one parsed
 * key. Its verify method compares key ids, checks the signature over the data, or over its BLAKE2b
 * hash for "ED", and finally checks the global signature over the trusted comment.
 */
#include "updates/MinisignVerifier.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Treplinor {

namespace {

constexpr std::string_view UNTRUSTED_PREFIX = "untrusted comment: ";
constexpr std::string_view TRUSTED_PREFIX = "trusted comment: ";
// Two algorithm bytes, the 8-byte key id, then the 32-byte Ed25519 key, which gives the 42 bytes
// named in the error below.
constexpr std::size_t KEY_LINE_BYTES = 2 + 8 + 32;
// Two algorithm bytes, the key id and the 64-byte signature, 74 bytes in all.
constexpr std::size_t SIGNATURE_LINE_BYTES = 2 + 8 + 64;
constexpr std::size_t GLOBAL_SIGNATURE_BYTES = 64;

// sodium_init returns 1 when libsodium was already set up, so this may be called before every use.
bool ensure_sodium() { return sodium_init() >= 0; }

std::string_view trim(std::string_view text)
{
    auto const blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::vector<unsigned char>> decode_base64(std::string_view text)
{
    text = trim(text);
    // Large enough for any Base64 text of this length; it is resized to the decoded length
    // afterwards.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    char const* end = nullptr;
    // Passing no ignore set means inner whitespace fails, and the end check rejects trailing
    // characters the decoder stopped at.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
            sodium_base64_VARIANT_ORIGINAL)
            != 0
        || end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// Lines without their "\r\n" or "\n" ends; a final empty line is dropped.
std::vector<std::string_view> split_lines(std::string_view text)
{
    // "a\r\nb\n" yields "a" and "b"; empty lines in the middle are kept and count towards the line
    // totals checked by the callers.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool starts_with_untrusted_comment(std::string_view text) { return trim(text).starts_with(UNTRUSTED_PREFIX); }

// A Base64 text that decodes to a comment-led file stands for that file.
std::optional<std::string> unwrap_base64_file(std::string_view text)
{
    auto decoded = decode_base64(text);
    if (!decoded)
        return std::nullopt;
    std::string file(decoded->begin(), decoded->end());
    if (!starts_with_untrusted_comment(file))
        return std::nullopt;
    return file;
}

MinisignError key_error(std::string const& detail) { return { "the update signature key is malformed: " + detail }; }

MinisignError signature_error(std::string const& detail) { return { "the update signature is malformed: " + detail }; }

// A key or signature file as written, or Base64 of one (how build settings hold them); nothing otherwise.
std::optional<std::string> file_text(std::string_view text)
{
    if (starts_with_untrusted_comment(text))
        return std::string(trim(text));
    // A text that is neither a comment-led file nor Base64 of one gives nullopt, and callers then
    // decide whether a bare line is acceptable.
    return unwrap_base64_file(text);
}

std::variant<MinisignPublicKey, MinisignError> parse_key_line(std::string_view line)
{
    auto bytes = decode_base64(line);
    if (!bytes)
        return key_error("the key line is not Base64");
    if (bytes->size() != KEY_LINE_BYTES)
        return key_error("the key line has " + std::to_string(bytes->size()) + " bytes instead of 42");
    // Any other algorithm tag is refused, so only Ed25519 keys are accepted.
    if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd')
        return key_error("the key is not an Ed25519 key");
    MinisignPublicKey key;
    std::copy_n(bytes->begin() + 2, key.key_id.size(), key.key_id.begin());
    std::copy_n(bytes->begin() + 10, key.key.size(), key.key.begin());
    return key;
}

}

std::string key_id_text(MinisignKeyId const& id)
{
    // As minisign shows it: a little-endian 64-bit number in hexadecimal,
    // without leading zeros.
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    // The id bytes are read in reverse, so bytes 01 02 followed by six zero bytes give
    // "0000000000000201", shown as "201".
    for (auto byte = id.rbegin(); byte != id.rend(); ++byte) {
        text += DIGITS[*byte >> 4];
        text += DIGITS[*byte & 0xF];
    }
    auto first = text.find_first_not_of('0');
    // When only zeros remain the text is "0" rather than empty.
    return first == std::string::npos ? "0" : text.substr(first);
}

std::variant<MinisignPublicKey, MinisignError> parse_minisign_public_key(std::string_view text)
{
    if (!ensure_sodium())
        return key_error("the cryptography library could not start");
    auto file = file_text(text);
    if (!file)
        return parse_key_line(trim(text));

    auto lines = split_lines(trim(*file));
    // The first line is known to be the untrusted comment, because file_text accepted the text
    // only when it started that way.
    if (lines.size() != 2)
        return key_error("a key file has two lines, an untrusted comment and the key");
    return parse_key_line(lines[1]);
}

std::variant<MinisignSignature, MinisignError> parse_minisign_signature(std::string_view text)
{
    if (!ensure_sodium())
        return signature_error("the cryptography library could not start");
    auto file = file_text(text);
    if (!file)
        return signature_error("it does not begin with an untrusted comment");

    auto lines = split_lines(trim(*file));
    if (lines.size() != 4)
        return signature_error("a signature file has four lines");
    auto line = decode_base64(lines[1]);
    if (!line || line->size() != SIGNATURE_LINE_BYTES)
        return signature_error("the signature line is not a Base64 text of 74 bytes");

    MinisignSignature signature;
    // "Ed" signs the data itself and "ED" signs its hash; verify picks the method by this tag.
    if ((*line)[0] == 'E' && (*line)[1] == 'd')
        signature.algorithm = MinisignSignature::Algorithm::Legacy;
    else if ((*line)[0] == 'E' && (*line)[1] == 'D')
        signature.algorithm = MinisignSignature::Algorithm::Prehashed;
    else
        return signature_error("the signature algorithm is not supported");
    std::copy_n(line->begin() + 2, signature.key_id.size(), signature.key_id.begin());
    std::copy_n(line->begin() + 10, signature.signature.size(), signature.signature.begin());

    if (!lines[2].starts_with(TRUSTED_PREFIX))
        return signature_error("the third line is not a trusted comment");
    // The comment keeps its text exactly as written, because the global signature is checked over
    // these bytes.
    signature.trusted_comment = std::string(lines[2].substr(TRUSTED_PREFIX.size()));

    auto global = decode_base64(lines[3]);
    if (!global || global->size() != GLOBAL_SIGNATURE_BYTES)
        return signature_error("the global signature is not a Base64 text of 64 bytes");
    std::copy(global->begin(), global->end(), signature.global_signature.begin());
    return signature;
}

std::variant<MinisignVerifier, MinisignError> MinisignVerifier::from_public_key(std::string_view text)
{
    auto key = parse_minisign_public_key(text);
    if (auto* error = std::get_if<MinisignError>(&key))
        return *error;
    return MinisignVerifier(std::get<MinisignPublicKey>(key));
}

std::optional<MinisignError> MinisignVerifier::verify(
    MinisignSignature const& signature, std::span<unsigned char const> data) const
{
    if (!ensure_sodium())
        return MinisignError { "the update signature cannot be checked: the cryptography library could not start" };
    // The key id check comes first so a signature made with another key gets a message naming both
    // ids.
    if (signature.key_id != m_key.key_id)
        return MinisignError { "the update signature was made with another key (key id " + key_id_text(signature.key_id)
            + ", expected " + key_id_text(m_key.key_id) + ")" };

    int verdict;
    if (signature.algorithm == MinisignSignature::Algorithm::Prehashed) {
        // crypto_generichash_BYTES_MAX is 64, so with no key this is the BLAKE2b-512 hash that
        // "ED" signatures cover.
        std::array<unsigned char, crypto_generichash_BYTES_MAX> hash {};
        crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
        verdict = crypto_sign_verify_detached(signature.signature.data(), hash.data(), hash.size(), m_key.key.data());
    } else {
        verdict = crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(), m_key.key.data());
    }
    // The trusted comment is checked only after the data signature has passed, and both checks
    // must succeed.
    if (verdict != 0)
        return MinisignError { "the update signature does not match the downloaded package" };

    // The trusted comment is covered by its own signature, over the file's
    // signature followed by the comment.
    std::vector<unsigned char> signed_comment(signature.signature.begin(), signature.signature.end());
    signed_comment.insert(signed_comment.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    if (crypto_sign_verify_detached(
            signature.global_signature.data(), signed_comment.data(), signed_comment.size(), m_key.key.data())
        != 0)
        return MinisignError { "the update signature's trusted comment does not match its global signature" };
    return std::nullopt;
}

std::optional<MinisignError> MinisignVerifier::verify(
    std::string_view signature_text, std::span<unsigned char const> data) const
{
    auto signature = parse_minisign_signature(signature_text);
    if (auto* error = std::get_if<MinisignError>(&signature))
        return *error;
    return verify(std::get<MinisignSignature>(signature), data);
}

}
