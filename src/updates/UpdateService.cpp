/*
 * Runs the update flow: check, download, verify, install. check parses the running version, asks
 * the server through the HTTP client and reads the JSON answer, which yields at most one release
 * newer than that version. download fetches that release's package and checks its Minisign
 * signature. Only then does it wrap the bytes in a VerifiedPackage, which install hands to the
 * installer. Failures from HTTP, the manifest reader, the verifier and the installer all become an
 * UpdateError carrying their text.
 */
#include "updates/UpdateService.h"

#include "updates/MinisignVerifier.h"

namespace Treplinor {

std::variant<std::optional<UpdateRelease>, UpdateError> UpdateService::check(
    std::optional<std::chrono::milliseconds> timeout)
{
    // The version is parsed before any request, so a malformed configured version fails without
    // touching the network; the parsed value is what the manifest version is compared against.
    auto current = SemanticVersion::parse(m_settings.current_version);
    if (!current)
        return UpdateError { "the running version \"" + m_settings.current_version + "\" is not a semantic version" };

    HttpRequest request {
        .url = fill_update_endpoint(m_settings.endpoint, m_settings.platform, m_settings.current_version),
        .accept = "application/json",
        .timeout = timeout,
        .max_bytes = m_settings.max_manifest_bytes,
    };
    auto answer = m_http.get(request);
    if (auto* error = std::get_if<HttpError>(&answer))
        return UpdateError { error->text };
    auto const& response = std::get<HttpResponse>(answer);
    // 204 means nothing to offer and must be tested before the 2xx range check, which would
    // otherwise send its empty body to the manifest reader.
    if (response.status == 204)
        return std::optional<UpdateRelease> {};
    if (response.status < 200 || response.status >= 300)
        return UpdateError { "the update server answered the request with HTTP status "
            + std::to_string(response.status) };

    // Views the byte vector as characters without copying; the view is only valid while response
    // lives, which covers the manifest read.
    std::string_view body(reinterpret_cast<char const*>(response.body.data()), response.body.size());
    auto manifest = read_update_manifest(body, m_settings.platform.key(), *current);
    if (auto* error = std::get_if<ManifestError>(&manifest))
        return UpdateError { error->text };
    // An empty optional here means the manifest version was not newer than the running one.
    return std::get<std::optional<UpdateRelease>>(std::move(manifest));
}

std::variant<VerifiedPackage, UpdateError> UpdateService::download(
    UpdateRelease const& release, DownloadProgress const& progress, std::optional<std::chrono::milliseconds> timeout)
{
    // The package limit, not the manifest limit, caps this request, and the caller's start and
    // chunk callbacks go straight to the HTTP client.
    HttpRequest request {
        .url = release.url,
        .accept = "application/octet-stream",
        .timeout = timeout,
        .max_bytes = m_settings.max_package_bytes,
        .on_start = progress.started,
        .on_chunk = progress.chunk,
    };
    auto answer = m_http.get(request);
    if (auto* error = std::get_if<HttpError>(&answer))
        return UpdateError { error->text };
    auto& response = std::get<HttpResponse>(answer);
    if (response.status < 200 || response.status >= 300)
        return UpdateError { "the package download request failed with HTTP status "
            + std::to_string(response.status) };
    // finished fires after a good status but before verification, so a package reported as
    // complete can still be rejected below.
    if (progress.finished)
        progress.finished();
    // Verification must come before the VerifiedPackage is built; its constructor is private to
    // this class, so no other path creates one.
    if (auto error = verify(release, response.body))
        return *error;
    // response is a non-const reference so the body is moved, not copied, into the package.
    return VerifiedPackage(std::move(response.body));
}

std::optional<UpdateError> UpdateService::verify(
    UpdateRelease const& release, std::vector<unsigned char> const& package) const
{
    // The verifier is rebuilt from the configured key on each call, so a malformed key shows up as
    // an error at download time.
    auto verifier = MinisignVerifier::from_public_key(m_settings.public_key);
    if (auto* error = std::get_if<MinisignError>(&verifier))
        return UpdateError { error->text };
    if (auto error = std::get<MinisignVerifier>(verifier).verify(release.signature, package))
        return UpdateError { error->text };
    return std::nullopt;
}

std::optional<UpdateError> UpdateService::install(VerifiedPackage const& package)
{
    if (auto error = m_installer.install(package.bytes()))
        return UpdateError { *error };
    return std::nullopt;
}

std::optional<UpdateError> UpdateService::download_and_install(
    UpdateRelease const& release, DownloadProgress const& progress, std::optional<std::chrono::milliseconds> timeout)
{
    // The timeout covers only the download; install runs without one.
    auto package = download(release, progress, timeout);
    if (auto* error = std::get_if<UpdateError>(&package))
        return *error;
    return install(std::get<VerifiedPackage>(package));
}

}
