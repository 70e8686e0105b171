/*
 * Checks one JSON value against a FieldSpec and converts it to the value stored in the database,
 * or records a Romanian message and yields null. coerce_field first handles null and blank input,
 * which may fall back to the field's default. It then branches on the type: text is trimmed and
 * length-checked, numbers become exact scaled integers, and booleans, dates, choices and id lists
 * are each normalised. FieldErrors applies the field's own required or invalid message over the
 * generic one. field_json maps a stored value back to JSON.
 */
#include "validation/FieldValidation.h"

#include "money/Decimal.h"
#include "validation/TextHygiene.h"

#include <algorithm>
#include <regex>

namespace treplinor::validation {

using nlohmann::json;

namespace {

std::string const REQUIRED = "Câmpul este obligatoriu.";

// Decimal points become commas, so a bound of "9999.99" is shown as "9999,99".
std::string romanian_number(std::string text)
{
    std::ranges::replace(text, '.', ',');
    return text;
}

// Counts every byte that is not a UTF-8 continuation byte, so "ță" is four bytes but two
// characters.
std::size_t utf8_length(std::string const& text)
{
    std::size_t count = 0;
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
    // February allows 29 here, and the leap-year test below then rejects it in common years:
    // 2100-02-29 fails because 2100 is divisible by 100 but not by 400, while 2000-02-29 passes.
    static constexpr int DAYS[] { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12 || day < 1 || day > DAYS[month - 1])
        return false;
    bool const leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

// Holds references to the spec and the error list, so it must not outlive the call that builds it.
// Both methods return null so a caller can refuse and return in one statement.
class FieldErrors {
public:
    FieldErrors(FieldSpec const& field, http::ValidationErrors& errors)
        : m_field(field)
        , m_errors(errors)
    { }

    db::Value refuse(std::string const& message) const
    {
        m_errors.add(m_field.name, m_field.invalid_message.empty() ? message : m_field.invalid_message);
        return nullptr;
    }
    db::Value missing() const
    {
        m_errors.add(m_field.name, m_field.required_message.empty() ? REQUIRED : m_field.required_message);
        return nullptr;
    }

private:
    FieldSpec const& m_field;
    http::ValidationErrors& m_errors;
};

// Integers, money and decimals alike: whole units of the field's decimals, exact, within the declared bounds.
db::Value scaled_number(FieldSpec const& field, json const& value, FieldErrors const& fail)
{
    // Integer and Reference get 0 decimals, Money 2, and Decimal its own count; "12.5" as Money
    // becomes 1250.
    int const decimals = decimals_of(field);
    auto const parsed = money::decimal_from_json(value, decimals, money::Rounding::Refuse);
    if (auto const* error = std::get_if<money::DecimalError>(&parsed)) {
        switch (*error) {
        case money::DecimalError::NotANumber:
            break;
        // With no decimals allowed, a fraction falls through to the "whole number" message rather
        // than a "0 decimals" one.
        case money::DecimalError::TooManyDecimals:
            if (decimals == 0)
                break;
            return fail.refuse("Valoarea poate avea cel mult " + std::to_string(decimals)
                + (decimals == 1 ? " zecimală." : " zecimale."));
        case money::DecimalError::OutOfRange:
            return fail.refuse("Valoarea este în afara limitelor permise.");
        }
        // A Reference that is not a number gets the same message as a missing row, so the client
        // sees one wording for any bad id.
        if (field.type == FieldType::Reference)
            return fail.refuse("Valoarea aleasă nu există.");
        return fail.refuse(
            decimals == 0 ? "Valoarea trebuie să fie un număr întreg." : "Valoarea trebuie să fie un număr.");
    }
    auto const units = std::get<std::int64_t>(parsed);
    // Bounds are parsed at the same scale as the value, so a Money max of "9999.99" compares as
    // 999999 units.
    auto const bound = [decimals](Limit const& limit) {
        return std::get<std::int64_t>(money::parse_decimal(limit.text, decimals, money::Rounding::Refuse));
    };
    if (field.min && units < bound(*field.min))
        return fail.refuse("Valoarea trebuie să fie cel puțin " + romanian_number(field.min->text) + ".");
    if (field.max && units > bound(*field.max))
        return fail.refuse("Valoarea trebuie să fie cel mult " + romanian_number(field.max->text) + ".");
    return units;
}

}

// Decides the scale used both when a value is parsed and when field_json prints it back.
int decimals_of(FieldSpec const& field)
{
    switch (field.type) {
    case FieldType::Money:
        return 2;
    case FieldType::Decimal:
        return field.decimals;
    default:
        return 0;
    }
}

db::Value coerce_field(FieldSpec const& field, json const& value, http::ValidationErrors& errors)
{
    FieldErrors const fail(field, errors);
    bool const blank
        = value.is_string() && value.get_ref<std::string const&>().find_first_not_of(" \t\r\n") == std::string::npos;
    // A blank string counts as absent for every type except Text, which keeps its own trimming and
    // emptiness rules below.
    if (value.is_null() || (blank && field.type != FieldType::Text)) {
        // A cleared figure whose column cannot be empty stands for its default (a blank surface is 0 m²).
        if (!field.required && !field.default_value.is_null())
            return coerce_field(field, field.default_value, errors);
        // The recursion on the default can happen only once, because a non-null default is never
        // null or taken for absent again.
        return field.required ? fail.missing() : nullptr;
    }
    switch (field.type) {
    case FieldType::Text: {
        // A number is refused rather than stored as its printed form, which need not be what was typed.
        if (!value.is_string())
            return fail.refuse("Valoarea trebuie să fie un text.");
        auto text = value.get<std::string>();
        if (field.trim) {
            auto const first = text.find_first_not_of(" \t\r\n");
            // A string made only of invisible characters, such as no-break or zero-width spaces,
            // is treated as empty, so it counts as missing when the field is required.
            text = first == std::string::npos || is_visibly_blank(text)
                ? std::string()
                : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
        }
        if (has_control_character(text, field.multi_line))
            return fail.refuse("Textul nu poate conține caractere de control.");
        if (text.empty()) {
            if (field.required)
                return fail.missing();
            return std::string();
        }
        // The limit is in characters, not bytes, so Romanian diacritics do not use up the length
        // twice.
        if (utf8_length(text) > field.max_length)
            return fail.refuse("Textul poate avea cel mult " + std::to_string(field.max_length) + " de caractere.");
        return text;
    }
    case FieldType::Integer:
    case FieldType::Reference:
    case FieldType::Decimal:
    case FieldType::Money:
        return scaled_number(field, value, fail);
    case FieldType::Boolean: {
        // All accepted forms end up stored as 0 or 1; any other number, such as 2, or any other
        // string is refused.
        if (value.is_boolean())
            return std::int64_t { value.get<bool>() };
        if (value.is_number_integer() && (value.get<long long>() == 0 || value.get<long long>() == 1))
            return static_cast<std::int64_t>(value.get<long long>());
        if (value.is_string() && (value == "true" || value == "1"))
            return std::int64_t { 1 };
        if (value.is_string() && (value == "false" || value == "0"))
            return std::int64_t { 0 };
        return fail.refuse("Valoarea trebuie să fie da sau nu.");
    }
    case FieldType::Date: {
        if (!value.is_string() || !is_calendar_date(value.get<std::string>()))
            return fail.refuse("Data trebuie să fie în formatul AAAA-LL-ZZ.");
        return value.get<std::string>();
    }
    case FieldType::Choice: {
        if (!value.is_string() || std::ranges::find(field.choices, value.get<std::string>()) == field.choices.end())
            return fail.refuse("Valoarea aleasă nu este permisă.");
        return value.get<std::string>();
    }
    case FieldType::IdList: {
        // Stored as the JSON text of an array of positive integers, sorted and without repeats.
        std::vector<std::int64_t> ids;
        // Over 10000 items or a non-array makes the loop run over an empty array, so the refusal
        // below is reached without reading items.
        bool valid = value.is_array() && value.size() <= 10000;
        for (auto const& item : valid ? value : json::array()) {
            if (!item.is_number_integer() || item.get<long long>() < 1) {
                valid = false;
                break;
            }
            ids.push_back(item.get<std::int64_t>());
        }
        if (!valid)
            return fail.refuse("Valoarea trebuie să fie o listă de identificatori.");
        // Sorting and removing duplicates make equal sets store equal text: [3, 1, 3] becomes
        // "[1,3]".
        std::ranges::sort(ids);
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return json(ids).dump();
    }
    }
    return nullptr;
}

json field_json(FieldSpec const& field, db::Value const& value)
{
    if (std::holds_alternative<std::nullptr_t>(value))
        return nullptr;
    switch (field.type) {
    case FieldType::Boolean:
        return std::holds_alternative<std::int64_t>(value) && std::get<std::int64_t>(value) != 0;
    case FieldType::IdList:
        if (auto const* text = std::get_if<std::string>(&value))
            return json::parse(*text, nullptr, false);
        break;
    case FieldType::Decimal:
    case FieldType::Money:
        if (auto const* units = std::get_if<std::int64_t>(&value))
            return money::decimal_json(*units, decimals_of(field));
        break;
    default:
        break;
    }
    // Remaining types return their stored text or integer unchanged.
    return std::visit(
        [](auto const& v) -> json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::nullptr_t>)
                return nullptr;
            else
                return v;
        },
        value);
}

}
