/*
 * Renders the month's calculation basis as a portrait PDF. Under the shared heading come three
 * listings of invoice lines, for monthly expenses, the repair fund and the rolling fund. Each
 * listing ends in a bold total of the amounts billed this month. A step-by-step table then adds
 * the sheet totals up to the amount to collect, followed by three signature slots.
 */
#include "printing/OfficialDocuments.h"

#include <array>
#include <vector>

namespace treplinor::printing {

using pdf::Align;
using pdf::PdfPage;

std::string calculation_basis_pdf(MonthSheet const& sheet, PrintVariant variant)
{
    PdfPage page("Bază de calcul", page_setup(pdf::Orientation::Portrait, variant));
    double const left = PdfPage::MARGIN;
    double const width = page.width() - 2 * left;
    double y = document_heading(page, sheet, "BAZA DE CALCUL A LISTEI DE PLATĂ");

    auto const totals = sheet_totals(sheet);

    // Lists only the invoice lines whose fund equals `fund`. The sum counts the amount billed this
    // month, not the invoice value. A missing invoice value leaves its cell empty, and an empty
    // provider shows as a dash.
    auto listing = [&](std::string const& title, std::string const& fund, std::string const& total_label) {
        y += page.text(left, y, title, { .size = 11, .bold = true }) + 4;
        pdf::PdfTable table(page,
            { { "Furnizor", width * 0.27, Align::Left, true }, { "Factura", width * 0.14, Align::Left, true },
                { "Categorie", width * 0.25, Align::Left, true },
                { "Valoare factură", width * 0.16, Align::Right, true },
                { "În calculul lunii", width * 0.18, Align::Right, true } },
            y, 8.5);
        std::int64_t sum = 0;
        for (auto const& invoice : sheet.invoices) {
            if (invoice.fund != fund)
                continue;
            table.row({ invoice.provider.empty() ? "—" : invoice.provider, invoice.invoice_number, invoice.category,
                invoice.invoice_total ? amount_text(*invoice.invoice_total) : "", amount_text(invoice.billed) });
            sum += invoice.billed;
        }
        table.row({ total_label, "", "", "", amount_text(sum) }, { .bold = true, .fill = 0.9 });
        // The next block starts 14 points below this table's last rule.
        y = table.y() + 14;
    };
    listing("Facturile lunii", "expenses", "Total cheltuieli");
    listing("Fondul de reparații", "repair_fund", "Total fond de reparații");
    listing("Fondul de rulment", "rolling_fund", "Total fond de rulment");

    // Starts a new page unless 160 points are left, so the steps' heading and its table begin on
    // the same page.
    if (y + 160 > page.height() - PdfPage::MARGIN) {
        page.new_page();
        y = PdfPage::MARGIN;
    }
    y += page.text(left, y, "Calculul totalului de încasat", { .size = 11, .bold = true }) + 4;
    // Columns for the operator sign, the label and the amount; the first two have empty headers.
    pdf::PdfTable steps(page,
        { { "", width * 0.06, Align::Center }, { "", width * 0.64 }, { "Suma (lei)", width * 0.3, Align::Right } }, y,
        9.5);
    steps.row({ "", "Cheltuielile lunii", amount_text(totals.expenses) });
    steps.row({ "+", "Fond de reparații", amount_text(totals.repair_fund) });
    steps.row({ "+", "Fond de rulment", amount_text(totals.rolling_fund) });
    steps.row({ "+", "Restanțe reportate", amount_text(totals.arrears) });
    steps.row({ "+", "Penalizări", amount_text(totals.penalties) });
    steps.row({ "=", "Total de încasat", amount_text(totals.total_due) }, { .bold = true, .fill = 0.88 });
    y = steps.y() + 40;

    constexpr std::array<char const*, 3> SIGNERS { "Președinte", "Administrator", "Cenzor" };
    // Each of the three signers gets a third of the usable width, e.g. (595.28 − 96) / 3 ≈ 166.4
    // points. The signature line stops 24 points short of the next slot.
    double const slot = width / SIGNERS.size();
    for (std::size_t i = 0; i < SIGNERS.size(); ++i) {
        double const x = left + slot * static_cast<double>(i);
        page.text(x, y, SIGNERS[i], { .size = 10, .bold = true });
        page.line(x, y + 44, x + slot - 24, y + 44, 0.5, 0.3);
        page.text(x, y + 47, "(nume, semnătură)", { .size = 7.5, .grey = 0.45 });
    }
    return page.finish();
}

}
