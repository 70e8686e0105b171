/*
 * Provides the case- and accent-insensitive text used for search, both to C++ callers through
 * fold_text and to SQL through a fold() function that register_text_fold installs on one
 * connection. ASCII bytes are lower-cased. Two-byte UTF-8 letters listed in FOLDS become one plain
 * ASCII letter, and every other byte is copied unchanged.
 */
#include "db/TextFold.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cstdint>

namespace treplinor::db {

namespace {

// One folding rule. Every entry in FOLDS encodes as a two-byte UTF-8 sequence, which is the only
// length fold_text looks up.
struct Fold {
    char32_t code_point;
    char base;
};

// Romanian letters (both comma and cedilla forms) and the accented letters common in names.
constexpr std::array FOLDS {
    Fold { U'ă', 'a' },
    Fold { U'Ă', 'a' },
    Fold { U'â', 'a' },
    Fold { U'Â', 'a' },
    Fold { U'î', 'i' },
    Fold { U'Î', 'i' },
    Fold { U'ș', 's' },
    Fold { U'Ș', 's' },
    Fold { U'ş', 's' },
    Fold { U'Ş', 's' },
    Fold { U'ț', 't' },
    Fold { U'Ț', 't' },
    Fold { U'ţ', 't' },
    Fold { U'Ţ', 't' },
    Fold { U'á', 'a' },
    Fold { U'Á', 'a' },
    Fold { U'é', 'e' },
    Fold { U'É', 'e' },
    Fold { U'í', 'i' },
    Fold { U'ó', 'o' },
    Fold { U'ö', 'o' },
    Fold { U'Ö', 'o' },
    Fold { U'ő', 'o' },
    Fold { U'ú', 'u' },
    Fold { U'ü', 'u' },
    Fold { U'Ü', 'u' },
    Fold { U'ű', 'u' },
};

void fold_function(sqlite3_context* context, int, sqlite3_value** args)
{
    // A NULL argument gives a NULL result, so fold(NULL) never turns into an empty string.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is read before its byte count, so the size belongs to the UTF-8 form that was
    // returned.
    auto const* text = sqlite3_value_text(args[0]);
    auto const size = static_cast<std::size_t>(sqlite3_value_bytes(args[0]));
    auto folded = fold_text(std::string_view(reinterpret_cast<char const*>(text), size));
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `folded` is destroyed
    // when this function returns.
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

}

// Walks the input byte by byte, so the result is never longer than the input. Malformed UTF-8
// passes through unchanged rather than failing.
std::string fold_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto const byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(std::tolower(byte)));
            ++i;
            continue;
        }
        // A two-byte lead byte with a following byte is decoded. For example, "Ș" is 0xC8 0x98,
        // giving (0x08 << 6) | 0x18 = U+0218, which folds to 's'.
        if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
            char32_t const cp = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            bool replaced = false;
            for (auto const& fold : FOLDS) {
                if (fold.code_point == cp) {
                    out.push_back(fold.base);
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        // Lead bytes of three- and four-byte sequences, stray continuation bytes and a lead byte
        // in the last position are all copied as they are.
        out.push_back(static_cast<char>(byte));
        ++i;
    }
    return out;
}

void register_text_fold(sqlite3* db)
{
    // Marking the function deterministic lets SQLite use fold() in index expressions.
    sqlite3_create_function(
        db, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fold_function, nullptr, nullptr);
}

}
