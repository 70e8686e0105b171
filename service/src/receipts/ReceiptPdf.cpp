/*
 * Renders one receipt as a single PDF page and derives the file name it is downloaded under.
 * receipt_pdf draws the issuer and heading blocks side by side, then the payer, amount, words,
 * description, an optional category table, the payment method, any cancellation note and a
 * signature box. It keeps a running vertical position `y`, advancing it by the height each
 * `page.text` call returns plus a fixed gap. Category labels come from a fixed table, with a
 * fallback for unknown keys, and ISO dates are printed day first.
 */
#include "receipts/ReceiptPdf.h"

#include "billing/BillPdf.h"
#include "pdf/PdfPage.h"
#include "receipts/AmountInWords.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace treplinor::receipts {

namespace {

using pdf::Align;
using pdf::PdfPage;
using pdf::TextStyle;

std::string date_ro(std::string const& iso)
{
    // Anything shorter than a full YYYY-MM-DD date is printed unchanged rather than cut apart;
    // otherwise YYYY-MM-DD becomes DD.MM.YYYY.
    if (iso.size() < 10)
        return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

std::string method_label(std::string const& method)
{
    if (method == "cash")
        return "Numerar";
    if (method == "bank_transfer")
        return "Transfer bancar";
    if (method == "card")
        return "Card";
    // Unknown method keys are printed as they are; an empty method prints a dash instead of
    // leaving the line blank.
    return method.empty() ? "—" : method;
}

std::string spaced(std::string text)
{
    // Underscores become spaces so unlabelled keys read as words.
    std::ranges::replace(text, '_', ' ');
    return text;
}

}

std::string receipt_category_label(std::string const& key)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> LABELS { {
        { "intretinere", "Întreținere" },
        { "restante", "Restanțe" },
        { "penalitati", "Penalități" },
        { "fond_rulment", "Fond de rulment" },
        { "fond_reparatii", "Fond de reparații" },
        { "alte", "Alte" },
    } };
    // A linear scan is enough for six entries; keys not in the table fall through to the two rules
    // below.
    for (auto const& [known, label] : LABELS)
        if (known == key)
            return std::string(label);
    // An unknown fund key such as "fond_lift_nou" prints as "Fond lift nou"; any other unknown key
    // just has its underscores spaced.
    if (key.starts_with("fond_"))
        return "Fond " + spaced(key.substr(5));
    return spaced(key);
}

std::string receipt_pdf_file_name(std::string const& number)
{
    std::string plain;
    // Each run of characters other than ASCII letters and digits becomes a single dash, and a
    // leading run adds none because `plain` is still empty. For example "A/ 12" gives "A-12".
    // Bytes of non-ASCII letters count as separators too.
    for (char const c : number) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            plain += c;
        else if (!plain.empty() && plain.back() != '-')
            plain += '-';
    }
    // Trailing separators would otherwise leave a dash before ".pdf".
    while (!plain.empty() && plain.back() == '-')
        plain.pop_back();
    // A number with no usable characters still yields a valid name, "chitanta_fara-numar.pdf".
    return "chitanta_" + (plain.empty() ? std::string("fara-numar") : plain) + ".pdf";
}

std::string receipt_pdf(ReceiptPdfData const& receipt)
{
    // The watermark is only passed for cancelled receipts; an empty string means none.
    PdfPage page("Chitanța " + receipt.number, { .watermark = receipt.cancelled ? "ANULATĂ" : "" });
    constexpr double LEFT = PdfPage::MARGIN;
    constexpr double RIGHT = PdfPage::WIDTH - PdfPage::MARGIN;
    constexpr double WIDTH = RIGHT - LEFT;
    double y = PdfPage::MARGIN;

    // The issuer, top left; the document's name and number, top right.
    double const issuer_width = WIDTH * 0.55;
    // `issuer` and `heading` accumulate the height of each block so the body starts below
    // whichever of the two columns is taller.
    double issuer = page.text(LEFT, y, receipt.association, { .size = 11, .bold = true, .width = issuer_width });
    if (!receipt.fiscal_code.empty())
        issuer += page.text(LEFT, y + issuer, "CIF: " + receipt.fiscal_code, { .size = 9, .width = issuer_width });
    if (!receipt.address.empty())
        issuer += page.text(
            LEFT, y + issuer, "Adresa: " + receipt.address, { .size = 9, .grey = 0.25, .width = issuer_width });
    double heading = page.text(RIGHT, y, "CHITANȚĂ", { .size = 20, .bold = true, .align = Align::Right });
    // With an empty series, which is what DEFAULT_SERIES holds, only "Nr." and the number are
    // printed.
    auto const number
        = receipt.series.empty() ? "Nr. " + receipt.number : "Seria " + receipt.series + " nr. " + receipt.number;
    heading += page.text(RIGHT, y + heading, number, { .size = 11, .bold = true, .align = Align::Right });
    heading += page.text(RIGHT, y + heading, "Data: " + date_ro(receipt.date), { .size = 10, .align = Align::Right });
    y += std::max(issuer, heading) + 18;

    TextStyle const body { .size = 11, .width = WIDTH };
    y += page.text(LEFT, y, "Am primit de la " + receipt.payer, body) + 4;
    if (!receipt.apartment.empty())
        y += page.text(LEFT, y, receipt.apartment, body) + 4;
    y += page.text(
             LEFT, y, "suma de " + billing::lei_text(receipt.amount), { .size = 11, .bold = true, .width = WIDTH })
        + 2;
    y += page.text(LEFT, y, "adică " + amount_in_words(receipt.amount), body) + 4;
    if (!receipt.description.empty())
        y += page.text(LEFT, y, "reprezentând: " + receipt.description, body) + 10;

    // The table is drawn only when there are line items. Its Total row prints `receipt.amount`,
    // not a sum of the rows above it.
    if (!receipt.items.empty()) {
        pdf::PdfTable items(page,
            { { "Ce se plătește", WIDTH * 0.7, Align::Left, true }, { "Suma", WIDTH * 0.3, Align::Right } }, y, 9.5,
            LEFT);
        for (auto const& [category, amount] : receipt.items)
            items.row({ receipt_category_label(category), billing::lei_text(amount) });
        items.row({ "Total", billing::lei_text(receipt.amount) }, { .bold = true, .fill = 0.94 });
        // Drawing resumes below the table's last row.
        y = items.y() + 10;
    }
    y += page.text(LEFT, y, "Modalitatea de plată: " + method_label(receipt.payment_method), body) + 4;
    if (receipt.cancelled) {
        auto note = "ANULATĂ" + (receipt.cancelled_at.empty() ? "" : " la " + date_ro(receipt.cancelled_at));
        if (!receipt.cancelled_reason.empty())
            note += " · " + receipt.cancelled_reason;
        y += page.text(LEFT, y, note, { .size = 10, .bold = true, .grey = 0.2, .width = WIDTH }) + 4;
    }
    y += 28;
    page.text(RIGHT - 180, y, "Casier,", { .size = 10 });
    page.line(RIGHT - 180, y + 40, RIGHT, y + 40, 0.5, 0.3);
    page.text(RIGHT - 180, y + 43, "(semnătura și ștampila)", { .size = 7.5, .grey = 0.45 });
    // A cut line under the receipt: it takes the upper half of the sheet.
    double const cut = std::max(y + 70, PdfPage::HEIGHT / 2);
    page.line(LEFT, cut, RIGHT, cut, 0.4, 0.7);
    return page.finish();
}

}
