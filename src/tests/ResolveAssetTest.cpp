/*
 * Checks how resolveAsset maps request paths onto the fixture asset table. Each parameterised case
 * gives the path, the table key it must land on and the content type it must report. The returned
 * bytes are compared with the file of that key in the fixture folder, so a hit must return the
 * entry's real contents. A second suite feeds malformed and escaping paths and expects the entry
 * document rather than anything outside the table. A last test checks that an encoded slash can
 * still reach a real entry.
 */
#include "core/ResolveAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Treplinor {
// Every test here resolves against this one table of fixture assets.
AssetTable const& fixture_ui_assets();
}

namespace {

using namespace Treplinor;

std::vector<unsigned char> fixture_file(std::string const& key)
{
    // Keys begin with a slash, and joining an absolute path with / would replace the fixture
    // folder, so substr(1) makes the key relative first. A file that cannot be opened reads as
    // empty, which then fails the byte comparison.
    std::ifstream input(std::filesystem::path(TREPLINOR_FIXTURE_DIST) / key.substr(1), std::ios::binary);
    return { std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>() };
}

// One lookup: the path as requested, the table key it must resolve to, and the content type
// expected for it.
struct ResolveCase {
    char const* request_path;
    char const* key;
    char const* content_type;
};

class ResolveAssetTest : public testing::TestWithParam<ResolveCase> { };

TEST_P(ResolveAssetTest, AnswersTheExpectedEntryWithItsBytesAndType)
{
    auto const& expected = GetParam();
    auto resolved = resolveAsset(fixture_ui_assets(), expected.request_path);
    // ASSERT rather than EXPECT, because the remaining checks only make sense for a found entry.
    ASSERT_EQ(resolved.status, AssetStatus::Found);
    EXPECT_EQ(resolved.key, expected.key);
    EXPECT_EQ(resolved.content_type, expected.content_type);
    // Compared with the file under the expected key, not the requested path, so routed and decoded
    // cases must still answer the target file's bytes.
    EXPECT_EQ(resolved.bytes, fixture_file(expected.key));
}

// Covers the empty and root paths, client routes, trailing slashes, hashed script and style
// assets, an extensionless file typed by content, and percent-encoded names. Cases are named by
// index because the paths themselves are not valid test names.
INSTANTIATE_TEST_SUITE_P(Lookup, ResolveAssetTest,
    testing::Values(ResolveCase { "/", "/index.html", "text/html" }, ResolveCase { "", "/index.html", "text/html" },
        ResolveCase { "/index.html", "/index.html", "text/html" },
        // Client-side routes answer the entry document, which routes in the page.
        ResolveCase { "/dashboard", "/index.html", "text/html" },
        ResolveCase { "/admin/apartments/", "/index.html", "text/html" },
        ResolveCase { "/about", "/about.html", "text/html" }, ResolveCase { "/about/", "/about.html", "text/html" },
        ResolveCase { "/admin", "/admin/index.html", "text/html" },
        ResolveCase { "/assets/index-Fx3d4e5f.js", "/assets/index-Fx3d4e5f.js", "text/javascript" },
        ResolveCase { "/assets/greeting-Fx1a2b3c.mjs", "/assets/greeting-Fx1a2b3c.mjs", "text/javascript" },
        ResolveCase { "/assets/index-Fx7a1b2c.css", "/assets/index-Fx7a1b2c.css", "text/css" },
        ResolveCase { "/logo.svg", "/logo.svg", "image/svg+xml" },
        ResolveCase { "/pwa-192.png", "/pwa-192.png", "image/png" },
        // No extension: recognised from the PNG signature.
        ResolveCase { "/assets/badge-noext", "/assets/badge-noext", "image/png" },
        // Percent-encoding finds the same entry as the decoded form.
        ResolveCase { "/logo%2Esvg", "/logo.svg", "image/svg+xml" },
        ResolveCase { "/assets/spa%C8%9Biu%20%C4%83.txt", "/assets/spațiu ă.txt", "text/plain" }),
    [](auto const& info) { return "case" + std::to_string(info.index); });

// Whatever the path, the answer is an entry of the table (here: the entry
// document) and never anything read from the file system.
class BadPathTest : public testing::TestWithParam<char const*> { };

// Each bad path must still come back as Found with the entry document, so it is handled like an
// unknown route.
TEST_P(BadPathTest, NeverLeavesTheTable)
{
    auto resolved = resolveAsset(fixture_ui_assets(), GetParam());
    ASSERT_EQ(resolved.status, AssetStatus::Found);
    EXPECT_EQ(resolved.key, "/index.html");
}

// Includes dot-dot segments, encoded dots and slashes, a broken and a trailing percent escape, an
// encoded NUL byte, a doubled leading slash and a drive path with encoded backslashes.
INSTANTIATE_TEST_SUITE_P(Lookup, BadPathTest,
    testing::Values("/../../../../etc/passwd", "/assets/../logo.svg", "/%2e%2e/%2e%2e/etc/passwd",
        "/..%2F..%2Fetc%2Fpasswd", "/logo%zz.svg", "/logo.svg%", "/logo.svg%00", "/logo.svg%00.png", "//etc/passwd",
        "/C:%5CWindows%5Cwin.ini"),
    [](auto const& info) { return "case" + std::to_string(info.index); });

// Unlike the bad paths, %2F here decodes to a slash between two real table segments, so the lookup
// lands on the stylesheet instead of falling back.
TEST(ResolveAssetTest, EncodedSlashesStayInsideTheTable)
{
    auto resolved = resolveAsset(fixture_ui_assets(), "/assets%2Findex-Fx7a1b2c.css");
    ASSERT_EQ(resolved.status, AssetStatus::Found);
    EXPECT_EQ(resolved.key, "/assets/index-Fx7a1b2c.css");
}

}
