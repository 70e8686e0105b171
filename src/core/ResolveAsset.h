#pragma once

#include "core/AssetTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

enum class AssetStatus {
    Found,
    NotFound,
    // The entry would not decompress: a build defect, answered as a server error.
    Damaged,
};

struct ResolvedAsset {
    AssetStatus status { AssetStatus::NotFound };
    std::string key;
    std::string content_type;
    std::vector<unsigned char> bytes;
};

// `resolveAsset`: the answer of the app origin for a request path (the URL's
// path without query and fragment). Client-side routes get the entry document.
ResolvedAsset resolveAsset(AssetTable const& table, std::string_view request_path);

}
