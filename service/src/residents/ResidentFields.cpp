/*
 * Reads the resident fields from a request body against one fixed field table. Blank texts become
 * NULL, and quality and ownership are derived from each other. Then the cross-field checks run
 * over the values a row will hold. read_resident_fields comes before check_resident, which adds an
 * error only where a field has none yet, so each field reports once. text_value is the common way
 * to treat a stored text as present or absent.
 */
#include "residents/ResidentFields.h"

#include "residents/NationalId.h"

#include <array>
#include <regex>

namespace treplinor::residents {

using validation::FieldSpec;
using validation::FieldType;

namespace {

std::string const BAD_EMAIL = "Adresa de e-mail nu pare corectă.";

// Built once on first call. Each name is both the body key and the apartment_people column its
// value is written to.
std::array<FieldSpec, 13> const& resident_fields()
{
    static std::array<FieldSpec, 13> const fields {
        FieldSpec {
            .name = "first_name", .max_length = 100, .invalid_message = "Prenumele nu poate depăși 100 de caractere." },
        FieldSpec {
            .name = "last_name", .max_length = 100, .invalid_message = "Numele nu poate depăși 100 de caractere." },
        FieldSpec {
            .name = "quality", .type = FieldType::Choice, .choices = { "owner", "tenant", "family_member", "other" } },
        FieldSpec { .name = "is_owner", .type = FieldType::Boolean, .default_value = false },
        FieldSpec { .name = "is_primary_contact", .type = FieldType::Boolean, .default_value = false },
        FieldSpec { .name = "cnp", .max_length = 13, .invalid_message = "CNP-ul are 13 cifre și nu începe cu 0." },
        FieldSpec { .name = "id_series", .max_length = 10 },
        FieldSpec { .name = "id_number", .max_length = 20 },
        FieldSpec { .name = "phone", .max_length = 20 },
        FieldSpec { .name = "phone_secondary", .max_length = 20 },
        FieldSpec { .name = "contact_email", .max_length = 255, .invalid_message = BAD_EMAIL },
        FieldSpec { .name = "move_in_date", .type = FieldType::Date },
        FieldSpec { .name = "move_out_date", .type = FieldType::Date },
    };
    return fields;
}

}

bool looks_like_email(std::string const& text)
{
    static std::regex const shape(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
    return std::regex_match(text, shape);
}

std::optional<std::string> text_value(ResidentValues const& values, std::string const& column)
{
    auto const it = values.find(column);
    if (it == values.end())
        return std::nullopt;
    // A non-string value, such as a number or NULL, or an empty string counts as absent.
    if (auto const* text = std::get_if<std::string>(&it->second); text && !text->empty())
        return *text;
    return std::nullopt;
}

ResidentValues read_resident_fields(validation::BodyReader& body, bool creating)
{
    ResidentValues values;
    for (auto const& field : resident_fields()) {
        // On edit, skipping unsent fields keeps them out of the change, so update_person leaves
        // their columns alone.
        if (!creating && !body.sent(field.name))
            continue;
        auto value = body.read(field);
        // Sending a field empty is how a client clears it; the empty text becomes nullptr here.
        if (auto const* text = std::get_if<std::string>(&value); text && text->empty())
            value = nullptr;
        values[field.name] = std::move(value);
    }
    // The quality decides ownership unless the body says otherwise.
    bool const quality_sent = values.contains("quality") && !std::holds_alternative<std::nullptr_t>(values["quality"]);
    // Example: quality 'tenant' with no is_owner in the body sets is_owner to 0, while an is_owner
    // that was sent keeps its own value.
    if (quality_sent && !body.sent("is_owner"))
        values["is_owner"] = std::int64_t { std::get<std::string>(values["quality"]) == "owner" };
    // The reverse on create when quality is missing or blank: is_owner 1 yields 'owner', anything
    // else 'tenant'.
    if (creating && !quality_sent)
        values["quality"] = std::get<std::int64_t>(values["is_owner"]) != 0 ? "owner" : "tenant";
    // On edit, a quality sent blank would otherwise be stored as NULL, so it is reported here
    // unless its own read already flagged it.
    if (!creating && body.sent("quality") && !quality_sent && !body.errors().has("quality"))
        body.errors().add("quality", "Valoarea aleasă nu este permisă.");
    return values;
}

void check_resident(ResidentValues const& after, validation::BodyReader& body)
{
    auto& errors = body.errors();
    // Judged over the after-values, so an edit that does not send first_name still passes when the
    // stored row has one.
    if (!text_value(after, "first_name") && !errors.has("first_name"))
        errors.add("first_name", "Scrie prenumele.");
    if (auto const cnp = text_value(after, "cnp"); cnp && !errors.has("cnp")) {
        switch (check_national_id(*cnp)) {
        case NationalIdProblem::Shape:
            errors.add("cnp", "CNP-ul are 13 cifre și nu începe cu 0.");
            break;
        case NationalIdProblem::CheckDigit:
            errors.add("cnp", "CNP-ul nu este valid: cifra de control nu se potrivește.");
            break;
        case NationalIdProblem::None:
            break;
        }
    }
    if (auto const email = text_value(after, "contact_email");
        email && !looks_like_email(*email) && !errors.has("contact_email"))
        errors.add("contact_email", BAD_EMAIL);
    auto const move_in = text_value(after, "move_in_date");
    auto const move_out = text_value(after, "move_out_date");
    // Text comparison of YYYY-MM-DD dates follows calendar order. A move-out on the same day as
    // the move-in is rejected too.
    if (move_in && move_out && *move_out <= *move_in && !errors.has("move_out_date"))
        errors.add("move_out_date", "Data plecării trebuie să fie după data mutării.");
}

}
