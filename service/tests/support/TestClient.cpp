#include "support/TestClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace treplinor::testing {

namespace {

std::string lower(std::string text)
{
    // Each char is cast to unsigned char first, because std::tolower is undefined for negative
    // values other than EOF.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}

std::string Reply::header(std::string const& name) const
{
    // When a header name repeats, multimap::find returns one of its values.
    auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

bool Reply::has_header(std::string const& name) const { return headers.contains(lower(name)); }

struct TestClient::Impl {
    explicit Impl(int port)
        : client("127.0.0.1", port)
    { }
    httplib::Client client;
};

TestClient::TestClient(int port)
    : m_impl(std::make_unique<Impl>(port))
{ }
TestClient::~TestClient() = default;

Reply TestClient::raw(
    std::string const& method, std::string const& path, std::string const& body, Headers const& headers)
{
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.body = body;
    for (auto const& [name, value] : headers)
        request.headers.emplace(name, value);
    // A Content-Type the caller gives is kept. Any other non-empty body is labelled JSON, and an
    // empty body gets no Content-Type.
    if (!body.empty() && !request.has_header("Content-Type"))
        request.headers.emplace("Content-Type", "application/json");
    auto result = m_impl->client.send(request);
    // A missing answer throws instead of producing a Reply with status 0.
    if (!result)
        throw std::runtime_error("no answer for " + method + " " + path);
    Reply reply;
    reply.status = result->status;
    reply.body = result->body;
    // Parsing does not throw. A body that is not JSON, including an empty one, becomes null.
    reply.json = Json::parse(result->body, nullptr, false);
    if (reply.json.is_discarded())
        reply.json = nullptr;
    for (auto const& [name, value] : result->headers)
        reply.headers.emplace(lower(name), value);
    return reply;
}

Reply TestClient::get(std::string const& path, Headers const& headers) { return raw("GET", path, "", headers); }
Reply TestClient::post(std::string const& path, Json const& body, Headers const& headers)
{
    // Only POST maps a null Json to an empty body. PUT and PATCH always send the dump, so a null
    // body goes as the text null.
    return raw("POST", path, body.is_null() ? "" : body.dump(), headers);
}
Reply TestClient::put(std::string const& path, Json const& body, Headers const& headers)
{
    return raw("PUT", path, body.dump(), headers);
}
Reply TestClient::patch(std::string const& path, Json const& body, Headers const& headers)
{
    return raw("PATCH", path, body.dump(), headers);
}
Reply TestClient::del(std::string const& path, Headers const& headers) { return raw("DELETE", path, "", headers); }
Reply TestClient::options(std::string const& path, Headers const& headers) { return raw("OPTIONS", path, "", headers); }

}
