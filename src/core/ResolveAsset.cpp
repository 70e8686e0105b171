/*
 * Maps a request path on the app origin to an embedded asset. The path is trimmed and
 * percent-decoded, and four keys are tried in order. The first hit is Brotli-decompressed and
 * given a content type from its key and bytes.
 */
#include "core/ResolveAsset.h"

#include "core/Brotli.h"
#include "core/ContentType.h"
#include "core/PercentDecode.h"

#include <array>

namespace Treplinor {

namespace {

AssetEntry const* find_first_candidate(AssetTable const& table, std::string const& path, std::string& key)
{
    // The order matters: the exact file, then "<path>.html", then "<path>/index.html", and last
    // the entry document. So "settings/profile" with no file of its own gets "/index.html", and
    // NotFound comes only when even that key is absent.
    std::array candidates { "/" + path, "/" + path + ".html", "/" + path + "/index.html", std::string("/index.html") };
    for (auto& candidate : candidates) {
        if (auto const* entry = table.find(candidate)) {
            key = std::move(candidate);
            return entry;
        }
    }
    return nullptr;
}

}

ResolvedAsset resolveAsset(AssetTable const& table, std::string_view request_path)
{
    // One trailing slash is dropped, so "docs/" tries "/docs/index.html" and never "/docs/.html".
    if (request_path.ends_with('/'))
        request_path.remove_suffix(1);
    auto path = percent_decode(request_path);
    if (path.empty())
        path = "index.html";
    else if (path.front() == '/')
        path.erase(0, 1);

    ResolvedAsset resolved;
    auto const* entry = find_first_candidate(table, path, resolved.key);
    if (!entry) {
        resolved.status = AssetStatus::NotFound;
        return resolved;
    }
    auto bytes = brotli_decompress(table.compressed_bytes(*entry), entry->original_size);
    if (!bytes) {
        resolved.status = AssetStatus::Damaged;
        return resolved;
    }
    resolved.status = AssetStatus::Found;
    resolved.content_type = content_type_for(resolved.key, *bytes);
    resolved.bytes = std::move(*bytes);
    return resolved;
}

}
