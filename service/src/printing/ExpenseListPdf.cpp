/*
 * Renders the monthly payment list as a landscape PDF table. It has one row per apartment,
 * followed by as many expense columns as the sheet names and six total columns. Apartments are
 * grouped by their staircase label, and each group ends with a subtotal row. A final row gives the
 * whole association's total. The grouping relies on the apartments of one staircase being
 * consecutive in the sheet.
 */
#include "printing/OfficialDocuments.h"

#include <algorithm>
#include <vector>

namespace treplinor::printing {

namespace {

using pdf::Align;
using pdf::PdfPage;
using pdf::TableColumn;

// The figures of one row, in the order of the table's money columns.
struct Figures {
    // Per expense-column sums, grown to the longest by_column seen, so the first apartment added
    // sizes it.
    std::vector<std::int64_t> columns;
    SheetTotals totals;
    std::int64_t persons = 0;

    void add(SheetApartment const& apartment)
    {
        if (columns.size() < apartment.by_column.size())
            columns.resize(apartment.by_column.size(), 0);
        for (std::size_t i = 0; i < apartment.by_column.size(); ++i)
            columns[i] += apartment.by_column[i];
        totals.add(apartment);
        persons += apartment.persons;
    }

    // The cells follow the table's column order: the first two texts, persons, one cell per
    // expense column, and then the six totals. An expense cell whose sum is zero stays empty.
    std::vector<std::string> cells(std::string first, std::string second, std::size_t column_count) const
    {
        std::vector<std::string> row { std::move(first), std::move(second), std::to_string(persons) };
        for (std::size_t i = 0; i < column_count; ++i)
            row.push_back(i < columns.size() && columns[i] != 0 ? amount_text(columns[i]) : "");
        for (auto const amount : { totals.expenses, totals.repair_fund, totals.rolling_fund, totals.arrears,
                 totals.penalties, totals.total_due })
            row.push_back(amount_text(amount));
        return row;
    }
};

}

std::string expense_list_pdf(MonthSheet const& sheet, PrintVariant variant)
{
    PdfPage page("Lista de plată · cheltuieli", page_setup(pdf::Orientation::Landscape, variant));
    double y = document_heading(page, sheet, "LISTA DE PLATĂ — CHELTUIELI");
    // ISO dates print as day.month.year; the penalty terms are added only when penalties are
    // enabled.
    std::string terms = "Scadență: " + date_text(sheet.due_date);
    if (sheet.penalties_enabled)
        terms += " · Penalizare: " + rate_text(sheet.daily_rate) + "% pe zi de întârziere, după "
            + std::to_string(sheet.grace_days) + " de zile de la scadență";
    else
        terms += " · Fără penalizări de întârziere";
    y += page.text(PdfPage::MARGIN, y, terms, { .size = 9.5, .bold = true }) + 8;

    // Fixed columns first; the money columns share what is left, and the text shrinks with them.
    double const usable = page.width() - 2 * PdfPage::MARGIN;
    std::vector<TableColumn> columns { { "Ap.", 26, Align::Left }, { "Proprietar", 78, Align::Left, true },
        { "Pers.", 26, Align::Right } };
    // One column per expense category, plus the six total columns.
    std::size_t const money_columns = sheet.columns.size() + 6;
    double fixed = 0;
    for (auto const& column : columns)
        fixed += column.width;
    // Example: usable is 841.89 − 96 = 745.89. Taking away the 130 fixed points leaves 615.89, and
    // with 4 categories the 10 money columns each get min(62, 61.59). The font is then 61.59 / 7.2
    // ≈ 8.55, clamped to 7.5. With 14 categories, 20 columns get 30.79 points and the font falls
    // to the 4.5 floor.
    double const money_width = std::min(62.0, (usable - fixed) / static_cast<double>(money_columns));
    double const size = std::clamp(money_width / 7.2, 4.5, 7.5);
    for (auto const& name : sheet.columns)
        columns.push_back({ name, money_width, Align::Right, true });
    for (auto const* label :
        { "Total cheltuieli", "Fond reparații", "Fond rulment", "Restanțe", "Penalizări", "Total de plată" })
        columns.push_back({ label, money_width, Align::Right, true });

    pdf::PdfTable table(page, columns, y, size);
    Figures all;
    std::size_t i = 0;
    while (i < sheet.apartments.size()) {
        auto const& first = sheet.apartments[i];
        auto const label = staircase_label(first);
        // Leaves 40 points for the staircase's heading row and its first rows, so the heading does
        // not sit alone at a page's foot.
        table.keep_room(40);
        // The label goes in the first column only. Drawn with no wrap width, it is not cut at that
        // column's edge.
        table.row({ label }, { .bold = true, .fill = 0.96 });
        Figures staircase;
        for (; i < sheet.apartments.size() && staircase_label(sheet.apartments[i]) == label; ++i) {
            auto const& apartment = sheet.apartments[i];
            // A Figures of one apartment reuses the same cell formatting as the subtotals.
            Figures one;
            one.add(apartment);
            table.row(one.cells(apartment.number, apartment.owner, sheet.columns.size()));
            staircase.add(apartment);
            all.add(apartment);
        }
        table.row(staircase.cells("Total " + label, "", sheet.columns.size()), { .bold = true, .fill = 0.92 });
    }
    table.row(all.cells("TOTAL ASOCIAȚIE", "", sheet.columns.size()), { .bold = true, .fill = 0.85 });
    return page.finish();
}

}
