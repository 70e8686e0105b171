/*
 * Holds the shared pieces of the printed documents: the page setup for a print variant, and the
 * heading block that opens each document. The heading's returned y is where the caller's own
 * content starts.
 */
#include "billing/ClosedMonths.h"
#include "printing/OfficialDocuments.h"

namespace treplinor::printing {

pdf::PageSetup page_setup(pdf::Orientation orientation, PrintVariant variant)
{
    // Only drafts carry the watermark; every variant numbers its pages.
    return { .orientation = orientation, .watermark = variant.draft ? "PENTRU VERIFICARE" : "", .page_numbers = true };
}

// Stacks the lines down from the top margin, skipping the fiscal code, address and account when
// they are empty. The returned y lies 6 points below the month line.
double document_heading(pdf::PdfPage& page, MonthSheet const& sheet, std::string const& title)
{
    double const left = pdf::PdfPage::MARGIN;
    double const width = page.width() - 2 * pdf::PdfPage::MARGIN;
    double y = pdf::PdfPage::MARGIN;
    y += page.text(left, y, sheet.association, { .size = 10, .bold = true, .width = width });
    if (!sheet.fiscal_code.empty())
        y += page.text(left, y, "CIF: " + sheet.fiscal_code, { .size = 8.5, .width = width });
    if (!sheet.address.empty())
        y += page.text(left, y, sheet.address, { .size = 8.5, .grey = 0.3, .width = width });
    if (!sheet.account.empty())
        y += page.text(left, y, sheet.account, { .size = 8.5, .grey = 0.3, .width = width });
    y += 6;
    y += page.text(left, y, title, { .size = 15, .bold = true, .width = width });
    y += page.text(left, y, "Luna: " + billing::month_label(sheet.year, sheet.month), { .size = 10 });
    return y + 6;
}

}
