// Build-time generator of the host's asset table: compresses every file of
// the built UI with Brotli and writes a C++ source holding a perfect-hash
// index plus an assembler `.incbin` of the compressed bytes (a byte-array
// literal of several megabytes takes the compiler far longer).

#include "core/PerfectHash.h"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SourceFile {
    std::string key;
    fs::path path;
    std::vector<unsigned char> compressed;
    std::uint64_t original_size { 0 };
};

[[noreturn]] void fail(std::string const& message)
{
    std::cerr << "asset-table: " << message << '\n';
    std::exit(1);
}

std::vector<unsigned char> read_file(fs::path const& path)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        fail("cannot read " + path.string());
    return { std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>() };
}

BrotliEncoderMode mode_for(std::string const& key)
{
    for (char const* text : { ".html", ".js", ".mjs", ".css", ".svg", ".json", ".webmanifest", ".txt", ".map" }) {
        if (key.ends_with(text))
            return BROTLI_MODE_TEXT;
    }
    for (char const* font : { ".ttf", ".otf", ".woff", ".woff2" }) {
        if (key.ends_with(font))
            return BROTLI_MODE_FONT;
    }
    return BROTLI_MODE_GENERIC;
}

void compress(SourceFile& file, int quality)
{
    auto bytes = read_file(file.path);
    file.original_size = bytes.size();
    std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
    if (size == 0)
        size = bytes.size() + 1024;
    file.compressed.resize(size);
    if (!BrotliEncoderCompress(quality, BROTLI_MAX_WINDOW_BITS, mode_for(file.key), bytes.size(), bytes.data(), &size,
            file.compressed.data()))
        fail("Brotli failed on " + file.key);
    file.compressed.resize(size);
}

std::vector<SourceFile> collect(fs::path const& root)
{
    std::vector<SourceFile> files;
    for (auto const& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        files.push_back({ "/" + entry.path().lexically_relative(root).generic_string(), entry.path(), {}, 0 });
    }
    std::ranges::sort(files, {}, &SourceFile::key);
    return files;
}

void compress_all(std::vector<SourceFile>& files, int quality)
{
    std::atomic<std::size_t> next { 0 };
    auto worker = [&] {
        for (auto i = next++; i < files.size(); i = next++)
            compress(files[i], quality);
    };
    auto thread_count = std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
    std::vector<std::jthread> threads;
    for (unsigned t = 1; t < thread_count; ++t)
        threads.emplace_back(worker);
    worker();
}

// Octal escapes of exactly three digits cannot run into the next character.
std::string cpp_string_literal(std::string const& text)
{
    std::string literal = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
            literal.push_back(static_cast<char>(c));
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            literal += escaped;
        }
    }
    return literal + "\"";
}

std::string assembler_string(std::string const& text)
{
    std::string quoted;
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted;
}

}

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        fail("usage: asset-table <ui-dist-folder> <output.cpp> <accessor-name> [brotli-quality]");
    fs::path const root = argv[1];
    fs::path const output = argv[2];
    std::string const accessor = argv[3];
    int const quality = argc == 5 ? std::stoi(argv[4]) : BROTLI_MAX_QUALITY;

    if (!fs::is_directory(root))
        fail(root.string() + " does not exist: build the UI first (make ui)");
    auto files = collect(root);
    if (std::ranges::none_of(files, [](auto const& file) { return file.key == "/index.html"; }))
        fail(root.string() + " has no index.html: build the UI first (make ui)");
    compress_all(files, quality);

    std::vector<std::string> keys;
    keys.reserve(files.size());
    for (auto const& file : files)
        keys.push_back(file.key);
    auto index = Treplinor::PerfectHash::build(keys);
    if (!index)
        fail("no perfect-hash seeds found");

    fs::path blob_path = output;
    blob_path += ".bin";
    std::ofstream blob(blob_path, std::ios::binary | std::ios::trunc);
    std::vector<std::uint64_t> offsets;
    std::uint64_t offset = 0;
    for (auto const& file : files) {
        offsets.push_back(offset);
        blob.write(reinterpret_cast<char const*>(file.compressed.data()),
            static_cast<std::streamsize>(file.compressed.size()));
        offset += file.compressed.size();
    }
    blob.close();
    if (!blob || offset > UINT32_MAX)
        fail("cannot write " + blob_path.string());

    std::vector<std::size_t> key_at_slot(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        key_at_slot[index->slot_of_key[i]] = i;

    std::string const symbol = "treplinor_asset_blob_" + accessor;
    // The blob's digest is part of the source, so changed bytes always rebuild the object.
    std::uint64_t digest = 0;
    for (auto const& file : files)
        digest = digest * 31
            + Treplinor::PerfectHash::hash(
                std::string_view(reinterpret_cast<char const*>(file.compressed.data()), file.compressed.size()), 7);
    std::ostringstream source;
    source << "// Generated by the asset-table tool from the built UI; do not edit.\n"
           << "// blob digest " << std::hex << digest << std::dec << "\n"
           << "#include \"core/AssetTable.h\"\n\n"
           << "asm(\".section .rodata\\n\"\n"
           << "    \".balign 16\\n\"\n"
           << "    \".globl " << symbol << "\\n\"\n"
           << "    \".hidden " << symbol << "\\n\"\n"
           << "    \"" << symbol << ":\\n\"\n"
           << "    \".incbin \\\"" << assembler_string(assembler_string(fs::absolute(blob_path).string()))
           << "\\\"\\n\"\n"
           << "    \".byte 0\\n\"\n"
           << "    \".previous\\n\");\n\n"
           << "extern \"C\" unsigned char const " << symbol << "[];\n\n"
           << "namespace Treplinor {\n\nnamespace {\n\n"
           << "constexpr AssetEntry ENTRIES[] = {\n";
    for (auto i : key_at_slot) {
        source << "    { " << cpp_string_literal(files[i].key) << ", " << offsets[i] << "U, "
               << files[i].compressed.size() << "U, " << files[i].original_size << "U },\n";
    }
    source << "};\n\nconstexpr std::uint32_t SEEDS[] = {";
    for (std::size_t i = 0; i < index->seeds.size(); ++i)
        source << (i % 12 == 0 ? "\n    " : " ") << index->seeds[i] << "U,";
    source << "\n};\n\n}\n\n"
           << "AssetTable const& " << accessor << "()\n{\n"
           << "    static constexpr AssetTable table { ENTRIES, SEEDS, " << symbol << " };\n"
           << "    return table;\n}\n\n}\n";

    // Rewrite only on change so an unchanged UI does not recompile the host.
    std::string const text = source.str();
    std::ifstream previous(output, std::ios::binary);
    std::string const old_text { std::istreambuf_iterator<char>(previous), std::istreambuf_iterator<char>() };
    if (old_text != text) {
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            fail("cannot write " + output.string());
    }
    std::cout << "asset-table: " << files.size() << " files, " << offset << " bytes compressed\n";
    return 0;
}
