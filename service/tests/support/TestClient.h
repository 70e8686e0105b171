#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace treplinor::testing {

using Json = nlohmann::json;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct Reply {
    int status = 0;
    std::string body;
    Json json; // null when the body is not JSON
    std::multimap<std::string, std::string> headers;

    std::string header(std::string const& name) const; // "" when absent
    bool has_header(std::string const& name) const;
};

// A plain HTTP client on 127.0.0.1, so tests see exactly what a browser or the UI would.
class TestClient {
public:
    explicit TestClient(int port);
    ~TestClient();

    Reply get(std::string const& path, Headers const& headers = {});
    Reply post(std::string const& path, Json const& body, Headers const& headers = {});
    Reply put(std::string const& path, Json const& body, Headers const& headers = {});
    Reply patch(std::string const& path, Json const& body, Headers const& headers = {});
    Reply del(std::string const& path, Headers const& headers = {});
    Reply options(std::string const& path, Headers const& headers = {});
    Reply raw(std::string const& method, std::string const& path, std::string const& body, Headers const& headers = {});

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}
