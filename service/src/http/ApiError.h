#pragma once

#include "http/Http.h"

#include <stdexcept>
#include <string>

namespace treplinor::http {

// Field name → messages, in the order the fields were checked.
class ValidationErrors {
public:
    void add(std::string const& field, std::string message);
    bool empty() const { return m_errors.empty(); }
    bool has(std::string const& field) const { return m_errors.contains(field); }
    Json to_json() const { return m_errors; }

private:
    Json m_errors = Json::object();
};

// Thrown anywhere below a handler; the dispatcher turns it into {"message", "errors"} with its status.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string const& message, Json errors = nullptr);

    int status() const { return m_status; }
    Json const& errors() const { return m_errors; }
    std::vector<std::pair<std::string, std::string>> const& headers() const { return m_headers; }
    ApiError& with_header(std::string name, std::string value);
    // A field of the body beside "message" and "errors", such as a "code" the screen acts on.
    ApiError& with_field(std::string const& name, Json value);
    Json body() const;

    static ApiError bad_request(std::string const& message);
    static ApiError unauthenticated();
    static ApiError forbidden(std::string const& message);
    static ApiError action_forbidden();
    static ApiError not_found();
    static ApiError method_not_allowed();
    static ApiError conflict(std::string const& message);
    static ApiError payload_too_large();
    static ApiError unsupported_media_type();
    static ApiError validation(ValidationErrors const& errors);
    static ApiError validation(std::string const& field, std::string const& message);
    static ApiError locked(std::string const& message);
    static ApiError too_many_attempts(int retry_after_seconds);

private:
    int m_status;
    Json m_errors;
    Json m_fields = Json::object();
    std::vector<std::pair<std::string, std::string>> m_headers;
};

}
