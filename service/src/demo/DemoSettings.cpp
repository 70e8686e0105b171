/*
 * Loads the demo accounts' domain and password from an optional JSON file. The two environment
 * variables then override either field, and the result is refused if it is incomplete.
 * default_demo_settings_path looks for the file beside the running executable, found through
 * /proc/self/exe.
 */
#include "demo/DemoSettings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace treplinor::demo {

DemoSettings load_demo_settings(std::string const& path)
{
    DemoSettings settings;
    std::ifstream in(path);
    // A missing or unreadable file is not an error by itself; only a present file that is not a
    // JSON object throws. Keys missing from the file read as empty.
    if (in) {
        auto const json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            throw std::runtime_error("Setările demo din " + path + " nu sunt JSON valid.");
        settings.domain = json.value("demo_domain", "");
        settings.password = json.value("demo_password", "");
    }
    // An empty environment value is ignored, so setting a variable to '' keeps the file's value.
    if (char const* domain = std::getenv("TREPLINOR_DEMO_DOMAIN"); domain && *domain)
        settings.domain = domain;
    if (char const* password = std::getenv("TREPLINOR_DEMO_PASSWORD"); password && *password)
        settings.password = password;
    // The check runs after the overrides, so the file and environment together must give a domain
    // and a password of at least 8 bytes.
    if (settings.domain.empty() || settings.password.size() < 8)
        throw std::runtime_error("Lipsesc setările demo (domeniul și o parolă de cel puțin 8 caractere) în " + path
            + " sau în TREPLINOR_DEMO_DOMAIN / TREPLINOR_DEMO_PASSWORD.");
    return settings;
}

std::string default_demo_settings_path()
{
    std::error_code error;
    auto const executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // When /proc/self/exe cannot be read, the bare name resolves against the working directory.
    if (error)
        return "demo-settings.json";
    return (executable.parent_path() / "demo-settings.json").string();
}

}
