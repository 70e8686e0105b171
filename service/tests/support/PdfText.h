#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace treplinor::testing {

// The text of a PDF as pdftotext reads it (pages separated by form feeds); a failure to read fails the test.
inline std::string pdf_text(std::filesystem::path const& dir, std::string const& bytes, bool layout = false)
{
    auto const file = dir / "document.pdf";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    auto const command = std::string("pdftotext ") + (layout ? "-layout " : "") + "'" + file.string() + "' - 2>&1";
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "pdftotext could not be started";
        return text;
    }
    char buffer[4096];
    while (auto const read = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, read);
    if (pclose(pipe) != 0)
        ADD_FAILURE() << "pdftotext failed: " << text;
    return text;
}

// How many times `needle` occurs in `text`.
inline std::size_t occurrences(std::string const& text, std::string const& needle)
{
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

}
