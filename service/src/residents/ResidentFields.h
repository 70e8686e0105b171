#pragma once

#include "db/Connection.h"
#include "validation/BodyReader.h"

#include <map>
#include <optional>
#include <string>

namespace treplinor::residents {

// Column → stored value of the resident fields a body carries.
using ResidentValues = std::map<std::string, db::Value>;

// The resident fields of the body, validated one by one. On create every field is read (absent ones take their
// defaults); on edit only the fields sent, so that a field left out keeps its stored value.
ResidentValues read_resident_fields(validation::BodyReader& body, bool creating);

// The checks that look at several fields at once, over the values the row will hold after the change.
void check_resident(ResidentValues const& after, validation::BodyReader& body);

// Blank optional texts are stored as NULL.
std::optional<std::string> text_value(ResidentValues const& values, std::string const& column);

bool looks_like_email(std::string const& text);

}
