#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace treplinor::validation {

enum class FieldType {
    Text,
    Integer,
    Decimal, // a scaled decimal with `decimals` places, stored as whole units: quantities keep 3, tariffs and
             // percentages 4
    Money, // lei with two decimals, stored as whole bani
    Boolean,
    Date,
    Choice,
    Reference,
    IdList,
};

// A bound written as it reads: 0, -5, "9999.99". Kept as text so that no bound passes through floating point.
struct Limit {
    Limit(int value)
        : text(std::to_string(value))
    { }
    Limit(char const* value)
        : text(value)
    { }
    std::string text;
};

// One field of a request body: what it accepts and how it is stored.
struct FieldSpec {
    std::string name {};
    FieldType type = FieldType::Text;
    bool required = false;
    std::optional<Limit> min {};
    std::optional<Limit> max {};
    std::size_t max_length = 255;
    int decimals = 3; // Decimal only
    std::vector<std::string> choices {}; // Choice
    std::string references {}; // Reference, IdList: a table of the same association
    bool unique = false; // unique within the association …
    std::vector<std::string> unique_with {}; // … among the rows that share these fields
    nlohmann::json default_value = nullptr; // used on create when the field is absent
    bool read_only = false; // shown, but only the service's own handlers change it
    std::string duplicate_message {}; // replaces the generic duplicate message; "{value}" is the sent value
    bool trim = true; // Text: surrounding blanks dropped (never for a password)
    bool multi_line = false; // Text: tab and line breaks allowed inside
    std::string required_message {}; // replaces "Câmpul este obligatoriu."
    std::string invalid_message {}; // replaces every other message about the value
};

// The decimals a Money or Decimal field keeps; 0 for the others.
int decimals_of(FieldSpec const& field);

}
