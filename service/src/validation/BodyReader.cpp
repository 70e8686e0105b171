/*
 * Turns a request body into a JSON object, then reads fields from it one at a time, collecting
 * errors instead of stopping at the first. The constructor throws at once for a non-JSON
 * Content-Type, a non-blank body with no Content-Type, a leading byte-order mark, a repeated key,
 * malformed JSON or a non-object. Each field read after that goes through coerce_field into
 * m_errors, and finish() must come last so every recorded message is thrown together as one 422.
 */
#include "validation/BodyReader.h"

#include "validation/FieldValidation.h"
#include "validation/StrictJson.h"

#include <algorithm>

namespace treplinor::validation {

BodyReader::BodyReader(http::Request const& request)
{
    auto const content_type = request.header("content-type");
    // Blank means only spaces, tabs, CR and LF; a blank body with no Content-Type is let through,
    // but with a non-JSON Content-Type it is still refused.
    bool const blank = request.body.find_first_not_of(" \t\r\n") == std::string::npos;
    // Only a JSON body may reach a handler: a form or text/plain post is what another page can send unasked.
    if ((content_type && !is_json_content_type(*content_type)) || (!content_type && !blank))
        throw http::ApiError::unsupported_media_type();
    if (blank) {
        m_body = nlohmann::json::object();
        return;
    }
    // On success parse_strict_json returns nullopt, and value_or maps that to NotJsonType, so
    // success falls through to the object check below.
    switch (parse_strict_json(request.body, m_body).value_or(BodyProblem::NotJsonType)) {
    case BodyProblem::ByteOrderMark:
        throw http::ApiError::bad_request("Corpul cererii nu poate începe cu un marcaj de ordine a octeților (BOM).");
    case BodyProblem::DuplicateKey:
        throw http::ApiError::bad_request("Corpul cererii conține același câmp de mai multe ori.");
    case BodyProblem::Malformed:
        throw http::ApiError::bad_request("Corpul cererii nu este JSON valid.");
    case BodyProblem::NotJsonType:
        break;
    }
    if (!m_body.is_object())
        throw http::ApiError::bad_request("Corpul cererii trebuie să fie un obiect JSON.");
}

bool BodyReader::sent(std::string const& name) const { return m_body.contains(name); }

db::Value BodyReader::read(FieldSpec const& field)
{
    auto it = m_body.find(field.name);
    // An absent field coerces its default_value; a field sent as null stays null here, and
    // coerce_field then decides whether the default replaces it.
    return coerce_field(field, it != m_body.end() ? *it : field.default_value, m_errors);
}

std::optional<std::string> BodyReader::text(FieldSpec const& field)
{
    auto value = read(field);
    // An empty string, a null or a refused value all come back as nullopt.
    if (auto* text = std::get_if<std::string>(&value); text && !text->empty())
        return std::move(*text);
    return std::nullopt;
}

std::optional<std::int64_t> BodyReader::integer(FieldSpec const& field)
{
    auto const value = read(field);
    if (auto const* number = std::get_if<std::int64_t>(&value))
        return *number;
    return std::nullopt;
}

bool BodyReader::boolean(FieldSpec const& field) { return integer(field).value_or(0) != 0; }

void BodyReader::refuse_unknown(std::span<FieldSpec const> fields)
{
    // Each body key missing from the list is recorded under its own name, so two unknown keys give
    // two errors.
    for (auto const& [name, value] : m_body.items()) {
        if (std::ranges::find(fields, name, &FieldSpec::name) == fields.end())
            m_errors.add(name, "Câmpul nu este cunoscut.");
    }
}

void BodyReader::finish() const
{
    if (!m_errors.empty())
        throw http::ApiError::validation(m_errors);
}

}
