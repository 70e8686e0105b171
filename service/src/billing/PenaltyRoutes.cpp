/*
 * Serves the penalty endpoints and the association's own settings record, under the penalty
 * module. A request runs `compute` over the bills past due and turns the result into per-apartment
 * simulation rows. It stores those rows under a random token's digest, and `calculate` applies
 * them only if a fresh run still gives the same amounts text. `waive` marks active, unbilled
 * penalties with a reason. `show_tenant` and `update_tenant` read and write the association's
 * identity together with the rule that `rule_of` loads, which `compute` depends on. Every query is
 * scoped to the caller's tenant.
 */
#include "billing/PenaltyRoutes.h"

#include "auth/SecretTokens.h"
#include "billing/BillGeneration.h"
#include "billing/ClosedMonths.h"
#include "distribution/Areas.h"
#include "http/ApiError.h"
#include "http/Paging.h"
#include "money/Decimal.h"
#include "money/Scaled.h"
#include "tenancy/AssociationIdentity.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>

namespace treplinor::billing {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

constexpr char const* MODULE = "penalizari";
// How long a stored preview stays usable: 1800 seconds, compared against `created_at` in both
// `preview_page` and `calculate`.
constexpr std::int64_t PREVIEW_LIFETIME_SECONDS = std::int64_t { 30 } * 60;
// Rates and caps are percentages with four decimals: a share of U is U · rate / (100 · 10⁴).
constexpr std::int64_t PERCENT_SCALE = 1'000'000;

// The token handed out by `preview`; only its digest is stored, so the plain token exists only in
// that response and in the caller's hands.
FieldSpec const TOKEN { .name = "preview_token", .type = FieldType::Text, .required = true };
FieldSpec const CONFIRM_ANOMALY { .name = "confirm_anomaly", .type = FieldType::Boolean };
// The ids arrive as a list that `distribution::parse_id_list` splits in `waive`; `.references`
// names the table the ids belong to.
FieldSpec const PENALTY_IDS { .name = "penalty_ids",
    .type = FieldType::IdList,
    .required = true,
    .references = "penalties",
    .required_message = "Alege cel puțin o penalizare." };
FieldSpec const REASON { .name = "reason",
    .type = FieldType::Text,
    .required = true,
    .max_length = 1000,
    .required_message = "Motivul este obligatoriu (cel puțin 5 caractere)." };

Json money_json(std::int64_t bani) { return money::Money::from_units(bani).to_json(); }

// The association's penalty rule, in `PERCENT_SCALE` units for rate and cap and whole days for
// grace; the initialisers are what applies when no settings row exists.
struct Rule {
    bool enabled = true;
    std::int64_t daily_rate = 2000; // 0.2 %
    std::int64_t grace_days = 30;
    std::int64_t cap = PERCENT_SCALE; // 100 %
};

// Returns the defaults above when the tenant has no `penalty_settings` row, so an association that
// never saved settings still gets 0.2 % a day, 30 days grace and a 100 % cap.
Rule rule_of(TenantRequest& call)
{
    Rule rule;
    auto stmt
        = call.db.prepare("SELECT enabled, daily_rate, grace_days, cap FROM penalty_settings WHERE tenant_id = ?");
    stmt.bind_all({ call.tenant.tenant_id });
    if (stmt.step())
        rule = { stmt.int64(0) != 0, stmt.int64(1), stmt.int64(2), stmt.int64(3) };
    return rule;
}

// Days since 1970-01-01 for a "YYYY-MM-DD" text, so two dates subtract into a day count; text that
// does not scan as three numbers counts as day 0.
std::int64_t day_number(std::string const& iso_date)
{
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    if (std::sscanf(iso_date.c_str(), "%d-%u-%u", &year, &month, &day) != 3)
        return 0;
    std::chrono::sys_days const date { std::chrono::year { year } / std::chrono::month { month }
        / std::chrono::day { day } };
    return date.time_since_epoch().count();
}

// U · scaled / 10⁶ rounded half up to the ban; U is never negative here.
std::int64_t share_of(std::int64_t unpaid, std::int64_t scaled)
{
    // The product goes through 128 bits because U in bani times a scaled rate can exceed 64 bits
    // before the division.
    __int128 const raw = static_cast<__int128>(unpaid) * scaled;
    // Adding half the scale rounds half up: unpaid 1 ban at 500'000 (50 %) gives (500'000 +
    // 500'000) / 10⁶ = 1 ban.
    return static_cast<std::int64_t>((raw + PERCENT_SCALE / 2) / PERCENT_SCALE);
}

// One penalty to add for one bill: `overdue` is the unpaid amount it is charged on, `days` the
// full days past due (grace included), `amount` what is still owed after earlier penalties.
struct NewPenalty {
    std::int64_t bill_id = 0;
    std::int64_t apartment_id = 0;
    std::string apartment_number;
    std::int64_t overdue = 0;
    std::int64_t days = 0;
    std::int64_t rate = 0;
    std::int64_t amount = 0;
};

// For every bill past its due date: min(U · r/100 · max(0, days late − grace), U · cap/100), U being the unpaid part
// of the bill's own charges (arrears and earlier penalties are not charged again); what earlier calculations
// already gave the bill is subtracted.
std::vector<NewPenalty> compute(TenantRequest& call, std::string const& today)
{
    auto const rule = rule_of(call);
    std::vector<NewPenalty> added;
    // A disabled rule yields no rows, so the preview is empty and `calculate` inserts nothing.
    if (!rule.enabled)
        return added;
    // Column 3 is the bill's own charges minus what was paid; column 5 sums every penalty on the
    // bill that is not cancelled, so waived ones also count as already given and are not charged
    // again.
    auto stmt = call.db.prepare(
        "SELECT b.id, b.apartment_id, a.number, b.total_amount + b.repair_fund + b.rolling_fund - b.total_paid, "
        "b.due_date, COALESCE((SELECT SUM(p.amount) FROM penalties AS p WHERE p.bill_id = b.id "
        "AND p.status != 'cancelled'), 0) FROM bills AS b JOIN apartments AS a ON a.id = b.apartment_id "
        "WHERE b.tenant_id = ? AND b.due_date < ? ORDER BY b.id");
    stmt.bind_all({ call.tenant.tenant_id, today });
    auto const now_day = day_number(today);
    while (stmt.step()) {
        // Overpaid bills clamp to 0, which makes both shares 0.
        auto const unpaid = std::max<std::int64_t>(0, stmt.int64(3));
        auto const days = now_day - day_number(stmt.text(4));
        auto const late = std::max<std::int64_t>(0, days - rule.grace_days);
        // Example: unpaid 100'000 bani, 40 days past due, grace 30 → late 10, scaled 2000 · 10 =
        // 20'000 → 2000 bani; the cap share is 100'000, so 2000 is due. If earlier penalties total
        // 1500, `amount` is 500.
        auto const due = std::min(share_of(unpaid, rule.daily_rate * late), share_of(unpaid, rule.cap));
        auto const amount = due - stmt.int64(5);
        // Bills whose earlier penalties already reach the due amount produce no row.
        if (amount > 0)
            added.push_back({ stmt.int64(0), stmt.int64(1), stmt.text(2), unpaid, days, rule.daily_rate, amount });
    }
    return added;
}

// A one-line-per-bill fingerprint of the computed penalties, stored with the preview and compared
// in `calculate`; any change in bill, amount, base, days or rate changes the text.
std::string amounts_text(std::vector<NewPenalty> const& added)
{
    std::ostringstream text;
    for (auto const& penalty : added)
        text << penalty.bill_id << ' ' << penalty.amount << ' ' << penalty.overdue << ' ' << penalty.days << ' '
             << penalty.rate << '\n';
    return text.str();
}

// The simulation's rows: per apartment, the penalties and the debt before and after.
Json simulation(TenantRequest& call, std::vector<NewPenalty> const& added)
{
    // Rows are keyed by apartment id in a `std::map`, so the simulation lists apartments in
    // ascending id order.
    struct Row {
        std::string number;
        std::int64_t bills = 0;
        std::int64_t before = 0;
        std::int64_t added = 0;
        std::int64_t debt = 0;
    };
    std::map<std::int64_t, Row> rows;
    for (auto const& penalty : added) {
        auto& row = rows[penalty.apartment_id];
        row.number = penalty.apartment_number;
        ++row.bills;
        row.added += penalty.amount;
    }
    std::int64_t penalties_before = 0;
    std::int64_t debt_before = 0;
    std::int64_t added_total = 0;
    std::int64_t bills_total = 0;
    Json data = Json::array();
    for (auto& [apartment_id, row] : rows) {
        // The apartment's active penalties before this run, billed or not; `penalties_after` adds
        // this run's amounts to it.
        row.before = call.db
                         .query_int("SELECT COALESCE(SUM(amount), 0) FROM penalties WHERE tenant_id = ? "
                                    "AND apartment_id = ? AND status = 'active'",
                             { call.tenant.tenant_id, apartment_id })
                         .value_or(0);
        // What the apartment owes now: the open bills' rest and the penalties not yet on a bill.
        row.debt = call.db
                       .query_int("SELECT COALESCE((SELECT SUM(amount_to_pay) FROM bills WHERE tenant_id = ?1 "
                                  "AND apartment_id = ?2 AND superseded_by_id IS NULL), 0) + "
                                  "COALESCE((SELECT SUM(amount) FROM penalties WHERE tenant_id = ?1 "
                                  "AND apartment_id = ?2 AND status = 'active' AND billed_on_id IS NULL), 0)",
                           { call.tenant.tenant_id, apartment_id })
                       .value_or(0);
        penalties_before += row.before;
        debt_before += row.debt;
        added_total += row.added;
        bills_total += row.bills;
        data.push_back({ { "apartment_id", apartment_id }, { "apartment_number", row.number },
            { "bills_changed", row.bills }, { "penalties_before", money_json(row.before) },
            { "penalties_after", money_json(row.before + row.added) }, { "debt_before", money_json(row.debt) },
            { "debt_after", money_json(row.debt + row.added) }, { "debt_delta", money_json(row.added) },
            { "unexplained", money_json(0) } });
    }
    // The calculation only adds penalties, so the debt moves by exactly what they add.
    Json totals = { { "apartments", rows.size() }, { "bills", bills_total },
        { "penalties_before", money_json(penalties_before) },
        { "penalties_after", money_json(penalties_before + added_total) }, { "debt_before", money_json(debt_before) },
        { "debt_after", money_json(debt_before + added_total) }, { "debt_delta", money_json(added_total) },
        { "unexplained", money_json(0) }, { "anomaly", false }, { "anomaly_apartments", 0 } };
    return { { "totals", totals }, { "data", data } };
}

// Cuts one page out of the stored rows; the totals always cover all rows. Example: 45 rows at 20
// per page → last_page = (45 + 19) / 20 = 3; no rows still gives last_page 1.
Json simulation_page(Json const& answer, std::string const& token, http::PageRequest const& page)
{
    auto const& rows = answer["data"];
    auto const total = static_cast<std::int64_t>(rows.size());
    Json shown = Json::array();
    for (auto i = page.offset(); i < total && i < page.offset() + page.per_page; ++i)
        shown.push_back(rows[static_cast<std::size_t>(i)]);
    auto const last_page = std::max<std::int64_t>(1, (total + page.per_page - 1) / page.per_page);
    return { { "preview_token", token }, { "totals", answer["totals"] }, { "data", shown },
        { "meta", { { "current_page", page.page }, { "last_page", last_page }, { "total", total } } } };
}

// The first ten characters of the ISO UTC timestamp, the "YYYY-MM-DD" that `compute` compares with
// `due_date` as text and passes to `day_number`.
std::string today_of(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()).substr(0, 10); }

// Computes and stores the whole simulation once; later pages are served from the stored `answer`,
// not recomputed.
void preview(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const page = http::page_request(call.request);
    auto const added = compute(call, today_of(context));
    auto const answer = simulation(call, added);
    auto const token = auth::random_token();
    call.db
        .prepare("INSERT INTO penalty_previews (token_digest, tenant_id, created_at, amounts, answer) "
                 "VALUES (?, ?, ?, ?, ?)")
        .bind_all({ auth::token_digest(token), call.tenant.tenant_id, context.clock.now(), amounts_text(added),
            answer.dump() })
        .run();
    response.json(200, simulation_page(answer, token, page));
}

struct StoredPreview {
    std::int64_t created_at = 0;
    std::string amounts;
    std::string answer;
    bool used = false;
};

// Looks the token up by digest and tenant, so a token from another association finds nothing.
std::optional<StoredPreview> stored_preview(TenantRequest& call, std::string const& token)
{
    auto stmt = call.db.prepare("SELECT created_at, amounts, answer, used_at IS NOT NULL FROM penalty_previews "
                                "WHERE token_digest = ? AND tenant_id = ?");
    stmt.bind_all({ auth::token_digest(token), call.tenant.tenant_id });
    if (!stmt.step())
        return std::nullopt;
    return StoredPreview { stmt.int64(0), stmt.text(1), stmt.text(2), stmt.int64(3) != 0 };
}

// Serves a later page of a stored preview; a missing or expired token is a 404. A preview already
// applied is still shown.
void preview_page(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const token = call.request.path_params.count("token") ? call.request.path_params.at("token") : "";
    auto const stored = stored_preview(call, token);
    if (!stored || stored->created_at + PREVIEW_LIFETIME_SECONDS < context.clock.now())
        throw ApiError::not_found();
    response.json(200, simulation_page(Json::parse(stored->answer), token, http::page_request(call.request)));
}

// Applies a preview: the token must exist, be unused and be under 30 minutes old, and a fresh
// `compute` must give the stored amounts text exactly.
void calculate(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    BodyReader body(call.request);
    auto const token = body.text(TOKEN);
    body.boolean(CONFIRM_ANOMALY); // the calculation only adds penalties: it is never anomalous
    body.finish();

    // The checks, the inserts and the `used_at` mark share one transaction, so the penalties and
    // the token's use are written together.
    db::Transaction transaction(call.db);
    auto const stored = stored_preview(call, *token);
    if (!stored || stored->used)
        throw ApiError::conflict("Simularea a fost deja aplicată sau nu există. Simulează din nou.");
    if (stored->created_at + PREVIEW_LIFETIME_SECONDS < context.clock.now())
        throw ApiError::conflict("Simularea a expirat (30 de minute). Simulează din nou.");
    // Today is taken again here; if the day changed since the preview, the days and amounts differ
    // and the text check refuses.
    auto const today = today_of(context);
    auto const added = compute(call, today);
    // The token applies exactly what was previewed; anything that changed since needs a new look.
    if (amounts_text(added) != stored->amounts)
        throw ApiError::conflict("Datele s-au schimbat de la simulare. Simulează din nou.");
    auto const now = app::iso_utc(context.clock.now());
    std::int64_t delta = 0;
    for (auto const& penalty : added) {
        call.db
            .prepare("INSERT INTO penalties (tenant_id, apartment_id, bill_id, overdue_amount, days_overdue, rate, "
                     "amount, status, calculated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 'active', ?)")
            .bind_all({ call.tenant.tenant_id, penalty.apartment_id, penalty.bill_id, penalty.overdue, penalty.days,
                penalty.rate, penalty.amount, now })
            .run();
        delta += penalty.amount;
    }
    // Marking the preview used makes a second `calculate` with the same token fail at the `used`
    // check above.
    call.db.prepare("UPDATE penalty_previews SET used_at = ? WHERE token_digest = ?")
        .bind_all({ context.clock.now(), auth::token_digest(*token) })
        .run();
    transaction.commit();
    response.json(200,
        { { "data",
            { { "message", "Penalizările au fost calculate." },
                { "bills_processed", static_cast<std::int64_t>(added.size()) },
                { "debt_delta", money_json(delta) } } } });
}

// Only penalties no bill has charged yet can be waived; a charged one would change a bill others may carry.
void waive(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    BodyReader body(call.request);
    auto const ids = body.read(PENALTY_IDS);
    auto const reason = body.text(REASON);
    // The required check only rejects a missing reason; this adds the five-character minimum,
    // reported through `body.finish()` with the other errors.
    if (reason && reason->size() < 5)
        body.errors().add("reason", "Motivul este obligatoriu (cel puțin 5 caractere).");
    body.finish();
    // When the list was not read as text, `list` stays empty and nothing is waived.
    auto const list = std::holds_alternative<std::string>(ids) ? distribution::parse_id_list(std::get<std::string>(ids))
                                                               : std::vector<std::int64_t> {};
    db::Transaction transaction(call.db);
    Json skipped = Json::array();
    std::int64_t waived = 0;
    for (auto const id : list) {
        call.db
            .prepare("UPDATE penalties SET status = 'waived', waive_reason = ?, waived_by = ?, waived_at = ? "
                     "WHERE id = ? AND tenant_id = ? AND status = 'active' AND billed_on_id IS NULL")
            .bind_all({ *reason, call.user.id, app::iso_utc(context.clock.now()), id, call.tenant.tenant_id })
            .run();
        if (call.db.changes() > 0)
            ++waived;
        else
            skipped.push_back(id);
    }
    transaction.commit();
    response.json(200,
        { { "data",
            { { "message", std::to_string(waived) + " penalizări scutite." }, { "waived", waived },
                { "skipped", skipped } } } });
}

// ---- The association's penalty settings ----

// Rates and caps are kept as percentages with four decimals, grace in whole days.
constexpr int PERCENT_DECIMALS = 4;
// The ceilings `update_tenant` accepts, in the same units as `Rule`: 0.2 % a day, a 100 % cap, and
// ten years of grace.
constexpr std::int64_t MAX_DAILY_RATE = 2000; // 0.2 %
constexpr std::int64_t MAX_CAP = PERCENT_SCALE; // 100 %
constexpr std::int64_t MAX_GRACE_DAYS = 3650;

// Only the association the caller has selected: any other id is unknown, never another association's settings.
void ensure_own_tenant(TenantRequest const& call)
{
    // Example: a caller whose selected association is 12 asking for /tenants/13 gets 404, the same
    // answer as for an id that does not exist.
    auto const id = call.request.path_id("tenantId");
    if (!id || *id != call.tenant.tenant_id)
        throw ApiError::not_found();
}

Json settings_json(Rule const& rule)
{
    auto const rate = money::decimal_json(rule.daily_rate, PERCENT_DECIMALS);
    auto const cap = money::decimal_json(rule.cap, PERCENT_DECIMALS);
    // Each setting is written under both names that `update_tenant` accepts, so a client reading
    // either spelling finds it.
    return { { "enabled", rule.enabled }, { "rate_per_day", rate }, { "daily_rate", rate },
        { "start_day_after_due", rule.grace_days }, { "start_after_days", rule.grace_days }, { "max_percent", cap },
        { "max_percentage", cap } };
}

Json tenant_json(TenantRequest const& call, tenancy::AssociationIdentity const& identity, Rule const& rule)
{
    auto record = identity_json(identity);
    record["id"] = call.tenant.tenant_id;
    record["slug"] = call.tenant.slug;
    record["settings"] = { { "penalties", settings_json(rule) } };
    return record;
}

void show_tenant(TenantRequest& call, Response& response)
{
    ensure_own_tenant(call);
    response.json(
        200, { { "data", tenant_json(call, tenancy::load_identity(call.db, call.tenant.tenant_id), rule_of(call)) } });
}

// The value under the first of two keys that was sent, with the key it came from.
std::pair<std::string, Json const*> either_key(Json const& penalties, char const* first, char const* second)
{
    // A key present with null counts as not sent, so the second name is tried; when neither is
    // sent the first name comes back with no value.
    for (auto const* key : { first, second })
        if (auto found = penalties.find(key); found != penalties.end() && !found->is_null())
            return { key, &*found };
    return { first, nullptr };
}

// A value within [0, max] in units of 10^-decimals, or an error under the key it was sent with.
void read_bounded(Json const& penalties, std::pair<char const*, char const*> keys, int decimals, std::int64_t max,
    std::string const& message, std::int64_t& target, http::ValidationErrors& errors)
{
    auto const [key, value] = either_key(penalties, keys.first, keys.second);
    if (!value)
        return;
    // A value that does not convert to whole units at this many decimals is reported under the key
    // the caller actually used.
    auto const units = money::decimal_from_json(*value, decimals, money::Rounding::Refuse);
    if (!std::holds_alternative<std::int64_t>(units) || std::get<std::int64_t>(units) < 0
        || std::get<std::int64_t>(units) > max) {
        errors.add("settings.penalties." + key, message);
        return;
    }
    target = std::get<std::int64_t>(units);
}

// A partial record: what is not sent keeps its stored value, and one refused field writes nothing.
void update_tenant(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    ensure_own_tenant(call);
    BodyReader body(call.request);
    // Identity changes and penalty fields are read into copies of the stored values; the errors
    // gathered from both are handed to `body.finish()` before the transaction opens.
    auto const& sent = body.body();
    auto& errors = body.errors();
    auto identity = tenancy::load_identity(call.db, call.tenant.tenant_id);
    bool const identity_sent = tenancy::read_identity_changes(sent, identity, errors);
    auto const settings = sent.find("settings");
    Json const* penalties = nullptr;
    if (settings != sent.end() && settings->is_object())
        if (auto found = settings->find("penalties"); found != settings->end() && found->is_object())
            penalties = &*found;
    // A body with neither identity fields nor a penalties object is refused rather than saved as
    // an empty change.
    if (!penalties && !identity_sent) {
        errors.add("settings.penalties", "Setările de penalizare lipsesc.");
        body.finish();
        return;
    }
    // Starts from the stored rule (or its defaults), so fields not sent keep their values in the
    // upsert below.
    auto rule = rule_of(call);
    if (penalties) {
        if (auto const enabled = penalties->find("enabled"); enabled != penalties->end() && !enabled->is_null()) {
            if (enabled->is_boolean())
                rule.enabled = enabled->get<bool>();
            else
                errors.add("settings.penalties.enabled", "Câmpul trebuie să fie da sau nu.");
        }
        // Rates are read with four decimals: "0.2" becomes 2000, the largest accepted.
        read_bounded(*penalties, { "rate_per_day", "daily_rate" }, PERCENT_DECIMALS, MAX_DAILY_RATE,
            "Cota zilnică trebuie să fie între 0 și 0,2%.", rule.daily_rate, errors);
        // Zero decimals: grace must be a whole number of days.
        read_bounded(*penalties, { "start_day_after_due", "start_after_days" }, 0, MAX_GRACE_DAYS,
            "Zilele de grație trebuie să fie un număr întreg între 0 și 3650.", rule.grace_days, errors);
        read_bounded(*penalties, { "max_percent", "max_percentage" }, PERCENT_DECIMALS, MAX_CAP,
            "Plafonul trebuie să fie între 0 și 100%.", rule.cap, errors);
    }
    body.finish();

    db::Transaction transaction(call.db);
    if (identity_sent)
        tenancy::store_identity(call.db, call.tenant.tenant_id, identity);
    if (penalties) {
        // The upsert writes all four fields each time, with unsent ones carrying their loaded
        // values.
        call.db
            .prepare("INSERT INTO penalty_settings (tenant_id, enabled, daily_rate, grace_days, cap, updated_at) "
                     "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (tenant_id) DO UPDATE SET enabled = excluded.enabled, "
                     "daily_rate = excluded.daily_rate, grace_days = excluded.grace_days, cap = excluded.cap, "
                     "updated_at = excluded.updated_at")
            .bind_all({ call.tenant.tenant_id, std::int64_t { rule.enabled ? 1 : 0 }, rule.daily_rate, rule.grace_days,
                rule.cap, app::iso_utc(context.clock.now()) })
            .run();
    }
    transaction.commit();
    auto record = tenant_json(call, identity, rule);
    record["message"]
        = identity_sent ? "Datele asociației au fost salvate." : "Setările de penalizare au fost salvate.";
    response.json(200, { { "data", record } });
}

}

void register_penalty_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // Every penalty route, the preview page included, needs write access to the penalty module.
    registry.declare({ "POST", "/api/v1/penalties/preview", MODULE, Access::write(), with_context(context, preview) });
    registry.declare(
        { "GET", "/api/v1/penalties/preview/{token}", MODULE, Access::write(), with_context(context, preview_page) });
    registry.declare(
        { "POST", "/api/v1/penalties/calculate", MODULE, Access::write(), with_context(context, calculate) });
    registry.declare({ "POST", "/api/v1/penalties/waive-bulk", MODULE, Access::write(), with_context(context, waive) });
    // The association's own record: its identity and the penalty settings, read and written under the same rights.
    registry.declare({ "GET", "/api/v1/tenants/{tenantId}", MODULE, Access::read(), TenantHandler(show_tenant) });
    // The read route needs no clock, so it takes a plain `TenantHandler`; the write stamps
    // `updated_at` and goes through `with_context`.
    registry.declare(
        { "PUT", "/api/v1/tenants/{tenantId}", MODULE, Access::write(), with_context(context, update_tenant) });
}

}
