// Every file of the UI embedded in the host comes back out of the table
// byte for byte, under its own path.

#include "core/EmbeddedAssets.h"
#include "core/ResolveAsset.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace Treplinor;
namespace fs = std::filesystem;

// Escapes every byte except letters, digits and "/-_.~" as uppercase %XX, so resolveAsset must
// decode the path before lookup; a space becomes "%20" and the two UTF-8 bytes of "é" become
// "%C3%A9".
std::string percent_encode_path(std::string const& key)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : key) {
        // The byte is passed as unsigned char, the only range std::isalnum accepts for values
        // above 127.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded += { '%', HEX[c >> 4], HEX[c & 15] };
        }
    }
    return encoded;
}

TEST(AssetRoundTripTest, EveryFileOfTheBuiltUiComesBackUnchanged)
{
    fs::path const root = TREPLINOR_UI_DIST;
    std::size_t files = 0;
    for (auto const& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // The lookup key is the path below the built UI folder with forward slashes and a leading
        // slash, for example "/assets/app.js".
        auto const key = "/" + entry.path().lexically_relative(root).generic_string();
        std::ifstream input(entry.path(), std::ios::binary);
        std::vector<unsigned char> const on_disk { std::istreambuf_iterator<char>(input),
            std::istreambuf_iterator<char>() };

        auto resolved = resolveAsset(embedded_ui_assets(), percent_encode_path(key));
        ASSERT_EQ(resolved.status, AssetStatus::Found) << key;
        EXPECT_EQ(resolved.key, key);
        EXPECT_TRUE(resolved.bytes == on_disk) << key << " differs from the file on disk";
        if (key.ends_with(".js") || key.ends_with(".mjs")) {
            EXPECT_EQ(resolved.content_type, "text/javascript") << key;
        }
    }
    // The per-file lookups prove every file is in the table; this count proves the table holds
    // nothing beyond them.
    EXPECT_EQ(embedded_ui_assets().entries().size(), files) << "the table and the folder disagree: rebuild";
}

}
