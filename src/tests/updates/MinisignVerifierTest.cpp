/*
 * Tests MinisignVerifier against keys and signatures made by the real minisign program. The suite
 * creates one signing key, an unrelated second key and three signatures of a small package once,
 * and keeps them in static members for every test. Tests accept each combination of key and
 * signature encoding, read fields from a parsed signature, or alter the key, the signature lines
 * or the package and check that the error text names what failed. A signature file is handled by
 * line: untrusted comment, signature, trusted comment, global signature.
 */
#include "updates/MinisignVerifier.h"
#include "MinisignTool.h"

#include <gtest/gtest.h>

namespace Treplinor {
namespace {

using Testing::as_bytes;
using Testing::from_base64;
using Testing::line_of;
using Testing::MinisignKeyPair;
using Testing::MinisignTool;
using Testing::to_base64;

// These package bytes are signed in SetUpTestSuite; tests tamper only with copies.
constexpr std::string_view PACKAGE = "#!/bin/sh\necho 'Treplinor 1.0.9'\n";

// One key pair (and a stranger's) and the package signed both ways, made once.
class MinisignVerifierTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Allocated with new so the folder outlives every test; it is deleted in
        // TearDownTestSuite.
        s_folder = new Testing::TemporaryFolder;
        MinisignTool tool(s_folder->path());
        s_key = tool.generate("maker");
        s_other = tool.generate("stranger");
        auto package = s_folder->path() / "package";
        Testing::write_bytes(package, PACKAGE);
        s_prehashed = tool.sign(s_key, package, MinisignTool::Form::Prehashed);
        s_legacy = tool.sign(s_key, package, MinisignTool::Form::Legacy);
        s_by_other = tool.sign(s_other, package);
    }
    static void TearDownTestSuite() { delete s_folder; }

    // Throws rather than returning an error, so a key that should parse fails the test loudly.
    static MinisignVerifier verifier(std::string const& key_text)
    {
        auto made = MinisignVerifier::from_public_key(key_text);
        if (auto* error = std::get_if<MinisignError>(&made))
            throw std::runtime_error(error->text);
        return std::get<MinisignVerifier>(made);
    }

    // Always verifies with the maker's key in Base64 form; returns the error text, or nullopt on
    // success.
    static std::optional<std::string> failure(std::string const& signature, std::string_view package = PACKAGE)
    {
        auto error = verifier(s_key.public_base64()).verify(signature, as_bytes(package));
        return error ? std::optional(error->text) : std::nullopt;
    }

    // The signature file with its line `index` replaced.
    static std::string with_line(std::string const& signature, std::size_t index, std::string const& line)
    {
        // Splits on newlines and rejoins each line with a newline, so the result always ends in
        // one; lines.at throws for an index past the end.
        std::vector<std::string> lines;
        std::stringstream in(signature);
        for (std::string each; std::getline(in, each);)
            lines.push_back(each);
        lines.at(index) = line;
        std::string out;
        for (auto const& each : lines)
            out += each + "\n";
        return out;
    }

    static inline Testing::TemporaryFolder* s_folder = nullptr;
    static inline MinisignKeyPair s_key;
    static inline MinisignKeyPair s_other;
    static inline std::string s_prehashed;
    static inline std::string s_legacy;
    static inline std::string s_by_other;
};

TEST_F(MinisignVerifierTest, AcceptsWhatTheToolSignedInEveryKeyAndSignatureForm)
{
    // Keys are tried as the Base64 of the whole file, as the file text and as its second line
    // alone. Signatures are tried as text and as Base64, each in both forms, for twelve
    // combinations.
    auto key_line = line_of(s_key.public_text(), 1);
    for (auto const& key : { s_key.public_base64(), s_key.public_text(), key_line }) {
        for (auto const& signature : { s_prehashed, s_legacy, to_base64(s_prehashed), to_base64(s_legacy) }) {
            auto error = verifier(key).verify(signature, as_bytes(PACKAGE));
            EXPECT_FALSE(error) << error->text << "\nkey: " << key << "\nsignature: " << signature;
        }
    }
}

TEST_F(MinisignVerifierTest, ReadsTheAlgorithmKeyIdAndTrustedComment)
{
    auto prehashed = std::get<MinisignSignature>(parse_minisign_signature(s_prehashed));
    auto legacy = std::get<MinisignSignature>(parse_minisign_signature(s_legacy));
    EXPECT_EQ(prehashed.algorithm, MinisignSignature::Algorithm::Prehashed);
    EXPECT_EQ(legacy.algorithm, MinisignSignature::Algorithm::Legacy);
    EXPECT_EQ(prehashed.trusted_comment, "timestamp:1 file:package");
    // The id as minisign prints it in the key file's comment.
    auto key = std::get<MinisignPublicKey>(parse_minisign_public_key(s_key.public_text()));
    // The key file's first line names the key id in the same text that key_id_text produces.
    EXPECT_EQ(line_of(s_key.public_text(), 0), "untrusted comment: minisign public key " + key_id_text(key.key_id));
    EXPECT_EQ(prehashed.key_id, key.key_id);
}

TEST_F(MinisignVerifierTest, RefusesEveryForgeryWithASignatureMessage)
{
    std::string tampered_package(PACKAGE);
    // Flipping the lowest bit of one byte changes the package but keeps its length.
    tampered_package[12] ^= 1;
    // A valid signature whose key id alone names another key: the id is checked, not only the signature bytes.
    auto signature_bytes = from_base64(line_of(s_prehashed, 1));
    // Byte 2 follows the two algorithm bytes and so lies in the key id. Flipping it names another
    // key while the signature bytes stay as the tool made them.
    signature_bytes[2] = static_cast<char>(signature_bytes[2] ^ 1);
    auto other_key_id = with_line(s_prehashed, 1, to_base64(signature_bytes));
    struct Case {
        char const* name;
        std::string signature;
        std::string package;
        char const* expected;
    } const cases[] = {
        { "tampered package, prehashed", s_prehashed, tampered_package, "does not match the downloaded package" },
        { "tampered package, legacy", s_legacy, tampered_package, "does not match the downloaded package" },
        { "truncated package", s_prehashed, std::string(PACKAGE.substr(0, 10)),
            "does not match the downloaded package" },
        { "tampered trusted comment", with_line(s_prehashed, 2, "trusted comment: timestamp:1 file:other"),
            std::string(PACKAGE), "trusted comment" },
        { "another key", s_by_other, std::string(PACKAGE), "another key" },
        { "key id altered alone", other_key_id, std::string(PACKAGE), "another key" },
        // The stranger's global signature does not cover this signature line.
        { "global signature of another signature", with_line(s_prehashed, 3, line_of(s_by_other, 3)),
            std::string(PACKAGE), "trusted comment" },
        { "legacy line under a prehashed global signature", with_line(s_legacy, 3, line_of(s_prehashed, 3)),
            std::string(PACKAGE), "trusted comment" },
    };
    // Each error must mention the signature and also the specific part expected, such as "another
    // key".
    for (auto const& c : cases) {
        auto error = failure(c.signature, c.package);
        ASSERT_TRUE(error) << c.name;
        EXPECT_NE(error->find("signature"), std::string::npos) << c.name << ": " << *error;
        EXPECT_NE(error->find(c.expected), std::string::npos) << c.name << ": " << *error;
    }
}

TEST_F(MinisignVerifierTest, RefusesMalformedKeys)
{
    auto text = s_key.public_text();
    auto decoded_key = from_base64(line_of(text, 1));
    std::string ed_as_sig = decoded_key;
    // Only the second algorithm byte changes, so the key stays well-formed in length but names
    // another algorithm.
    ed_as_sig[1] = 'D';

    // Empty text, non-key text, a comment with no key line, a key line that is not Base64, a key
    // one byte short, a key one byte long, the wrong algorithm, and an extra line.
    std::string const cases[] = {
        "",
        "not a key",
        to_base64("untrusted comment: only a comment\n"),
        text.substr(0, text.find('\n') + 1) + "RWQ-not-base64\n",
        to_base64(decoded_key.substr(0, 41)),
        to_base64(decoded_key + "x"),
        to_base64(ed_as_sig),
        text + "RWQextra line\n",
    };
    for (auto const& key : cases) {
        auto parsed = MinisignVerifier::from_public_key(key);
        ASSERT_TRUE(std::holds_alternative<MinisignError>(parsed)) << key;
        EXPECT_NE(std::get<MinisignError>(parsed).text.find("signature key is malformed"), std::string::npos)
            << std::get<MinisignError>(parsed).text;
    }
}

TEST_F(MinisignVerifierTest, RefusesMalformedSignatureFiles)
{
    auto line = [](std::size_t i) { return line_of(s_prehashed, i); };
    auto signature_bytes = from_base64(line(1));
    std::string unknown_algorithm = signature_bytes;
    unknown_algorithm[1] = 'X';

    // Empty text, garbage, no global signature line, a fifth line, a signature line that is not
    // Base64, a signature cut to 73 bytes, an unknown algorithm, a trusted comment without its
    // prefix, and a global signature of 63 bytes or of none.
    std::string const cases[] = {
        "",
        "garbage",
        line(0) + "\n" + line(1) + "\n" + line(2) + "\n",
        line(0) + "\n" + line(1) + "\n" + line(2) + "\n" + line(3) + "\nextra\n",
        with_line(s_prehashed, 1, "RUQ*not*base64"),
        with_line(s_prehashed, 1, to_base64(signature_bytes.substr(0, 73))),
        with_line(s_prehashed, 1, to_base64(unknown_algorithm)),
        with_line(s_prehashed, 2, "comment: timestamp:1 file:package"),
        with_line(s_prehashed, 3, to_base64(std::string(63, 'x'))),
        with_line(s_prehashed, 3, ""),
    };
    for (auto const& signature : cases) {
        auto error = failure(signature);
        ASSERT_TRUE(error) << signature;
        // Malformed input is told apart from forgery by the words "signature is malformed".
        EXPECT_NE(error->find("signature is malformed"), std::string::npos) << *error;
    }
}

}
}
