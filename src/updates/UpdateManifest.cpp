/*
 * Reads the update server's JSON answer and decides whether it offers a release newer than the
 * running version. The version is read and compared first. Only a newer version leads to the
 * package url and signature, which come from the entry for this platform under "platforms" when
 * that object exists and from the top level otherwise. The result is either no update, a release,
 * or a ManifestError explaining what is malformed.
 */
#include "updates/UpdateManifest.h"

namespace Treplinor {

namespace {

using nlohmann::json;

std::optional<std::string> optional_text(json const& object, char const* key)
{
    auto found = object.find(key);
    // A key whose value is not a string counts as missing.
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

ManifestError invalid(std::string const& detail) { return { "the update server's answer is not valid: " + detail }; }

}

std::variant<std::optional<UpdateRelease>, ManifestError> read_update_manifest(
    std::string_view body, std::string_view platform_key, SemanticVersion const& current)
{
    // With exceptions off, nlohmann::json returns a discarded value instead of throwing on bad
    // JSON.
    auto manifest = json::parse(body, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object())
        return invalid("it is not a JSON object");

    auto version_text = optional_text(manifest, "version");
    if (!version_text)
        return invalid("`version` is missing");
    auto version = SemanticVersion::parse(*version_text);
    if (!version)
        return invalid("`version` \"" + *version_text + "\" is not a semantic version");
    // An older or equal version ends here as "no update", before the platform entries are looked
    // at, so a manifest lacking this platform is not an error then.
    if (*version <= current)
        return std::optional<UpdateRelease> {};

    json const* source = &manifest;
    // Without "platforms" the manifest itself carries url and signature for every platform.
    if (auto platforms = manifest.find("platforms"); platforms != manifest.end()) {
        if (!platforms->is_object())
            return invalid("`platforms` is not an object");
        auto entry = platforms->find(std::string(platform_key));
        if (entry == platforms->end() || !entry->is_object())
            return invalid("`platforms` has no entry for " + std::string(platform_key));
        source = &*entry;
    }
    auto url = optional_text(*source, "url");
    auto signature = optional_text(*source, "signature");
    if (!url || url->empty())
        return invalid("the package `url` is missing");
    if (!signature || signature->empty())
        return invalid("the package `signature` is missing");

    // Notes and date are always read from the top level, even when the package comes from a
    // platform entry.
    auto notes = optional_text(manifest, "notes");
    auto pub_date = optional_text(manifest, "pub_date");
    // The version is stored normalised, without a leading "v" or build part, and raw keeps the
    // whole manifest.
    return std::optional<UpdateRelease> { UpdateRelease {
        .version = version->to_string(),
        .notes = std::move(notes),
        .pub_date = std::move(pub_date),
        .url = std::move(*url),
        .signature = std::move(*signature),
        .raw = std::move(manifest),
    } };
}

}
