/*
 * Seeds one month of supplier invoices for the demo association, for the month before `now`. It
 * creates a provider for each demo invoice and then inserts the invoices through a shared helper
 * that fills dates and amounts. Two invoices are afterwards cut into distribution lines whose
 * amounts add up to the invoice total. The expense categories and staircases looked up by name
 * must already exist for the tenant.
 */
#include "demo/DemoInvoices.h"

#include "distribution/LineStore.h"
#include "distribution/MonthDistributor.h"
#include "invoices/InvoiceStore.h"

#include <array>
#include <cstdio>
#include <map>

namespace treplinor::demo {

namespace {

// The named row must exist; the table name is only ever one of this file's constants.
std::int64_t id_by_name(db::Connection& db, std::string const& table, std::int64_t tenant_id, std::string const& name)
{
    return db.query_int("SELECT id FROM " + table + " WHERE tenant_id = ? AND name = ?", { tenant_id, name }).value();
}

std::string day_of(int year, int month, int day)
{
    char text[40]; // room for any int, so the compiler can see nothing is cut
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

struct DemoInvoice {
    char const* provider;
    char const* column;
    char const* number;
    std::int64_t total; // bani
    int distribution_months;
};

// Totals use digit separators in bani, so 4'312'56 is 431256 bani, or 4312.56 lei.
constexpr DemoInvoice WATER { "Apa Nova București SA", "Apă rece", "ANB 2417731", 4'312'56, 1 };
constexpr DemoInvoice HEATING { "Termoenergetica SA", "Apă caldă", "TEB 7 160173", 18'940'30, 1 };
constexpr DemoInvoice ELECTRICITY { "Enel Energie Muntenia SA", "Energie electrică scară", "EEM 90412258", 1'284'17,
    1 };
constexpr DemoInvoice SANITATION { "Romprest Service SA", "Salubritate", "RPS 33018", 1'056'00, 1 };
constexpr DemoInvoice LIFT { "Schindler Ascensoare SRL", "Lift", "SCH 2026-1187", 1'190'00, 1 };
constexpr DemoInvoice ADMINISTRATION { "Administrare Bloc Expert SRL", "Administrare", "ABE 412", 2'400'00, 1 };
constexpr DemoInvoice REPAIRS { "Construcții Renov SRL", "Fond de reparații", "CRV 0077", 9'000'00, 3 };

}

void seed_demo_invoices(db::Connection& db, std::int64_t tenant_id, std::string const& now)
{
    int const this_year = std::stoi(now.substr(0, 4));
    int const this_month = std::stoi(now.substr(5, 2));
    // January wraps to December of the previous year. For example, now = 2025-01 gives a period of
    // 2024-12.
    int const year = this_month == 1 ? this_year - 1 : this_year;
    int const month = this_month == 1 ? 12 : this_month - 1;

    // Maps provider names to their new ids so that add() can attach each invoice to its supplier.
    std::map<std::string, std::int64_t> providers;
    for (auto const* invoice : { &WATER, &HEATING, &ELECTRICITY, &SANITATION, &LIFT, &ADMINISTRATION, &REPAIRS }) {
        db.prepare("INSERT INTO providers (tenant_id, name, is_active, created_at, updated_at) VALUES (?, ?, 1, ?, ?)")
            .bind_all({ tenant_id, std::string(invoice->provider), now, now })
            .run();
        providers[invoice->provider] = db.last_insert_id();
    }

    int day = 2;
    // Each call takes the next issue day, starting at 2, and sets a due date 15 days later.
    // Following the calls below, the days run from 2 (water) to 8 (electricity), so the latest due
    // day is 23, which exists in every month.
    auto const add = [&](DemoInvoice const& demo, auto&& adjust) {
        invoices::InvoiceFields fields;
        fields.provider_id = providers.at(demo.provider);
        fields.expense_category_id = id_by_name(db, "expense_categories", tenant_id, demo.column);
        fields.invoice_number = demo.number;
        fields.period_year = year;
        fields.period_month = month;
        fields.issue_date = day_of(this_year, this_month, day);
        fields.due_date = day_of(this_year, this_month, day + 15);
        fields.amount_total = demo.total;
        fields.distribution_months = demo.distribution_months;
        ++day;
        // adjust runs after the defaults, so it can override or add to any field before the
        // insert.
        adjust(fields);
        return invoices::insert_invoice(db, tenant_id, fields, now);
    };
    auto const no_change = [](invoices::InvoiceFields&) {};

    add(WATER, no_change);
    add(SANITATION, no_change);
    add(ADMINISTRATION, no_change);
    // The ground floors of staircase A do not use the lift.
    add(LIFT, [&](invoices::InvoiceFields& fields) {
        fields.staircase_ids = { id_by_name(db, "staircases", tenant_id, "Scara A") };
        auto ground = db.prepare("SELECT a.id FROM apartments AS a JOIN staircases AS s ON s.id = a.staircase_id "
                                 "WHERE a.tenant_id = ? AND s.name = 'Scara A' AND a.floor = 0");
        ground.bind_all({ tenant_id });
        while (ground.step())
            fields.excluded_apartment_ids.push_back(ground.int64(0));
    });
    // Spread over three months starting from the demo month itself.
    add(REPAIRS, [&](invoices::InvoiceFields& fields) {
        fields.distribution_start_year = year;
        fields.distribution_start_month = month;
    });

    // Heat by surface, hot water by consumption.
    auto const heating = add(HEATING, no_change);
    auto const hot_water = id_by_name(db, "expense_categories", tenant_id, "Apă caldă");
    // Both lines use the hot-water category. 12'500'00 is shared by shares, and the rest,
    // 18'940'30 − 12'500'00 = 6'440'30, goes by consumption, so the lines sum to the invoice
    // total.
    distribution::LineSpec heat {
        .category_id = hot_water, .amount = 12'500'00, .method = distribution::Method::PerShares
    };
    distribution::insert_line(db, tenant_id, heating, heat, std::string("Încălzire – după suprafață"), now);
    distribution::LineSpec water {
        .category_id = hot_water, .amount = HEATING.total - heat.amount, .method = distribution::Method::PerConsumption
    };
    distribution::insert_line(db, tenant_id, heating, water, std::string("Apă caldă – consum"), now);

    // The stair lighting of each staircase, read from its own meter, shared by its apartments.
    auto const electricity = add(ELECTRICITY, no_change);
    auto const lighting = id_by_name(db, "expense_categories", tenant_id, "Energie electrică scară");
    // Tracks what the staircase lines have not yet taken: 1'284'17 − 612'40 − 398'55 = 273'22.
    std::int64_t left = ELECTRICITY.total;
    constexpr std::array STAIRCASE_PARTS { std::pair { "Scara A", 612'40 }, std::pair { "Scara B", 398'55 } };
    for (auto const& [staircase, amount] : STAIRCASE_PARTS) {
        distribution::LineSpec line { .category_id = lighting,
            .amount = amount,
            .scope_type = "staircase",
            .scope_id = id_by_name(db, "staircases", tenant_id, staircase),
            .method = distribution::Method::PerApartment };
        distribution::insert_line(db, tenant_id, electricity, line, std::nullopt, now);
        left -= amount;
    }
    // The remainder goes to one more staircase line, so the three lines sum to ELECTRICITY.total.
    distribution::LineSpec rest { .category_id = lighting,
        .amount = left,
        .scope_type = "staircase",
        .scope_id = id_by_name(db, "staircases", tenant_id, "Scara 1"),
        .method = distribution::Method::PerApartment };
    distribution::insert_line(db, tenant_id, electricity, rest, std::nullopt, now);
}

}
