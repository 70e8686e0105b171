/*
 * Tests AssetTable lookup and resolveAsset decoding on tables assembled in the test.
 * HandBuiltTable indexes its keys with PerfectHash, places each entry in its key's slot and
 * concatenates the payloads into one blob; brotli compresses text for the payloads. The cases
 * cover 500 keys, an empty table, damaged streams next to a good one, and a route that falls back
 * to an entry document.
 */
#include "core/AssetTable.h"
#include "core/PerfectHash.h"
#include "core/ResolveAsset.h"

#include <gtest/gtest.h>

#include <brotli/encode.h>

namespace {

using namespace Treplinor;

// A table assembled at run time, as the generator would lay it out.
class HandBuiltTable {
public:
    // Keys and payloads are kept in parallel by position; original_size is the length the
    // decompressed stream must have.
    void add(std::string key, std::vector<unsigned char> compressed, std::uint32_t original_size)
    {
        m_keys.push_back(std::move(key));
        m_payloads.push_back({ std::move(compressed), original_size });
    }

    // Each entry goes into the slot the hash picked for its key, with the blob length before the
    // append as its offset; payloads of 10 and 4 bytes get offsets 0 and 10.
    AssetTable build()
    {
        auto index = PerfectHash::build(m_keys);
        EXPECT_TRUE(index.has_value());
        m_blob.clear();
        // With no keys the entry list stays empty, which the empty-table test relies on.
        m_entries.assign(m_keys.size(), AssetEntry {});
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            auto const& [bytes, original_size] = m_payloads[i];
            m_entries[index->slot_of_key[i]] = AssetEntry { m_keys[i], static_cast<std::uint32_t>(m_blob.size()),
                static_cast<std::uint32_t>(bytes.size()), original_size };
            m_blob.insert(m_blob.end(), bytes.begin(), bytes.end());
        }
        m_seeds = index->seeds;
        return AssetTable(m_entries, m_seeds, m_blob.data());
    }

private:
    std::vector<std::string> m_keys;
    std::vector<std::pair<std::vector<unsigned char>, std::uint32_t>> m_payloads;
    std::vector<unsigned char> m_blob;
    std::vector<AssetEntry> m_entries;
    std::vector<std::uint32_t> m_seeds;
};

std::vector<unsigned char> brotli(std::string_view text)
{
    // The worst-case bound sizes the buffer; the encoder reports the bytes it used through size,
    // and the buffer is cut to that.
    std::vector<unsigned char> output(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    std::size_t size = output.size();
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
        reinterpret_cast<std::uint8_t const*>(text.data()), &size, output.data()));
    output.resize(size);
    return output;
}

TEST(AssetTableTest, PerfectHashFindsEveryKeyAndRejectsOthers)
{
    HandBuiltTable builder;
    for (int i = 0; i < 500; ++i)
        builder.add("/assets/chunk-" + std::to_string(i) + ".js", {}, 0);
    auto table = builder.build();
    for (int i = 0; i < 500; ++i) {
        auto key = "/assets/chunk-" + std::to_string(i) + ".js";
        auto const* entry = table.find(key);
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(entry->key, key);
    }
    // A prefix of a real key, the empty string and the root land on some slot too, so these only
    // come back empty if find compares the stored key.
    for (auto const* absent : { "/assets/chunk-500.js", "", "/", "/assets/chunk-1.j" })
        EXPECT_EQ(table.find(absent), nullptr) << absent;
}

TEST(AssetTableTest, EmptyTableFindsNothing)
{
    HandBuiltTable builder;
    auto table = builder.build();
    EXPECT_EQ(table.find("/index.html"), nullptr);
    EXPECT_EQ(resolveAsset(table, "/").status, AssetStatus::NotFound);
}

TEST(AssetTableTest, DamagedEntriesAnswerAServerErrorAndOthersStillServe)
{
    std::string const page = "<!doctype html><p>Treplinor</p>";
    auto truncated = brotli(page);
    // Cutting the stream in half ends it in the middle of its data.
    truncated.resize(truncated.size() / 2);

    HandBuiltTable builder;
    builder.add("/index.html", brotli(page), static_cast<std::uint32_t>(page.size()));
    builder.add("/garbage.js", { 0xde, 0xad, 0xbe, 0xef, 0x00, 0x11 }, 40);
    builder.add("/truncated.html", truncated, static_cast<std::uint32_t>(page.size()));
    // A size that disagrees with the stream is damage too, not a short answer.
    builder.add("/wrong-size.html", brotli(page), static_cast<std::uint32_t>(page.size() + 1));
    auto table = builder.build();

    for (auto const* path : { "/garbage.js", "/truncated.html", "/wrong-size.html" })
        EXPECT_EQ(resolveAsset(table, path).status, AssetStatus::Damaged) << path;
    // "/dashboard" has no entry of its own and resolves to the good "/index.html" page, so the
    // damaged entries do not spoil the others.
    auto entry = resolveAsset(table, "/dashboard");
    ASSERT_EQ(entry.status, AssetStatus::Found);
    EXPECT_EQ(std::string(entry.bytes.begin(), entry.bytes.end()), page);
}

TEST(AssetTableTest, MissingEntryDocumentIsNotFound)
{
    HandBuiltTable builder;
    builder.add("/logo.svg", brotli("<svg/>"), 6);
    auto table = builder.build();
    EXPECT_EQ(resolveAsset(table, "/dashboard").status, AssetStatus::NotFound);
    EXPECT_EQ(resolveAsset(table, "/logo.svg").status, AssetStatus::Found);
}

}
