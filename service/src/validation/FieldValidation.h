#pragma once

#include "db/Connection.h"
#include "http/ApiError.h"
#include "validation/FieldSpec.h"

namespace treplinor::validation {

// The stored form of a value sent for a field; adds a Romanian message to the field's errors when it does not fit.
db::Value coerce_field(FieldSpec const& field, nlohmann::json const& value, http::ValidationErrors& errors);

// The JSON form of a stored value.
nlohmann::json field_json(FieldSpec const& field, db::Value const& value);

}
