/*
 * Implements the request accessors, the response writers, validation error collection and the
 * ApiError factories with their statuses and messages. Handlers read requests through these
 * lookups and report failures by throwing an ApiError, whose body() joins its extra fields, its
 * message and any field errors.
 */
#include "http/ApiError.h"

#include <charconv>

namespace treplinor::http {

// The match is exact, so callers must pass the name already in lower case.
std::optional<std::string> Request::header(std::string const& lower_case_name) const
{
    if (auto it = headers.find(lower_case_name); it != headers.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::string> Request::query_value(std::string const& name) const
{
    if (auto it = query.find(name); it != query.end())
        return it->second;
    return std::nullopt;
}

std::string const& Request::path_param(std::string const& name) const
{
    // A missing parameter returns this shared empty string, so the returned reference never
    // dangles.
    static std::string const empty;
    auto it = path_params.find(name);
    return it == path_params.end() ? empty : it->second;
}

std::optional<std::int64_t> Request::path_id(std::string const& name) const { return parse_id(path_param(name)); }

std::optional<std::int64_t> parse_id(std::string_view text)
{
    std::int64_t value = 0;
    auto const* end = text.data() + text.size();
    // from_chars accepts no leading plus or whitespace; empty text, trailing characters, overflow,
    // zero and negatives all give nullopt, e.g. "12a", "0" and "-3".
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value <= 0)
        return std::nullopt;
    return value;
}

void Response::json(int status_code, Json const& value)
{
    status = status_code;
    content_type = "application/json; charset=utf-8";
    // The replace handler swaps invalid UTF-8 for the replacement character instead of throwing
    // while dumping.
    body = value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Response::json_text(int status_code, std::string text)
{
    status = status_code;
    content_type = "application/json; charset=utf-8";
    body = std::move(text);
}

void Response::no_content()
{
    // The content type is left as it was; only status and body change.
    status = 204;
    body.clear();
}

void Response::set_header(std::string name, std::string value)
{
    // Headers are appended, so setting one name twice sends it twice.
    headers.emplace_back(std::move(name), std::move(value));
}

void ValidationErrors::add(std::string const& field, std::string message)
{
    m_errors[field].push_back(std::move(message));
}

ApiError::ApiError(int status, std::string const& message, Json errors)
    : std::runtime_error(message)
    , m_status(status)
    , m_errors(std::move(errors))
{ }

ApiError& ApiError::with_header(std::string name, std::string value)
{
    m_headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

ApiError& ApiError::with_field(std::string const& name, Json value)
{
    m_fields[name] = std::move(value);
    return *this;
}

Json ApiError::body() const
{
    // Extra fields come first, so a field named "message" is overwritten by the error's message;
    // "errors" is added only when set.
    Json body = m_fields;
    body["message"] = what();
    if (!m_errors.is_null())
        body["errors"] = m_errors;
    return body;
}

ApiError ApiError::bad_request(std::string const& message) { return { 400, message }; }
ApiError ApiError::unauthenticated() { return { 401, "Nu ești autentificat sau sesiunea a expirat." }; }
ApiError ApiError::forbidden(std::string const& message) { return { 403, message }; }
ApiError ApiError::action_forbidden()
{
    return forbidden("Nu ai dreptul pentru această acțiune (rolul tău nu o permite).");
}
ApiError ApiError::not_found() { return { 404, "Resursa căutată nu există." }; }
ApiError ApiError::method_not_allowed() { return { 405, "Metoda nu este permisă pentru această adresă." }; }
ApiError ApiError::conflict(std::string const& message) { return { 409, message }; }
ApiError ApiError::payload_too_large() { return { 413, "Cererea este prea mare." }; }
ApiError ApiError::unsupported_media_type()
{
    return { 415, "Cererea trebuie trimisă ca JSON (Content-Type: application/json)." };
}
ApiError ApiError::locked(std::string const& message) { return { 423, message }; }

ApiError ApiError::validation(ValidationErrors const& errors)
{
    return { 422, "Datele trimise nu sunt valide. Verifică câmpurile marcate.", errors.to_json() };
}

ApiError ApiError::validation(std::string const& field, std::string const& message)
{
    ValidationErrors errors;
    errors.add(field, message);
    // The one message serves both as the top-level message and as the field's entry.
    ApiError error(422, message, errors.to_json());
    return error;
}

ApiError ApiError::too_many_attempts(int retry_after_seconds)
{
    ApiError error(429, "Prea multe încercări. Așteaptă un minut și încearcă din nou.");
    // Retry-After carries the seconds the client is told to wait.
    error.with_header("Retry-After", std::to_string(retry_after_seconds));
    return error;
}

}
