#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace treplinor::testing {

// The text of a PDF as pdftotext reads it (pages separated by form feeds), in the order it reads it ("") or in the
// order it was drawn ("-raw"); a failure to read fails the test.
inline std::string pdf_text(std::filesystem::path const& dir, std::string const& bytes, std::string const& mode = "")
{
    auto const file = dir / "document.pdf";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    auto const command = "pdftotext " + mode + " '" + file.string() + "' - 2>&1";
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

// How many times a watermark is drawn: its letters are read one by one across the page, so they are joined first.
inline std::size_t watermarks(std::string const& raw_text, std::string const& watermark)
{
    std::string joined;
    for (char const c : raw_text)
        if (c != ' ' && c != '\n')
            joined += c;
    std::string wanted;
    for (char const c : watermark)
        if (c != ' ')
            wanted += c;
    std::size_t count = 0;
    for (auto at = joined.find(wanted); at != std::string::npos; at = joined.find(wanted, at + wanted.size()))
        ++count;
    return count;
}

// The text on one line: what a narrow column wraps reads again as written.
inline std::string flat(std::string const& text)
{
    std::string out;
    for (char const c : text) {
        char const next = c == '\n' ? ' ' : c;
        if (next == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += next;
    }
    return out;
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
