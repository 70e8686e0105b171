/*
 * Renders the month's summary as a portrait PDF: first a table of what each invoice or column
 * billed, then the apartments' figures grouped by type and by staircase, then the grand total due.
 * Group sums one set of apartments, and grouped() builds those groups from a label function.
 * month_summary_pdf moves a single running y down the page and starts a new page when too little
 * room is left before a section or the closing line.
 */
#include "printing/OfficialDocuments.h"

#include <map>
#include <vector>

namespace treplinor::printing {

namespace {

using pdf::Align;
using pdf::PdfPage;

// Unknown types print as stored, so a new type still gets its own group.
std::string type_label(std::string const& type)
{
    if (type == "apartment")
        return "Apartamente";
    if (type == "commercial")
        return "Spații comerciale";
    return type;
}

// Any fund other than the two named ones, "expenses" included, is labelled as an ordinary expense.
std::string fund_label(std::string const& fund)
{
    if (fund == "repair_fund")
        return "Fond de reparații";
    if (fund == "rolling_fund")
        return "Fond de rulment";
    return "Cheltuieli";
}

struct Group {
    std::string label;
    std::int64_t apartments = 0;
    std::int64_t persons = 0;
    std::int64_t charged = 0; // expenses and funds of the month
    std::int64_t arrears = 0;
    std::int64_t penalties = 0;
    std::int64_t total_due = 0;

    void add(SheetApartment const& apartment)
    {
        ++apartments;
        persons += apartment.persons;
        // Only the month's three charges go into charged; arrears and penalties keep their own
        // columns.
        charged += apartment.expenses + apartment.repair_fund + apartment.rolling_fund;
        arrears += apartment.arrears;
        penalties += apartment.penalties;
        total_due += apartment.total_due;
    }

    std::vector<std::string> cells() const
    {
        return { label, std::to_string(apartments), std::to_string(persons), amount_text(charged), amount_text(arrears),
            amount_text(penalties), amount_text(total_due) };
    }
};

// Groups in the order they first appear.
std::vector<Group> grouped(MonthSheet const& sheet, std::string (*key)(SheetApartment const&))
{
    // index maps a label to its position in groups, so the vector keeps the order in which labels
    // first appear. For types apartment, commercial, apartment the result is Apartamente with two
    // apartments, then Spații comerciale with one.
    std::vector<Group> groups;
    std::map<std::string, std::size_t> index;
    for (auto const& apartment : sheet.apartments) {
        auto const label = key(apartment);
        auto [found, added] = index.try_emplace(label, groups.size());
        if (added)
            groups.push_back({ .label = label });
        groups[found->second].add(apartment);
    }
    return groups;
}

}

std::string month_summary_pdf(MonthSheet const& sheet, PrintVariant variant)
{
    PdfPage page("Centralizator", page_setup(pdf::Orientation::Portrait, variant));
    double const left = PdfPage::MARGIN;
    // The usable width. The column fractions of each table add up to 1.0: 0.3+0.3+0.2+0.2, and
    // 0.28+0.08+0.08+0.16+0.13+0.13+0.14.
    double const width = page.width() - 2 * left;
    double y = document_heading(page, sheet, "CENTRALIZATOR AL CHELTUIELILOR");

    y += page.text(left, y, "Pe furnizori și categorii", { .size = 11, .bold = true }) + 4;
    std::vector<pdf::TableColumn> const by_provider { { "Furnizor", width * 0.3, Align::Left, true },
        { "Categorie", width * 0.3, Align::Left, true }, { "Fel", width * 0.2, Align::Left, true },
        { "Suma lunii (lei)", width * 0.2, Align::Right, true } };
    pdf::PdfTable providers(page, by_provider, y, 8.5);
    std::int64_t billed = 0;
    // A column without an invoice has an empty provider and prints a dash; the bold last row is
    // the sum of billed over all rows.
    for (auto const& invoice : sheet.invoices) {
        providers.row({ invoice.provider.empty() ? "—" : invoice.provider, invoice.category, fund_label(invoice.fund),
            amount_text(invoice.billed) });
        billed += invoice.billed;
    }
    providers.row({ "Total cheltuieli și fonduri", "", "", amount_text(billed) }, { .bold = true, .fill = 0.9 });
    y = providers.y() + 16;

    std::vector<pdf::TableColumn> const by_group { { "", width * 0.28, Align::Left, true },
        { "Nr. ap.", width * 0.08, Align::Right }, { "Pers.", width * 0.08, Align::Right },
        { "Cheltuieli și fonduri", width * 0.16, Align::Right, true }, { "Restanțe", width * 0.13, Align::Right },
        { "Penalizări", width * 0.13, Align::Right }, { "Total de plată", width * 0.14, Align::Right, true } };
    // Summed once over all apartments and reused as the closing row of both grouped tables, so
    // both tables end on the same figures.
    Group total { .label = "TOTAL GENERAL" };
    for (auto const& apartment : sheet.apartments)
        total.add(apartment);
    auto section = [&](std::string const& title, std::string const& first_column, std::vector<Group> const& groups) {
        auto columns = by_group;
        columns.front().label = first_column;
        // A new page starts when fewer than 80 points remain above the bottom margin, leaving room
        // for the title together with its first rows.
        if (y + 80 > page.height() - PdfPage::MARGIN) {
            page.new_page();
            y = PdfPage::MARGIN;
        }
        y += page.text(left, y, title, { .size = 11, .bold = true }) + 4;
        pdf::PdfTable table(page, columns, y, 8.5);
        for (auto const& group : groups)
            table.row(group.cells());
        table.row(total.cells(), { .bold = true, .fill = 0.9 });
        y = table.y() + 16;
    };
    section(
        "Pe tipuri de apartament", "Tip", grouped(sheet, [](SheetApartment const& a) { return type_label(a.type); }));
    section("Pe scări", "Scara", grouped(sheet, [](SheetApartment const& a) { return staircase_label(a); }));

    // The same check for the single closing line, which needs only 30 points.
    if (y + 30 > page.height() - PdfPage::MARGIN) {
        page.new_page();
        y = PdfPage::MARGIN;
    }
    page.text(
        left, y, "Total general de plată: " + amount_text(total.total_due) + " lei", { .size = 11, .bold = true });
    return page.finish();
}

}
