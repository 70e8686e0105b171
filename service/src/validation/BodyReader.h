#pragma once

#include "db/Connection.h"
#include "http/ApiError.h"
#include "http/Http.h"
#include "validation/FieldSpec.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace treplinor::validation {

// Reads a JSON object body field by field, gathering every field's errors so that one answer names them all.
class BodyReader {
public:
    // An empty body counts as {}; anything but a JSON object is a 400.
    explicit BodyReader(http::Request const& request);

    nlohmann::json const& body() const { return m_body; }
    // The field is present in the body (null included).
    bool sent(std::string const& name) const;

    // The stored form of the field (its default when absent); null with an error recorded when it does not fit.
    db::Value read(FieldSpec const& field);
    std::optional<std::string> text(FieldSpec const& field);
    std::optional<std::int64_t> integer(FieldSpec const& field);
    // Absent or null reads as false.
    bool boolean(FieldSpec const& field);

    // A strict field list: anything else in the body is an error of its own.
    void refuse_unknown(std::span<FieldSpec const> fields);

    http::ValidationErrors& errors() { return m_errors; }
    // Throws 422 with every recorded message, if any.
    void finish() const;

private:
    nlohmann::json m_body;
    http::ValidationErrors m_errors;
};

}
