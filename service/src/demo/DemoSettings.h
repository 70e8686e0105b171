#pragma once

#include <optional>
#include <string>

namespace treplinor::demo {

// The demo accounts' domain and password: read from the committed settings file, overridable by
// TREPLINOR_DEMO_DOMAIN and TREPLINOR_DEMO_PASSWORD.
struct DemoSettings {
    std::string domain;
    std::string password;
};

// Throws std::runtime_error with a readable message when the file is missing or incomplete.
DemoSettings load_demo_settings(std::string const& path);

// The settings file shipped beside the executable.
std::string default_demo_settings_path();

}
