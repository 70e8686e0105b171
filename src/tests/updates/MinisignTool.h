/*
 * Helpers for the update tests: file and Base64 utilities, a wrapper that runs minisign to make
 * key pairs and signatures, and a temporary folder removed on destruction. MinisignTool builds
 * each command line from single-quoted arguments and throws when the program exits non-zero, so a
 * broken setup fails loudly instead of yielding empty keys.
 */
#pragma once

// Key pairs and signatures made by Debian's `minisign` program, so that the
// verifier is held to what the real tool writes.

#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Treplinor::Testing {

inline std::string read_text(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_bytes(std::filesystem::path const& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string to_base64(std::string_view bytes)
{
    // sodium_base64_encoded_len counts the terminating zero that sodium_bin2base64 writes, so that
    // last character is trimmed off afterwards.
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(),
        sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);
    return text;
}

inline std::string from_base64(std::string_view text)
{
    // Decoded bytes are never longer than the text, so its size is enough room; the buffer is then
    // cut to the decoded length.
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    // With no characters to ignore, any whitespace or stray character makes decoding fail, and the
    // function throws.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
            nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL)
        != 0)
        throw std::runtime_error("not Base64");
    bytes.resize(length);
    return bytes;
}

// Line `index` of a text file, without its end.
inline std::string line_of(std::string const& text, std::size_t index)
{
    std::stringstream in(text);
    std::string line;
    // Reads index + 1 lines, so the last line read is line index counting from zero; throws if the
    // text runs out first.
    for (std::size_t i = 0; i <= index; ++i)
        if (!std::getline(in, line))
            throw std::out_of_range("no such line");
    return line;
}

inline std::vector<unsigned char> as_bytes(std::string_view text) { return { text.begin(), text.end() }; }

struct MinisignKeyPair {
    std::filesystem::path public_file;
    std::filesystem::path secret_file;

    // The two-line key file.
    std::string public_text() const { return read_text(public_file); }
    // How the build setting stores it.
    std::string public_base64() const { return to_base64(public_text()); }
};

class MinisignTool {
public:
    explicit MinisignTool(std::filesystem::path folder)
        : m_folder(std::move(folder))
    {
        std::filesystem::create_directories(m_folder);
    }

    MinisignKeyPair generate(std::string const& name) const
    {
        MinisignKeyPair pair { m_folder / (name + ".pub"), m_folder / (name + ".key") };
        // -G makes a pair, -f lets it overwrite existing files, and -W leaves the secret key
        // without a password, so later signing needs no input.
        run("-G -f -W -p " + quoted(pair.public_file) + " -s " + quoted(pair.secret_file));
        return pair;
    }

    enum class Form { Prehashed, Legacy };

    // The ".minisig" text for `file`.
    std::string sign(MinisignKeyPair const& key, std::filesystem::path const& file, Form form = Form::Prehashed,
        std::string const& trusted_comment = "timestamp:1 file:package") const
    {
        auto signature = file;
        signature += ".minisig";
        // -l selects the legacy form; without it the tool signs prehashed. The signature is
        // written beside the file with .minisig appended, then read back.
        run(std::string("-S ") + (form == Form::Legacy ? "-l " : "") + "-s " + quoted(key.secret_file) + " -m "
            + quoted(file) + " -x " + quoted(signature) + " -t " + quoted(trusted_comment));
        return read_text(signature);
    }

private:
    static std::string quoted(std::filesystem::path const& path) { return quoted(path.string()); }
    // Each single quote becomes '\'': close the quote, add an escaped quote, reopen. For example,
    // it's becomes 'it'\''s'.
    static std::string quoted(std::string const& text)
    {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    static void run(std::string const& arguments)
    {
        // Output is discarded and input is closed, so the tool cannot stop and wait at a prompt.
        auto command = std::string(MINISIGN_EXECUTABLE) + " " + arguments + " >/dev/null 2>&1 </dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("minisign failed: " + command);
    }

    std::filesystem::path m_folder;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "treplinor-updates-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the XXXXXX in place.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        m_path = pattern;
    }
    ~TemporaryFolder() { std::filesystem::remove_all(m_path); }
    // Not copyable, so only one object removes the folder.
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;

    std::filesystem::path const& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}
