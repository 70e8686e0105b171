#pragma once

#include "http/Http.h"

#include <string>
#include <vector>

namespace treplinor::http {

class CorsPolicy {
public:
    explicit CorsPolicy(std::vector<std::string> allowed_origins);

    bool is_preflight(Request const& request) const;
    // Adds the CORS headers when the request's origin is one of ours; other origins get none.
    void apply(Request const& request, Response& response) const;
    void answer_preflight(Request const& request, Response& response) const;

private:
    bool allows(Request const& request) const;
    std::vector<std::string> m_allowed;
};

}
