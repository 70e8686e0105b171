#pragma once

#include "updates/HttpClient.h"

#include <chrono>
#include <string>

namespace Treplinor {

struct HttpLimits {
    std::chrono::milliseconds connect_timeout { std::chrono::seconds(30) };
    // A transfer that receives nothing for this long is abandoned.
    std::chrono::seconds stall_timeout { 60 };
};

// HTTPS with libcurl, under the update address policy: every address, and
// every redirect, must pass it.
class CurlHttpClient final : public HttpClient {
public:
    // Call once on the main thread before any worker uses a client.
    static void initialize_library();

    explicit CurlHttpClient(std::string user_agent, HttpLimits limits = {})
        : m_user_agent(std::move(user_agent))
        , m_limits(limits)
    { }

    std::variant<HttpResponse, HttpError> get(HttpRequest const& request) override;

private:
    std::string m_user_agent;
    HttpLimits m_limits;
};

}
