#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace treplinor::http {

using Json = nlohmann::json;

// The service's own view of a request, so that handlers never depend on the HTTP library.
struct Request {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;
    std::map<std::string, std::string> headers; // names in lower case
    std::map<std::string, std::string> path_params;
    std::string body;
    std::string remote_address;

    std::optional<std::string> header(std::string const& lower_case_name) const;
    std::optional<std::string> query_value(std::string const& name) const;
    std::string const& path_param(std::string const& name) const;
    // The path parameter as a positive whole number; nullopt when it is not one.
    std::optional<std::int64_t> path_id(std::string const& name) const;
};

// A positive whole-number id from a path or header; nullopt when it is not one.
std::optional<std::int64_t> parse_id(std::string_view text);

struct Response {
    int status = 200;
    std::string body;
    std::string content_type = "application/json; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    // Set by routes that only compute their answer (a preview sent as POST): nothing stored changed.
    bool stored_nothing = false;

    void json(int status_code, Json const& value);
    // An answer already written as JSON text.
    void json_text(int status_code, std::string text);
    void no_content();
    void set_header(std::string name, std::string value);
};

using Handler = std::function<void(Request const&, Response&)>;

}
