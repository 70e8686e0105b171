/*
 * Loads one month's billing into a MonthSheet and supplies the text formatting the printed
 * documents share. The loader reads the month's bills, sorted by building, staircase and apartment
 * number. It then derives the expense columns from the bill lines and spreads each bill's
 * per-category sums into them. It also collects invoice lines per fund, the penalty settings and
 * the association's identity.
 */
#include "printing/MonthSheet.h"

#include "billing/BillPdf.h"
#include "money/Decimal.h"
#include "tenancy/AssociationIdentity.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace treplinor::printing {

std::string amount_text(std::int64_t bani)
{
    auto text = billing::lei_text(bani);
    return text.substr(0, text.size() - 4); // without " lei"
}

std::string date_text(std::string const& iso)
{
    // Text shorter than an ISO date, an empty string included, is returned as it came.
    if (iso.size() < 10)
        return iso;
    // "2026-03-15" becomes "15.03.2026".
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

std::string rate_text(std::int64_t ten_thousandths)
{
    // The value is held in ten-thousandths and formatted with four decimals; the decimal point
    // then becomes a comma.
    auto text = money::format_decimal(ten_thousandths, 4);
    std::ranges::replace(text, '.', ',');
    return text;
}

std::string staircase_label(SheetApartment const& apartment)
{
    // A building without staircases keeps its units on an unnamed one: the building alone names them.
    return apartment.staircase.empty() ? apartment.building : apartment.building + " · " + apartment.staircase;
}

void SheetTotals::add(SheetApartment const& apartment)
{
    expenses += apartment.expenses;
    repair_fund += apartment.repair_fund;
    rolling_fund += apartment.rolling_fund;
    arrears += apartment.arrears;
    penalties += apartment.penalties;
    total_due += apartment.total_due;
}

SheetTotals sheet_totals(MonthSheet const& sheet)
{
    SheetTotals totals;
    for (auto const& apartment : sheet.apartments)
        totals.add(apartment);
    return totals;
}

// Returns nothing when the period has no bills. The bill query's order groups each staircase's
// apartments together. Casting the number to INTEGER sorts 2 before 10, while the text number,
// then the id, break ties. Each query binds the same tenant, year and month.
std::optional<MonthSheet> load_month_sheet(db::Connection& db, std::int64_t tenant_id, int year, int month)
{
    MonthSheet sheet;
    sheet.year = year;
    sheet.month = month;
    std::vector<db::Value> const period { tenant_id, std::int64_t { year }, std::int64_t { month } };

    auto bills
        = db.prepare("SELECT b.id, bl.name, s.name, a.number, COALESCE(a.owner_name, ''), a.type, "
                     "a.person_count, b.total_amount, b.repair_fund, b.rolling_fund, b.balance_brought_forward, "
                     "b.penalties, b.total_due, b.due_date FROM bills AS b "
                     "JOIN apartments AS a ON a.id = b.apartment_id "
                     "JOIN staircases AS s ON s.id = a.staircase_id JOIN buildings AS bl ON bl.id = a.building_id "
                     "WHERE b.tenant_id = ? AND b.period_year = ? AND b.period_month = ? "
                     "ORDER BY bl.name, s.name, CAST(a.number AS INTEGER), a.number, a.id");
    bills.bind_all(period);
    std::map<std::int64_t, std::size_t> row_of_bill;
    while (bills.step()) {
        // Maps each bill id to its apartment's row, so the per-category sums below can find it.
        row_of_bill[bills.int64(0)] = sheet.apartments.size();
        sheet.apartments.push_back({ .building = bills.text(1),
            .staircase = bills.text(2),
            .number = bills.text(3),
            .owner = bills.text(4),
            .type = bills.text(5),
            .persons = bills.int64(6),
            .by_column = {},
            .expenses = bills.int64(7),
            .repair_fund = bills.int64(8),
            .rolling_fund = bills.int64(9),
            .arrears = bills.int64(10),
            .penalties = bills.int64(11),
            .total_due = bills.int64(12) });
        auto const due = bills.text(13);
        // Keeps the earliest due date among the bills; ISO dates compare correctly as strings.
        if (sheet.due_date.empty() || due < sheet.due_date)
            sheet.due_date = due;
    }
    if (sheet.apartments.empty())
        return std::nullopt;

    // The expense columns: one per category the month's lines name, in the association's column order.
    std::string const month_lines = " FROM bill_line_items AS li JOIN bills AS b ON b.id = li.bill_id "
                                    "LEFT JOIN expense_categories AS c ON c.id = li.expense_category_id "
                                    "WHERE b.tenant_id = ? AND b.period_year = ? AND b.period_month = ? ";
    // Bill lines with no matching category count as order 0 and id 0. Names with equal order and
    // id are sorted alphabetically.
    auto columns = db.prepare("SELECT li.category_name, MIN(COALESCE(c.display_order, 0)), MIN(COALESCE(c.id, 0))"
        + month_lines + "AND li.fund = 'expenses' GROUP BY li.category_name ORDER BY 2, 3, 1");
    columns.bind_all(period);
    std::map<std::string, std::size_t> column_of;
    while (columns.step()) {
        column_of[columns.text(0)] = sheet.columns.size();
        sheet.columns.push_back(columns.text(0));
    }
    // Every apartment gets a slot per column, zeroed, before the sums are added in.
    for (auto& apartment : sheet.apartments)
        apartment.by_column.assign(sheet.columns.size(), 0);
    auto shares = db.prepare(
        "SELECT li.bill_id, li.category_name, SUM(li.amount)" + month_lines + "AND li.fund = 'expenses' GROUP BY 1, 2");
    shares.bind_all(period);
    while (shares.step())
        sheet.apartments[row_of_bill.at(shares.int64(0))].by_column[column_of.at(shares.text(1))] += shares.int64(2);

    // One line per provider invoice, category and fund, across all funds. MAX gives the invoice's
    // value, and stays null only when every line's value is null. SUM gives what this month bills
    // from it. Lines are ordered expenses first, then the repair fund, then the rest.
    auto invoices = db.prepare("SELECT COALESCE(li.provider_name, ''), COALESCE(li.invoice_number, ''), "
                               "li.category_name, li.fund, MAX(li.total_invoice_amount), SUM(li.amount)"
        + month_lines
        + "GROUP BY li.provider_invoice_id, li.category_name, li.fund "
          "ORDER BY CASE li.fund WHEN 'expenses' THEN 0 WHEN 'repair_fund' THEN 1 ELSE 2 END, 1, 2, 3");
    invoices.bind_all(period);
    while (invoices.step())
        sheet.invoices.push_back({ invoices.text(0), invoices.text(1), invoices.text(2), invoices.text(3),
            invoices.is_null(4) ? std::nullopt : std::optional(invoices.int64(4)), invoices.int64(5) });

    // The LEFT JOIN still yields a row for a tenant without penalty settings, filled with the
    // defaults enabled, 2000 and 30. With no tenant row, the sheet keeps its own default values.
    auto tenant = db.prepare("SELECT COALESCE(p.enabled, 1), COALESCE(p.daily_rate, 2000), "
                             "COALESCE(p.grace_days, 30) FROM tenants AS t "
                             "LEFT JOIN penalty_settings AS p ON p.tenant_id = t.id WHERE t.id = ?");
    tenant.bind_all({ tenant_id });
    if (tenant.step()) {
        sheet.penalties_enabled = tenant.int64(0) != 0;
        sheet.daily_rate = tenant.int64(1);
        sheet.grace_days = tenant.int64(2);
    }
    auto const identity = tenancy::load_identity(db, tenant_id);
    sheet.association = identity.name;
    sheet.fiscal_code = identity.fiscal_code;
    sheet.address = tenancy::printed_address(db, tenant_id, identity);
    sheet.account = identity.account_line();
    return sheet;
}

}
