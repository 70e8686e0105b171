/*
 * Reads, validates, formats and stores an association's identity fields on its tenants row. The
 * FIELDS table ties each JSON key to a struct member, its length limit and its too-long message,
 * and its order matches the columns load_identity selects by position. read_identity_changes
 * applies only the keys present in a request body, passing each through sent_text, which coerces
 * the value, checks its length in characters and, for the IBAN, strips blanks and checks its form.
 * store_identity then writes all seven fields back. full_address, account_line and printed_address
 * build the texts documents show.
 */
#include "tenancy/AssociationIdentity.h"

#include "validation/FieldValidation.h"

#include <array>
#include <cctype>
#include <limits>
#include <optional>

namespace treplinor::tenancy {

namespace {

using nlohmann::json;
using validation::FieldSpec;
using validation::FieldType;

constexpr std::size_t NAME_LENGTH = 255;
constexpr std::size_t FISCAL_CODE_LENGTH = 20;
constexpr std::size_t ADDRESS_LENGTH = 500;
constexpr std::size_t IBAN_LENGTH = 34;
constexpr std::size_t PLACE_LENGTH = 255;

std::string const NAME_REQUIRED = "Numele asociației este obligatoriu.";
std::string const IBAN_FORM = "IBAN-ul trebuie să înceapă cu două litere și două cifre, apoi cifre și litere "
                              "(ex.: RO49AAAA1B31007593840000).";

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "ă" takes two bytes but
// counts once, so every limit is in characters, not bytes.
std::size_t utf8_length(std::string const& text)
{
    std::size_t count = 0;
    for (unsigned char const c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// Strips spaces, tabs, CR and LF at both ends; an empty or all-blank text gives "", so "  Iasi \n"
// becomes "Iasi".
std::string trimmed(std::string const& text)
{
    auto const first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Whitespace anywhere dropped and letters in upper case, as banks print and compare it.
std::string normalised_iban(std::string const& text)
{
    std::string iban;
    for (unsigned char const c : text)
        if (std::isspace(c) == 0)
            iban += static_cast<char>(std::toupper(c));
    return iban;
}

// Two letters, two check digits, then 11 to 30 letters or digits.
bool has_iban_form(std::string const& iban)
{
    // Expects the normalised form: a lower-case letter or a space anywhere fails here.
    if (iban.size() < 15 || iban.size() > IBAN_LENGTH)
        return false;
    auto const letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    auto const digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(iban[0]) || !letter(iban[1]) || !digit(iban[2]) || !digit(iban[3]))
        return false;
    for (std::size_t i = 4; i < iban.size(); ++i)
        if (!letter(iban[i]) && !digit(iban[i]))
            return false;
    return true;
}

// Binds a JSON key to an AssociationIdentity member through a pointer-to-member, so one loop can
// read, validate or write every field.
struct IdentityField {
    char const* name;
    std::string AssociationIdentity::*member;
    std::size_t max_length;
    char const* too_long; // nullptr: the generic message
};

// The order must stay that of the columns in load_identity's SELECT, which assigns column i to
// FIELDS[i].member.
constexpr std::array<IdentityField, 7> FIELDS { {
    { "name", &AssociationIdentity::name, NAME_LENGTH, "Numele nu poate depăși 255 de caractere." },
    { "fiscal_code", &AssociationIdentity::fiscal_code, FISCAL_CODE_LENGTH, "CUI-ul nu poate depăși 20 de caractere." },
    { "address", &AssociationIdentity::address, ADDRESS_LENGTH, "Adresa nu poate depăși 500 de caractere." },
    { "city", &AssociationIdentity::city, PLACE_LENGTH, nullptr },
    { "county", &AssociationIdentity::county, PLACE_LENGTH, nullptr },
    { "iban", &AssociationIdentity::iban, IBAN_LENGTH, "IBAN-ul nu poate depăși 34 de caractere." },
    { "bank_name", &AssociationIdentity::bank_name, PLACE_LENGTH, nullptr },
} };

// The sent text with the service's text hygiene (trimmed, no control characters); nullopt with an error recorded.
std::optional<std::string> sent_text(IdentityField const& field, json const& value, http::ValidationErrors& errors)
{
    // Only the name is required; a value coerce_field returns as anything but a string is stored
    // below as empty text, which clears the field.
    bool const required = field.member == &AssociationIdentity::name;
    // Lengths are checked below, with this field's own message.
    FieldSpec const spec { .name = field.name,
        .type = FieldType::Text,
        .required = required,
        .max_length = std::numeric_limits<std::size_t>::max(),
        .required_message = required ? NAME_REQUIRED : std::string() };
    // Any blank inside an IBAN (a pasted tab included) is only grouping, never part of it.
    bool const iban = field.member == &AssociationIdentity::iban;
    // Only a string is normalised; any other JSON value goes to coerce_field exactly as sent.
    auto const sent = iban && value.is_string() ? json(normalised_iban(value.get<std::string>())) : value;
    auto const stored = validation::coerce_field(spec, sent, errors);
    // Only this field's own errors are checked, so an error already recorded for another field
    // does not stop this one.
    if (errors.has(field.name))
        return std::nullopt;
    auto const text = std::holds_alternative<std::string>(stored) ? std::get<std::string>(stored) : std::string();
    // The limit applies to the coerced text, so "RO49 AAAA ..." is measured after its blanks are
    // gone.
    if (utf8_length(text) > field.max_length) {
        errors.add(field.name,
            field.too_long ? field.too_long
                           : "Textul poate avea cel mult " + std::to_string(field.max_length) + " de caractere.");
        return std::nullopt;
    }
    // An empty IBAN skips the form check, so sending "" clears the account instead of failing.
    if (iban && !text.empty() && !has_iban_form(text)) {
        errors.add(field.name, IBAN_FORM);
        return std::nullopt;
    }
    return text;
}

}

std::string AssociationIdentity::full_address() const
{
    std::string joined;
    // Blank parts add no separator: address "Str. X 1", an empty city and county "Cluj" give "Str.
    // X 1, Cluj".
    for (auto const* part : { &address, &city, &county }) {
        auto const text = trimmed(*part);
        if (!text.empty())
            joined += (joined.empty() ? "" : ", ") + text;
    }
    return joined;
}

std::string AssociationIdentity::account_line() const
{
    auto const account = trimmed(iban);
    if (account.empty())
        return {};
    auto const bank = trimmed(bank_name);
    // With IBAN "RO49AAAA1B31007593840000" and no bank the line is "IBAN:
    // RO49AAAA1B31007593840000"; a bank name is appended after " · ".
    return "IBAN: " + account + (bank.empty() ? "" : " · " + bank);
}

AssociationIdentity load_identity(db::Connection& db, std::int64_t tenant_id)
{
    auto stmt
        = db.prepare("SELECT name, fiscal_code, address, city, county, iban, bank_name FROM tenants WHERE id = ?");
    stmt.bind_all({ tenant_id });
    AssociationIdentity identity;
    // An unknown tenant id yields an identity with every field empty rather than an error.
    if (!stmt.step())
        return identity;
    for (std::size_t i = 0; i < FIELDS.size(); ++i) {
        auto const column = static_cast<int>(i);
        // NULL columns read as "" and other values are trimmed, so callers never see surrounding
        // blanks.
        identity.*FIELDS[i].member = stmt.is_null(column) ? std::string() : trimmed(stmt.text(column));
    }
    return identity;
}

std::string printed_address(db::Connection& db, std::int64_t tenant_id, AssociationIdentity const& identity)
{
    auto address = identity.full_address();
    if (!address.empty())
        return address;
    // Each distinct building address appears once, in the order its first building was created
    // (lowest id), joined by "; "; with no own address and no buildings the result is "".
    auto buildings = db.prepare("SELECT address FROM buildings WHERE tenant_id = ? AND address IS NOT NULL "
                                "AND TRIM(address) <> '' GROUP BY address ORDER BY MIN(id)");
    buildings.bind_all({ tenant_id });
    while (buildings.step())
        address += (address.empty() ? "" : "; ") + buildings.text(0);
    return address;
}

json identity_json(AssociationIdentity const& identity)
{
    json answer = json::object();
    for (auto const& field : FIELDS)
        answer[field.name] = trimmed(identity.*field.member);
    return answer;
}

bool read_identity_changes(json const& body, AssociationIdentity& identity, http::ValidationErrors& errors)
{
    bool any = false;
    // A refused field keeps its old value, but later fields are still read, so one body can record
    // errors for several fields; `any` turns true for a sent key even if it was refused.
    for (auto const& field : FIELDS) {
        auto const found = body.find(field.name);
        if (found == body.end())
            continue;
        any = true;
        if (auto text = sent_text(field, *found, errors))
            identity.*field.member = std::move(*text);
    }
    return any;
}

// All seven columns are written from `identity`, so any field left empty in it is stored empty.
void store_identity(db::Connection& db, std::int64_t tenant_id, AssociationIdentity const& identity)
{
    db.prepare("UPDATE tenants SET name = ?, fiscal_code = ?, address = ?, city = ?, county = ?, iban = ?, "
               "bank_name = ? WHERE id = ?")
        .bind_all({ identity.name, identity.fiscal_code, identity.address, identity.city, identity.county,
            identity.iban, identity.bank_name, tenant_id })
        .run();
}

}
