/*
 * Turns request values into database values by field type, and stored values back into JSON.
 * coerce_field checks one JSON value against its FieldSpec. On refusal it adds at most one
 * message, under the field's name, to the shared ValidationErrors and returns null. field_json
 * renders a stored value for responses. Numbers may arrive as JSON numbers or as text with a comma
 * or a point, and bound messages print limits back with a comma.
 */
#include "collections/FieldValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace treplinor::collections {

using nlohmann::json;

namespace {

std::string format_number(double value)
{
    // Whole values print without decimals (5 → "5"). Others go through std::to_string's six fixed
    // decimals, lose trailing zeros and take a comma: 0.25 → "0.250000" → "0.25" → "0,25".
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    auto text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    for (auto& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::optional<double> number_from(json const& value)
{
    if (value.is_number())
        return value.get<double>();
    if (!value.is_string())
        return std::nullopt;
    // Commas become points first, so "12,5" parses as 12.5.
    auto text = value.get<std::string>();
    for (auto& c : text)
        if (c == ',')
            c = '.';
    // Only sign, digit, point and exponent characters pass, so spaces, "inf" and "nan" are refused
    // before strtod sees them.
    if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    double const parsed = std::strtod(text.c_str(), &end);
    // The whole text must be consumed and the result finite: "1.2.3" stops early and "1e999"
    // overflows, and both give nullopt.
    if (end != text.c_str() + text.size() || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

bool within_bounds(FieldSpec const& field, double number, http::ValidationErrors& errors)
{
    // Min is tested before max and only the first failure is reported; a value equal to a bound
    // passes.
    if (field.min && number < *field.min) {
        errors.add(field.name, "Valoarea trebuie să fie cel puțin " + format_number(*field.min) + ".");
        return false;
    }
    if (field.max && number > *field.max) {
        errors.add(field.name, "Valoarea trebuie să fie cel mult " + format_number(*field.max) + ".");
        return false;
    }
    return true;
}

std::size_t utf8_length(std::string const& text)
{
    std::size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), that is code points: "ă"
    // is two bytes but counts once.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

bool is_calendar_date(std::string const& text)
{
    static std::regex const PATTERN(R"(^(\d{4})-(\d{2})-(\d{2})$)");
    std::smatch match;
    if (!std::regex_match(text, match, PATTERN))
        return false;
    int const year = std::stoi(match[1]);
    int const month = std::stoi(match[2]);
    int const day = std::stoi(match[3]);
    // February allows 29 here; the leap test below then refuses 2023-02-29 and 1900-02-29 while
    // 2000-02-29 passes.
    static constexpr int DAYS[] { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12 || day < 1 || day > DAYS[month - 1])
        return false;
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

}

db::Value coerce_field(FieldSpec const& field, json const& value, http::ValidationErrors& errors)
{
    // Null, and whitespace-only text for any type but Text, count as cleared. The default goes
    // through the same checks as a request value. A required field reports missing even when it
    // declares a default.
    if (value.is_null() || (value.is_string() && value.get<std::string>().find_first_not_of(" \t\r\n") == std::string::npos
                               && field.type != FieldType::Text)) {
        // A cleared figure whose column cannot be empty stands for its default (a blank surface is 0 m²).
        if (!field.required && !field.default_value.is_null())
            return coerce_field(field, field.default_value, errors);
        if (field.required)
            errors.add(field.name, "Câmpul este obligatoriu.");
        return nullptr;
    }
    switch (field.type) {
    case FieldType::Text: {
        if (!value.is_string() && !value.is_number_integer()) {
            errors.add(field.name, "Valoarea trebuie să fie un text.");
            return nullptr;
        }
        auto text = value.is_string() ? value.get<std::string>() : std::to_string(value.get<long long>());
        auto const first = text.find_first_not_of(" \t\r\n");
        // Trims both ends. An integer is kept as its decimal text (42 → "42"); other numbers are
        // refused.
        text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
        if (text.empty()) {
            if (field.required)
                errors.add(field.name, "Câmpul este obligatoriu.");
            // An optional Text left blank is stored as an empty string, not null, unlike the other
            // types.
            return field.required ? db::Value(nullptr) : db::Value(std::string());
        }
        if (utf8_length(text) > field.max_length) {
            errors.add(field.name, "Textul poate avea cel mult " + std::to_string(field.max_length) + " de caractere.");
            return nullptr;
        }
        return text;
    }
    case FieldType::Integer:
    case FieldType::Reference: {
        auto number = number_from(value);
        // Text like "12" is accepted. The value must be whole and no larger than 9e15 in size,
        // within what a double holds exactly, so 2.5 and 1e16 are refused; bounds apply to
        // references too.
        if (!number || std::floor(*number) != *number || std::fabs(*number) > 9e15) {
            errors.add(field.name, field.type == FieldType::Reference ? "Valoarea aleasă nu există." : "Valoarea trebuie să fie un număr întreg.");
            return nullptr;
        }
        if (!within_bounds(field, *number, errors))
            return nullptr;
        return static_cast<std::int64_t>(*number);
    }
    case FieldType::Decimal: {
        auto number = number_from(value);
        if (!number) {
            errors.add(field.name, "Valoarea trebuie să fie un număr.");
            return nullptr;
        }
        if (!within_bounds(field, *number, errors))
            return nullptr;
        // Bounds are tested before rounding: with 4 decimals, 1.23456 → round(12345.6) / 10000 =
        // 1.2346.
        double const scale = std::pow(10.0, field.decimals);
        return std::round(*number * scale) / scale;
    }
    case FieldType::Boolean: {
        // Stored as 0 or 1. Only JSON booleans, the integers 0 and 1, and the exact strings
        // "true", "false", "1" and "0" pass.
        if (value.is_boolean())
            return std::int64_t { value.get<bool>() };
        if (value.is_number_integer() && (value.get<long long>() == 0 || value.get<long long>() == 1))
            return static_cast<std::int64_t>(value.get<long long>());
        if (value.is_string() && (value == "true" || value == "1"))
            return std::int64_t { 1 };
        if (value.is_string() && (value == "false" || value == "0"))
            return std::int64_t { 0 };
        errors.add(field.name, "Valoarea trebuie să fie da sau nu.");
        return nullptr;
    }
    case FieldType::Date: {
        if (!value.is_string() || !is_calendar_date(value.get<std::string>())) {
            errors.add(field.name, "Data trebuie să fie în formatul AAAA-LL-ZZ.");
            return nullptr;
        }
        return value.get<std::string>();
    }
    case FieldType::Choice: {
        if (!value.is_string() || std::ranges::find(field.choices, value.get<std::string>()) == field.choices.end()) {
            errors.add(field.name, "Valoarea aleasă nu este permisă.");
            return nullptr;
        }
        return value.get<std::string>();
    }
    case FieldType::IdList: {
        // Stored as the JSON text of an array of positive integers, sorted and without repeats.
        std::vector<std::int64_t> ids;
        // An invalid value is iterated as an empty array, so the loop is skipped and the error
        // below is reported.
        bool valid = value.is_array() && value.size() <= 10000;
        for (auto const& item : valid ? value : json::array()) {
            if (!item.is_number_integer() || item.get<long long>() < 1) {
                valid = false;
                break;
            }
            ids.push_back(item.get<std::int64_t>());
        }
        if (!valid) {
            errors.add(field.name, "Valoarea trebuie să fie o listă de identificatori.");
            return nullptr;
        }
        // Sorting then dropping neighbours removes repeats: [5, 3, 5] is stored as "[3,5]".
        std::ranges::sort(ids);
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return json(ids).dump();
    }
    }
    // Any type without a case above ends here as null with no message recorded.
    return nullptr;
}

json field_json(FieldSpec const& field, db::Value const& value)
{
    if (std::holds_alternative<std::nullptr_t>(value))
        return nullptr;
    switch (field.type) {
    case FieldType::Boolean:
        // Only a nonzero integer reads as true; any other stored form gives false.
        return std::holds_alternative<std::int64_t>(value) && std::get<std::int64_t>(value) != 0;
    case FieldType::IdList:
        if (auto const* text = std::get_if<std::string>(&value))
            return json::parse(*text, nullptr, false);
        break;
    case FieldType::Decimal:
        // A whole decimal held as an integer is returned as a double, so the field keeps one JSON
        // number type.
        if (auto const* i = std::get_if<std::int64_t>(&value))
            return static_cast<double>(*i);
        break;
    default:
        break;
    }
    return std::visit([](auto const& v) -> json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::nullptr_t>)
            return nullptr;
        else
            return v;
    },
        value);
}

}
