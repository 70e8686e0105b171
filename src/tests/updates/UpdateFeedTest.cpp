#include "updates/UpdateEndpoint.h"
#include "updates/UpdateManifest.h"

#include <gtest/gtest.h>

namespace Treplinor {
namespace {

using nlohmann::json;

TEST(UpdateEndpointTest, FillsEveryPlaceholder)
{
    struct Case {
        char const* endpoint;
        UpdatePlatform platform;
        char const* expected;
    } const cases[] = {
        { "https://actualizari.treplinor.ro/desktop/updates/{{target}}/{{arch}}/{{current_version}}",
            { "windows", "x86_64" }, "https://actualizari.treplinor.ro/desktop/updates/windows/x86_64/1.0.8" },
        { "http://127.0.0.1:8790/desktop/updates/{{target}}/{{arch}}/{{current_version}}", { "linux", "x86_64" },
            "http://127.0.0.1:8790/desktop/updates/linux/x86_64/1.0.8" },
        { "https://u.example/{{target}}-{{arch}}?v={{current_version}}&again={{current_version}}",
            { "linux", "aarch64" }, "https://u.example/linux-aarch64?v=1.0.8&again=1.0.8" },
        { "https://u.example/latest.json", { "linux", "x86_64" }, "https://u.example/latest.json" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(fill_update_endpoint(c.endpoint, c.platform, "1.0.8"), c.expected);
    EXPECT_EQ(UpdatePlatform {}.key(), std::string(UPDATE_TARGET) + "-" + std::string(UPDATE_ARCH));
}

TEST(SemanticVersionTest, OrdersReleasesAndPreReleases)
{
    // Each is lower than the next.
    char const* const ascending[] = { "0.9.99", "1.0.8", "1.0.9-alpha", "1.0.9-alpha.1", "1.0.9-alpha.2",
        "1.0.9-alpha.10", "1.0.9-alpha.beta", "1.0.9-beta", "1.0.9-rc.1", "1.0.9", "1.0.10", "1.1.0", "2.0.0" };
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        auto lower = SemanticVersion::parse(ascending[i]);
        auto higher = SemanticVersion::parse(ascending[i + 1]);
        ASSERT_TRUE(lower && higher) << ascending[i] << " / " << ascending[i + 1];
        EXPECT_LT(*lower, *higher) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(*higher, *lower) << ascending[i + 1] << " > " << ascending[i];
    }
    EXPECT_EQ(SemanticVersion::parse("v1.0.9"), SemanticVersion::parse("1.0.9"));
    EXPECT_EQ(SemanticVersion::parse("1.0.9+build.7"), SemanticVersion::parse("1.0.9"));

    for (char const* invalid : { "", "1.0", "1.0.8.1", "1.0.x", "01.0.8", "1.0.8-", "1.0.8-beta..1", "1.0.8+",
             "1.0.8-01", " 1.0.8", "1.0.-8", "99999999999999999999.0.0" })
        EXPECT_FALSE(SemanticVersion::parse(invalid)) << invalid;
}

struct ManifestCase {
    char const* name;
    json manifest;
    // Expected: a release's url, "" for no update, or a fragment of the error.
    char const* url;
    char const* error;
};

TEST(UpdateManifestTest, ReadsThisPlatformsPackageOfANewerVersion)
{
    json const platform_entry { { "url", "https://u.example/linux.bin" }, { "signature", "SIG-LINUX" } };
    ManifestCase const cases[] = {
        { "top-level package", { { "version", "1.0.9" }, { "url", "https://u.example/p.bin" }, { "signature", "SIG" } },
            "https://u.example/p.bin", nullptr },
        { "platforms entry wins over the top level",
            { { "version", "1.0.9" }, { "url", "https://u.example/p.bin" }, { "signature", "SIG" },
                { "platforms", { { "linux-x86_64", platform_entry } } } },
            "https://u.example/linux.bin", nullptr },
        { "tag-style version", { { "version", "v1.1.0" }, { "platforms", { { "linux-x86_64", platform_entry } } } },
            "https://u.example/linux.bin", nullptr },
        { "same version", { { "version", "1.0.8" }, { "url", "https://u.example/p.bin" }, { "signature", "S" } }, "",
            nullptr },
        { "older version", { { "version", "1.0.7" }, { "url", "https://u.example/p.bin" }, { "signature", "S" } }, "",
            nullptr },
        { "pre-release of this version", { { "version", "1.0.8-rc.1" }, { "url", "x" }, { "signature", "S" } }, "",
            nullptr },
        { "only other platforms", { { "version", "1.0.9" }, { "platforms", { { "windows-x86_64", platform_entry } } } },
            nullptr, "no entry for linux-x86_64" },
        { "no version", { { "url", "https://u.example/p.bin" }, { "signature", "S" } }, nullptr, "`version`" },
        { "version not semantic", { { "version", "1.0" }, { "url", "x" }, { "signature", "S" } }, nullptr,
            "not a semantic version" },
        { "no signature", { { "version", "1.0.9" }, { "url", "https://u.example/p.bin" } }, nullptr, "`signature`" },
        { "empty url", { { "version", "1.0.9" }, { "url", "" }, { "signature", "S" } }, nullptr, "`url`" },
        { "not an object", json::array({ 1, 2 }), nullptr, "not a JSON object" },
    };
    auto const current = *SemanticVersion::parse("1.0.8");
    for (auto const& c : cases) {
        auto read = read_update_manifest(c.manifest.dump(), "linux-x86_64", current);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<ManifestError>(read)) << c.name;
            EXPECT_NE(std::get<ManifestError>(read).text.find(c.error), std::string::npos)
                << c.name << ": " << std::get<ManifestError>(read).text;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::optional<UpdateRelease>>(read))
            << c.name << ": " << std::get<ManifestError>(read).text;
        auto const& release = std::get<std::optional<UpdateRelease>>(read);
        EXPECT_EQ(release ? release->url : "", c.url) << c.name;
    }
    EXPECT_TRUE(std::holds_alternative<ManifestError>(read_update_manifest("{\"version\":", "linux-x86_64", current)));
}

TEST(UpdateManifestTest, KeepsNotesDateAndTheRawAnswer)
{
    json manifest { { "version", "v1.0.9" }, { "notes", "Remedieri la lista de plată" },
        { "pub_date", "2026-12-01T10:00:00Z" }, { "required", true }, { "url", "https://u.example/p.bin" },
        { "signature", "SIG" } };
    auto read = read_update_manifest(manifest.dump(), "linux-x86_64", *SemanticVersion::parse("1.0.8"));
    auto const& release = std::get<std::optional<UpdateRelease>>(read);
    ASSERT_TRUE(release);
    EXPECT_EQ(release->version, "1.0.9");
    EXPECT_EQ(release->notes, "Remedieri la lista de plată");
    EXPECT_EQ(release->pub_date, "2026-12-01T10:00:00Z");
    EXPECT_EQ(release->signature, "SIG");
    EXPECT_EQ(release->raw, manifest);

    manifest.erase("notes");
    manifest.erase("pub_date");
    read = read_update_manifest(manifest.dump(), "linux-x86_64", *SemanticVersion::parse("1.0.8"));
    EXPECT_FALSE(std::get<std::optional<UpdateRelease>>(read)->notes);
    EXPECT_FALSE(std::get<std::optional<UpdateRelease>>(read)->pub_date);
}

}
}
