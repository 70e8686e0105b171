/*
 * Reads and checks the JSON body for creating or updating a provider invoice. The field specs at
 * file scope go through BodyReader by way of overlay. On update, the stored fields are copied
 * first and only the fields the body sends replace them; on create, every field is read so that
 * required ones report. Next, check_references confirms that every referenced row belongs to the
 * tenant. check_rules then applies the cross-field rules and, only when nothing has failed so far,
 * runs a duplicate-number query and a trial distribution. Percentage splits are read only on
 * create, and split_amounts turns them into amounts.
 */
#include "invoices/InvoiceBody.h"

#include "distribution/Areas.h"
#include "distribution/LargestRemainder.h"
#include "distribution/MonthDistributor.h"
#include "validation/BodyReader.h"
#include "validation/FieldValidation.h"
#include "validation/PeriodFields.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

namespace treplinor::invoices {

using distribution::all_owned;
using distribution::parse_id_list;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

// Used by check_rules, because MONTHS carries no bounds of its own.
std::string const MONTHS_RANGE_LOW = "Numărul de luni de distribuție trebuie să fie cel puțin 1.";
std::string const MONTHS_RANGE_HIGH = "Numărul de luni de distribuție nu poate depăși 60.";

FieldSpec const PROVIDER { .name = "provider_id",
    .type = FieldType::Reference,
    .required = true,
    .required_message = "Furnizorul este obligatoriu." };
FieldSpec const CATEGORY { .name = "expense_category_id",
    .type = FieldType::Reference,
    .required = true,
    .required_message = "Categoria de cheltuieli este obligatorie." };
FieldSpec const NUMBER { .name = "invoice_number",
    .required = true,
    .max_length = 50,
    .required_message = "Numărul facturii este obligatoriu.",
    .invalid_message = "Numărul facturii nu poate depăși 50 de caractere." };
FieldSpec const YEAR = validation::period_year_field("year", "Alege anul de consum.", "Anul de consum nu este valid.");
FieldSpec const MONTH
    = validation::period_month_field("month", "Alege luna de consum.", "Luna de consum este între 1 și 12.");
FieldSpec const ISSUE_DATE { .name = "issue_date",
    .type = FieldType::Date,
    .required = true,
    .required_message = "Data emiterii este obligatorie." };
FieldSpec const DUE_DATE { .name = "due_date", .type = FieldType::Date };
// Money fields reach the overlays as integers, which optional_int takes as they are.
FieldSpec const AMOUNT_TOTAL { .name = "amount_total",
    .type = FieldType::Money,
    .required = true,
    .min = "0.01",
    .max = "99999999.99",
    .required_message = "Suma totală este obligatorie.",
    .invalid_message = "Totalul facturii este o sumă pozitivă, cu cel mult două zecimale." };
FieldSpec const AMOUNT_PAID { .name = "amount_paid",
    .type = FieldType::Money,
    .min = 0,
    .max = "99999999.99",
    .invalid_message = "Suma plătită este o sumă de cel puțin 0, cu cel mult două zecimale." };
FieldSpec const STATUS { .name = "status",
    .type = FieldType::Choice,
    .choices = { "pending", "approved", "processed", "overdue", "cancelled" } };
FieldSpec const NOTES { .name = "notes", .max_length = 2000, .multi_line = true };
FieldSpec const DOCUMENT_PATH { .name = "document_path", .max_length = 500 };
FieldSpec const STAIRCASES { .name = "staircase_ids", .type = FieldType::IdList };
FieldSpec const EXCLUDED { .name = "excluded_apartment_ids", .type = FieldType::IdList };
FieldSpec const ELIGIBLE { .name = "eligible_units",
    .type = FieldType::Integer,
    .min = 1,
    .max = 1000000,
    .invalid_message = "Numărul de unități trebuie să fie un întreg de cel puțin 1." };
// A missing value reads as 1, a single month; the 1 to 60 range is checked later in check_rules.
FieldSpec const MONTHS { .name = "distribution_months",
    .type = FieldType::Integer,
    .default_value = 1,
    .invalid_message = "Scrie numărul de luni, întreg." };
FieldSpec const START_YEAR { .name = "distribution_start_year",
    .type = FieldType::Integer,
    .min = 2000,
    .max = 2100,
    .invalid_message = "Anul de start nu este valid." };
FieldSpec const START_MONTH { .name = "distribution_start_month",
    .type = FieldType::Integer,
    .min = 1,
    .max = 12,
    .invalid_message = "Luna de start este între 1 și 12." };
FieldSpec const HOLD_UNTIL { .name = "hold_until", .type = FieldType::Date };
FieldSpec const IS_HELD { .name = "is_held", .type = FieldType::Boolean };
FieldSpec const FORCE_DUPLICATE { .name = "force_duplicate", .type = FieldType::Boolean };

// Read with two decimals into hundredths of a percent, as SplitPart stores them.
FieldSpec const SPLIT_PERCENT { .name = "percent",
    .type = FieldType::Decimal,
    .required = true,
    .min = "0.01",
    .max = "99.99",
    .decimals = 2,
    .required_message = "Scrie procentul liniei." };
FieldSpec const SPLIT_LABEL { .name = "label", .max_length = 100 };
FieldSpec const SPLIT_CATEGORY { .name = "expense_category_id", .type = FieldType::Reference };
FieldSpec const SPLIT_EXCLUDED { .name = "excluded_apartment_ids", .type = FieldType::IdList };

// An empty string counts as absent, so a cleared text field is stored as no value.
std::optional<std::string> optional_text(db::Value const& value)
{
    if (auto const* text = std::get_if<std::string>(&value); text && !text->empty())
        return *text;
    return std::nullopt;
}

std::optional<std::int64_t> optional_int(db::Value const& value)
{
    if (auto const* number = std::get_if<std::int64_t>(&value))
        return *number;
    return std::nullopt;
}

// A missing or empty value gives an empty list, which is how null clears a list on update.
std::vector<std::int64_t> id_list(db::Value const& value)
{
    auto const text = optional_text(value);
    return text ? parse_id_list(*text) : std::vector<std::int64_t> {};
}

// Reads a field when the body sends it, or on create; `apply` stores the read value.
template<typename Apply>
void overlay(BodyReader& body, FieldSpec const& field, bool creating, Apply apply)
{
    if (!creating && !body.sent(field.name))
        return;
    // apply runs only if reading the field added no entry to the errors. An invalid value
    // therefore leaves the stored or default value in place.
    auto const errors_before = body.errors().to_json().size();
    auto value = body.read(field);
    if (body.errors().to_json().size() == errors_before)
        apply(value);
}

std::vector<SplitPart> read_splits(BodyReader& body)
{
    std::vector<SplitPart> parts;
    // A missing or null "splits" key means an ordinary single record.
    auto const found = body.body().find("splits");
    if (found == body.body().end() || found->is_null())
        return parts;
    auto const& sent = *found;
    auto& errors = body.errors();
    if (!sent.is_array()) {
        errors.add("splits", "Împărțirea trebuie să fie o listă de linii.");
        return parts;
    }
    // The count is checked before any line is read, so a list of one or six lines reports only
    // this message.
    if (sent.size() < 2 || sent.size() > 5) {
        errors.add("splits", "Împărțirea are între două și cinci linii.");
        return parts;
    }
    std::int64_t sum = 0;
    bool each_valid = true;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Line errors are keyed like "splits.2.percent" so the client can place them under the
        // right line.
        auto const prefix = "splits." + std::to_string(i) + ".";
        if (!sent[i].is_object()) {
            errors.add(prefix + "percent", "Scrie procentul liniei.");
            each_valid = false;
            continue;
        }
        // Each line is coerced into its own error set so that its field names can be prefixed
        // before being copied into the body's errors.
        http::ValidationErrors own;
        auto const field = [&](FieldSpec const& spec) {
            auto const it = sent[i].find(spec.name);
            return validation::coerce_field(spec, it == sent[i].end() ? nlohmann::json(nullptr) : *it, own);
        };
        SplitPart part;
        // A missing or invalid percent counts as 0. That only touches the sum, which is skipped
        // once any line is at fault.
        part.percent = optional_int(field(SPLIT_PERCENT)).value_or(0);
        part.label = optional_text(field(SPLIT_LABEL));
        part.expense_category_id = optional_int(field(SPLIT_CATEGORY));
        part.excluded_apartment_ids = id_list(field(SPLIT_EXCLUDED));
        auto const own_errors = own.to_json();
        for (auto const& [name, messages] : own_errors.items()) {
            for (auto const& message : messages)
                errors.add(prefix + name, message.get<std::string>());
            each_valid = false;
        }
        sum += part.percent;
        parts.push_back(std::move(part));
    }
    // Percentages are in hundredths, so 100% is 10,000, and a gap of one is allowed. Three lines
    // of 33.33 (9,999) pass. Lines of 50.00 and 49.98 (9,998) fail, and the message shows the sum
    // with two decimals.
    if (each_valid && std::llabs(sum - 10'000) > 1)
        errors.add(
            "splits", "Procentele împărțirii trebuie să însumeze 100 (acum: " + money::format_decimal(sum, 2) + ").");
    return parts;
}

// Only fields that were read without error are looked up; a single id is passed as a one-element
// list.
void check_references(BodyReader& body, db::Connection& db, std::int64_t tenant_id, InvoiceBody const& read)
{
    auto& errors = body.errors();
    auto const& f = read.fields;
    if (!errors.has("provider_id") && !all_owned(db, "providers", tenant_id, { f.provider_id }))
        errors.add("provider_id", "Furnizorul ales nu există.");
    if (!errors.has("expense_category_id")
        && !all_owned(db, "expense_categories", tenant_id, { f.expense_category_id }))
        errors.add("expense_category_id", "Categoria aleasă nu există.");
    if (!errors.has("staircase_ids") && !all_owned(db, "staircases", tenant_id, f.staircase_ids))
        errors.add("staircase_ids", "Scările alese nu sunt ale asociației.");
    if (!errors.has("excluded_apartment_ids") && !all_owned(db, "apartments", tenant_id, f.excluded_apartment_ids))
        errors.add("excluded_apartment_ids", "Apartamentele alese nu sunt ale asociației.");
    for (std::size_t i = 0; i < read.splits.size(); ++i) {
        auto const& part = read.splits[i];
        auto const prefix = "splits." + std::to_string(i) + ".";
        // A line without its own category uses the invoice's, which was checked above.
        if (part.expense_category_id && !all_owned(db, "expense_categories", tenant_id, { *part.expense_category_id }))
            errors.add(prefix + "expense_category_id", "Categoria aleasă nu există.");
        if (!all_owned(db, "apartments", tenant_id, part.excluded_apartment_ids))
            errors.add(prefix + "excluded_apartment_ids", "Apartamentele alese nu sunt ale asociației.");
    }
}

void check_rules(
    BodyReader& body, db::Connection& db, std::int64_t tenant_id, InvoiceBody& read, Invoice const* existing)
{
    auto& errors = body.errors();
    auto& f = read.fields;
    // Skipped when either date already failed, so an invalid date yields one message, not two.
    if (f.due_date && !errors.has("due_date") && !errors.has("issue_date") && *f.due_date < f.issue_date)
        errors.add("due_date", "Data scadentă trebuie să fie cel puțin data emiterii.");
    if (!errors.has("distribution_months")) {
        if (f.distribution_months < 1)
            errors.add("distribution_months", MONTHS_RANGE_LOW);
        else if (f.distribution_months > 60)
            errors.add("distribution_months", MONTHS_RANGE_HIGH);
    }
    // A start period matters only when the invoice is spread. For one month, any start that was
    // sent is dropped so that it is not stored.
    if (f.distribution_months > 1) {
        if (f.distribution_start_year && !f.distribution_start_month)
            errors.add("distribution_start_month", "Alege și luna de start.");
        if (f.distribution_start_month && !f.distribution_start_year)
            errors.add("distribution_start_year", "Alege și anul de start.");
    } else {
        f.distribution_start_year.reset();
        f.distribution_start_month.reset();
    }
    // Lines already attached to the invoice fix it to one month, and its total must still cover
    // those lines.
    if (existing && existing->line_count > 0) {
        if (f.distribution_months > 1)
            errors.add("distribution_months",
                "Factura are linii proprii de repartizare, deci nu se poate eșalona pe mai multe luni.");
        if (!errors.has("amount_total") && f.amount_total < existing->lines_total)
            errors.add("amount_total", "Liniile de repartizare depășesc totalul facturii.");
    }
    if (f.amount_paid < 0)
        errors.add("amount_paid", "Suma plătită nu poate fi negativă.");
    // Splits and a multi-month spread exclude each other; the message is skipped if the splits
    // already failed.
    if (!read.splits.empty() && f.distribution_months > 1 && !errors.has("splits"))
        errors.add("splits", "O factură eșalonată pe mai multe luni nu se împarte procentual.");
    // The database checks below run only on a body that is otherwise valid.
    if (!errors.empty())
        return;

    // Matches the stored number lower-cased with spaces removed against comparable_number of the
    // sent one, from the same provider, ignoring cancelled invoices.
    auto duplicate = db.prepare("SELECT id FROM provider_invoices WHERE tenant_id = ? AND provider_id = ? "
                                "AND status <> 'cancelled' AND REPLACE(LOWER(invoice_number), ' ', '') = ? "
                                "AND id <> ? AND COALESCE(split_of_id, id) <> ?");
    // An invoice and its split siblings share COALESCE(split_of_id, id), so binding its own id and
    // group stops them matching themselves; on create both are 0. This rejection applies whatever
    // force_duplicate says.
    auto const own_group = existing ? existing->fields.split_of_id.value_or(existing->id) : 0;
    duplicate.bind_all(
        { tenant_id, f.provider_id, comparable_number(f.invoice_number), existing ? existing->id : 0, own_group });
    if (duplicate.step())
        errors.add("invoice_number", "Există deja factura " + f.invoice_number + " la acest furnizor.");

    // Fewer units than the apartments that pay would charge each apartment more than one unit's share.
    if (f.eligible_units) {
        // A trial per-apartment distribution over the invoice's area for its consumption period.
        // An InputError it raises becomes an error on the field it names.
        distribution::MonthDistributor month(
            db, tenant_id, f.period_year, f.period_month, meters::stored_consumption());
        distribution::InvoiceArea const area { f.staircase_ids, f.excluded_apartment_ids, f.eligible_units };
        try {
            month.distribute(
                { .category_id = f.expense_category_id, .method = distribution::Method::PerApartment }, &area);
        } catch (distribution::InputError const& error) {
            errors.add(error.field(), error.what());
        }
    }
}

}

InvoiceBody read_invoice_body(
    http::Request const& request, db::Connection& db, std::int64_t tenant_id, Invoice const* existing)
{
    BodyReader body(request);
    bool const creating = existing == nullptr;
    InvoiceBody read;
    // Starting from the stored fields makes an update a patch: overlay skips any field the body
    // leaves out.
    if (existing)
        read.fields = existing->fields;
    auto& f = read.fields;

    // An absent value becomes the field's empty state: 0 for references and amounts, an empty
    // string for texts, "pending" for status and 1 for distribution months.
    overlay(body, PROVIDER, creating, [&](auto const& v) { f.provider_id = optional_int(v).value_or(0); });
    overlay(body, CATEGORY, creating, [&](auto const& v) { f.expense_category_id = optional_int(v).value_or(0); });
    overlay(body, NUMBER, creating, [&](auto const& v) { f.invoice_number = optional_text(v).value_or(""); });
    overlay(
        body, YEAR, creating, [&](auto const& v) { f.period_year = static_cast<int>(optional_int(v).value_or(0)); });
    overlay(
        body, MONTH, creating, [&](auto const& v) { f.period_month = static_cast<int>(optional_int(v).value_or(0)); });
    overlay(body, ISSUE_DATE, creating, [&](auto const& v) { f.issue_date = optional_text(v).value_or(""); });
    overlay(body, DUE_DATE, creating, [&](auto const& v) { f.due_date = optional_text(v); });
    overlay(body, AMOUNT_TOTAL, creating, [&](auto const& v) { f.amount_total = optional_int(v).value_or(0); });
    overlay(body, AMOUNT_PAID, creating, [&](auto const& v) { f.amount_paid = optional_int(v).value_or(0); });
    overlay(body, STATUS, creating, [&](auto const& v) { f.status = optional_text(v).value_or("pending"); });
    overlay(body, NOTES, creating, [&](auto const& v) { f.notes = optional_text(v); });
    overlay(body, DOCUMENT_PATH, creating, [&](auto const& v) { f.document_path = optional_text(v); });
    // null clears a list, so that an edit can drop every staircase or exclusion.
    overlay(body, STAIRCASES, creating, [&](auto const& v) { f.staircase_ids = id_list(v); });
    overlay(body, EXCLUDED, creating, [&](auto const& v) { f.excluded_apartment_ids = id_list(v); });
    overlay(body, ELIGIBLE, creating, [&](auto const& v) { f.eligible_units = optional_int(v); });
    overlay(body, MONTHS, creating,
        [&](auto const& v) { f.distribution_months = static_cast<int>(optional_int(v).value_or(1)); });
    overlay(body, START_YEAR, creating, [&](auto const& v) {
        auto const year = optional_int(v);
        f.distribution_start_year = year ? std::optional(static_cast<int>(*year)) : std::nullopt;
    });
    overlay(body, START_MONTH, creating, [&](auto const& v) {
        auto const month = optional_int(v);
        f.distribution_start_month = month ? std::optional(static_cast<int>(*month)) : std::nullopt;
    });
    overlay(body, HOLD_UNTIL, creating, [&](auto const& v) { f.hold_until = optional_text(v); });
    overlay(body, IS_HELD, creating, [&](auto const& v) { f.is_held = optional_int(v).value_or(0) != 0; });
    // force_duplicate and splits are read only on create. On update a non-null "splits" is an
    // error, while a missing or null one is accepted.
    if (creating) {
        read.force_duplicate = body.boolean(FORCE_DUPLICATE);
        read.splits = read_splits(body);
    } else if (body.sent("splits") && !body.body().at("splits").is_null()) {
        body.errors().add(
            "splits", "Împărțirea procentuală în mai multe înregistrări se face doar la adăugarea facturii.");
    }

    // References are checked before the rules, so the duplicate query and the trial distribution
    // use ids known to belong to the tenant. finish comes last and reports everything collected.
    check_references(body, db, tenant_id, read);
    check_rules(body, db, tenant_id, read, existing);
    body.finish();
    return read;
}

// Each percent is used as a weight. For example, 10,000 over 33.33, 33.33 and 33.34 (weights 3333,
// 3333 and 3334) gives 3,333, 3,333 and 3,334.
std::vector<std::int64_t> split_amounts(std::int64_t total, std::vector<SplitPart> const& splits)
{
    std::vector<std::int64_t> weights;
    weights.reserve(splits.size());
    for (auto const& part : splits)
        weights.push_back(part.percent);
    return distribution::split_largest_remainder(total, weights);
}

}
