#pragma once

#include "auth/LoginThrottle.h"
#include "auth/PasswordHasher.h"
#include "http/HttpServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace treplinor::app {

struct ServiceConfig {
    std::string database_path = "treplinor.db";
    int port = 8787;
    bool seed_demo = false;
    std::optional<std::string> ui_directory;
    std::optional<std::string> demo_settings_path;
    bool print_outbox = false;
    bool print_routes = false;

    // Mail is never sent; with the demo it is also echoed to standard output for the developer.
    bool echo_mail = false;
    // Where links in mails point; empty means the service's own address when it serves the UI, else the app.
    std::string public_ui_url;

    std::vector<std::string> cors_origins { "app://treplinor", "http://localhost:1420", "http://127.0.0.1:1420" };
    auth::PasswordCost password_cost = auth::PasswordCost::interactive();
    // Workers, body size, the time a client gets for each step and the connection cap; the timeouts and the cap
    // can be set through TREPLINOR_HEADER_TIMEOUT_MS and its siblings.
    http::HttpServerOptions server;
    // The address of a reverse proxy in front of the service; only its X-Forwarded-For names the client.
    std::string trusted_proxy;

    std::int64_t session_lifetime_seconds = std::int64_t { 30 } * 24 * 3600;
    std::int64_t two_factor_lifetime_seconds = std::int64_t { 10 } * 60;
    int two_factor_max_attempts = 5;
    std::int64_t reset_token_lifetime_seconds = std::int64_t { 60 } * 60;
    auth::ThrottleLimit login_limit_per_account_and_address { 5, 60 };
    auth::ThrottleLimit login_limit_per_address { 20, 60 };
    auth::ThrottleLimit reset_request_limit_per_address { 5, std::int64_t { 15 } * 60 };
    // Per account, across its challenges: a fresh challenge must not reset the budget of guesses.
    auth::ThrottleLimit two_factor_challenges_per_account { 5, std::int64_t { 15 } * 60 };
    auth::ThrottleLimit two_factor_wrong_codes_per_account { 10, std::int64_t { 15 } * 60 };
};

struct HelpRequested { };
struct UsageError {
    std::string message;
};

using ParsedArguments = std::variant<ServiceConfig, HelpRequested, UsageError>;

ParsedArguments parse_arguments(int argc, char const* const* argv);
std::string usage_text();

}
