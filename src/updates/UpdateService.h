#pragma once

#include "updates/HttpClient.h"
#include "updates/PackageInstaller.h"
#include "updates/UpdateEndpoint.h"
#include "updates/UpdateManifest.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Treplinor {

struct UpdateSettings {
    // With "{{target}}", "{{arch}}" and "{{current_version}}" to fill.
    std::string endpoint {};
    // The Minisign public key (see parse_minisign_public_key).
    std::string public_key {};
    std::string current_version {};
    UpdatePlatform platform {};
    std::uint64_t max_manifest_bytes { 1024ull * 1024 };
    std::uint64_t max_package_bytes { 512ull * 1024 * 1024 };
};

struct UpdateError {
    std::string text;
};

struct DownloadProgress {
    std::function<void(std::optional<std::uint64_t> content_length)> started {};
    std::function<void(std::size_t chunk_length)> chunk {};
    std::function<void()> finished {};
};

// A downloaded package that verified against the public key; only the
// service makes one, so only such a package reaches the installer.
class VerifiedPackage {
public:
    std::vector<unsigned char> const& bytes() const { return m_bytes; }

private:
    friend class UpdateService;
    explicit VerifiedPackage(std::vector<unsigned char> bytes)
        : m_bytes(std::move(bytes))
    { }
    std::vector<unsigned char> m_bytes;
};

// Asks the update server, downloads a release's package and lets nothing but
// a package that verifies against the public key reach the installer.
class UpdateService {
public:
    UpdateService(UpdateSettings settings, HttpClient& http, PackageInstaller& installer)
        : m_settings(std::move(settings))
        , m_http(http)
        , m_installer(installer)
    { }

    std::string const& current_version() const { return m_settings.current_version; }

    // None when the server has nothing newer (answer 204, or an older or equal version).
    std::variant<std::optional<UpdateRelease>, UpdateError> check(std::optional<std::chrono::milliseconds> timeout);

    std::variant<VerifiedPackage, UpdateError> download(UpdateRelease const& release, DownloadProgress const& progress,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt);

    std::optional<UpdateError> install(VerifiedPackage const& package);

    std::optional<UpdateError> download_and_install(UpdateRelease const& release, DownloadProgress const& progress,
        std::optional<std::chrono::milliseconds> timeout = std::nullopt);

private:
    std::optional<UpdateError> verify(UpdateRelease const& release, std::vector<unsigned char> const& package) const;

    UpdateSettings m_settings;
    HttpClient& m_http;
    PackageInstaller& m_installer;
};

}
