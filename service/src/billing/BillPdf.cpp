/*
 * Renders one apartment's bill as a single A4 PDF page, along with the Romanian-style text helpers
 * the page prints with. bill_pdf moves a vertical cursor y down the page: it adds each page.text
 * call's returned height to y, so blocks stack in call order. Amounts are integer bani formatted
 * by lei_text, and quantities and unit prices are scaled integers turned into comma decimals by
 * decimal_ro. Expense lines stop early to leave room for the totals breakdown, which prints the
 * bill's stored figures. bill_pdf_file_name derives the download name from the apartment number
 * and the period.
 */
#include "billing/BillPdf.h"

#include "billing/ClosedMonths.h"
#include "money/Decimal.h"
#include "pdf/PdfPage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace treplinor::billing {

namespace {

using pdf::Align;
using pdf::PdfPage;
using pdf::TextStyle;

// Decimals with a comma, as Romanian readers write them.
std::string decimal_ro(std::int64_t units, int decimals, int at_least = 0)
{
    auto text = money::format_decimal(units, decimals);
    auto point = text.find('.');
    // Pads the fraction with zeros up to at_least digits, adding a point first when the text has
    // none; for example, a text "3.5" with at_least 2 becomes "3,50" and "7" becomes "7,00".
    if (at_least > 0) {
        if (point == std::string::npos) {
            point = text.size();
            text += '.';
        }
        while (static_cast<int>(text.size() - point - 1) < at_least)
            text += '0';
    }
    // The comma swap runs last, so the padding above can still find the '.' that separates the
    // fraction.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string date_ro(std::string const& iso)
{
    // Anything shorter than YYYY-MM-DD is printed unchanged; otherwise the parts are reordered to
    // DD.MM.YYYY.
    if (iso.size() < 10)
        return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

std::string method_label(std::string_view method)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> LABELS { {
        { "per_apartment", "pe apartament" },
        { "per_person", "pe persoană" },
        { "per_quota", "pe cotă-parte" },
        { "per_shares", "pe suprafață (mp)" },
        { "per_consumption", "pe consum (contor)" },
        { "per_meter_count", "pe număr de contoare" },
        { "per_parameter", "proporțional cu un parametru" },
        { "manual", "sume manuale" },
        { "passthrough", "repartizat integral" },
        { "per_consumption_difference", "diferență, pe consum" },
        { "per_consumption_distributor_difference", "diferență distribuitor" },
        { "per_person_difference", "diferență pe persoană" },
    } };
    // An unknown method yields an empty string, which leaves the detail column blank.
    for (auto const& [key, label] : LABELS)
        if (key == method)
            return std::string(label);
    return {};
}

std::string line_detail(BillPdfLine const& line)
{
    // The line shows quantity × price only when both are present; quantity is in thousandths (3
    // decimals) and the price in ten-thousandths, printed with at least 2 decimals.
    if (line.quantity && line.unit_price)
        return decimal_ro(*line.quantity, 3) + (line.unit.empty() ? "" : " " + line.unit) + " × "
            + decimal_ro(*line.unit_price, 4, 2) + " lei";
    return method_label(line.method);
}

constexpr double LEFT = PdfPage::MARGIN;
constexpr double RIGHT = PdfPage::WIDTH - PdfPage::MARGIN;
// Room kept under the expense lines for the total's breakdown and the footer.
constexpr double TOTALS_HEIGHT = 250;

}

std::string lei_text(std::int64_t bani)
{
    bool const negative = bani < 0;
    // Magnitude as unsigned so that the most negative amount does not overflow.
    auto const magnitude = negative ? 0 - static_cast<std::uint64_t>(bani) : static_cast<std::uint64_t>(bani);
    char cents[4];
    std::snprintf(cents, sizeof cents, "%02u", static_cast<unsigned>(magnitude % 100));
    auto const whole = std::to_string(magnitude / 100);
    std::string grouped;
    // Puts a '.' before every digit that has a multiple of three digits after it; for example,
    // -123456 gives whole "1234" and cents "56", then "1.234", so the result is "-1.234,56 lei".
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += '.';
        grouped += whole[i];
    }
    return (negative ? "-" : "") + grouped + "," + cents + " lei";
}

std::string bill_pdf_file_name(std::string const& apartment_number, int year, int month)
{
    std::string number;
    // Letters and digits are kept, and each run of other characters collapses to one dash; a
    // leading run is dropped because number is still empty. For example, "12 / B" becomes "12-B".
    for (char const c : apartment_number) {
        bool const plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (plain)
            number += c;
        else if (!number.empty() && number.back() != '-')
            number += '-';
    }
    // Removes a dash left by trailing punctuation; a number with no letters or digits falls back
    // to "fara-numar".
    while (!number.empty() && number.back() == '-')
        number.pop_back();
    if (number.empty())
        number = "fara-numar";
    char period[32];
    // The modulo keeps year and month within four and two digits, so the period part stays short.
    std::snprintf(period, sizeof period, "%04d-%02d", year % 10000, month % 100);
    return "lista-plata-ap-" + number + "-" + period + ".pdf";
}

std::string bill_pdf(BillPdfData const& bill)
{
    auto const period = month_label(bill.year, bill.month);
    PdfPage page("Listă de plată · Ap. " + bill.apartment_number + " · " + period);
    double y = PdfPage::MARGIN;

    y += page.text(LEFT, y, bill.association, { .size = 10, .bold = true, .grey = 0.35, .width = RIGHT - LEFT });
    // Whom the payer pays and into which account; a line only for what the association has filled in.
    for (auto const& detail :
        { bill.fiscal_code.empty() ? std::string() : "CIF: " + bill.fiscal_code, bill.address, bill.account })
        if (!detail.empty())
            y += page.text(LEFT, y, detail, { .size = 8.5, .grey = 0.35, .width = RIGHT - LEFT });
    y += 6;
    y += page.text(LEFT, y, "Listă de plată", { .size = 22, .bold = true });
    y += 4;
    std::string apartment = "Ap. " + bill.apartment_number;
    if (!bill.building.empty())
        apartment += " · " + bill.building;
    if (!bill.staircase.empty())
        apartment += " · sc. " + bill.staircase;
    y += page.text(LEFT, y, apartment, { .size = 12, .bold = true, .width = RIGHT - LEFT });
    y += 2;
    y += page.text(LEFT, y, "Perioada: " + period, { .size = 10 });
    y += page.text(
        LEFT, y, "Emisă: " + date_ro(bill.issue_date) + "    Scadentă: " + date_ro(bill.due_date), { .size = 10 });
    y += 16;

    // The month's expense lines.
    constexpr double AMOUNT_WIDTH = 90;
    constexpr double DETAIL_LEFT = 300;
    TextStyle const header { .size = 8.5, .bold = true, .grey = 0.35 };
    // The column headers do not advance y; only the last one does, so all three sit on the same
    // row.
    page.text(LEFT, y, "CHELTUIELI", header);
    page.text(DETAIL_LEFT, y, "DETALII", header);
    y += page.text(RIGHT, y, "SUMĂ", { .size = 8.5, .bold = true, .grey = 0.35, .align = Align::Right });
    y += 3;
    page.line(LEFT, y, RIGHT, y);
    y += 4;
    // Expense lines may not start below this point, which keeps TOTALS_HEIGHT free for the
    // breakdown and the footer.
    double const lines_end = PdfPage::HEIGHT - PdfPage::MARGIN - TOTALS_HEIGHT;
    std::size_t shown = 0;
    for (auto const& line : bill.lines) {
        // Lines that do not fit are skipped rather than moved to a second page; shown counts the
        // printed ones for the note below.
        if (y > lines_end)
            break;
        std::string const description = line.description.empty() ? "—" : line.description;
        double const described = page.text(LEFT, y, description, { .size = 9.5, .width = DETAIL_LEFT - LEFT - 10 });
        double const detailed = page.text(DETAIL_LEFT, y, line_detail(line),
            { .size = 8.5, .grey = 0.3, .width = RIGHT - DETAIL_LEFT - AMOUNT_WIDTH });
        page.text(RIGHT, y, lei_text(line.amount), { .size = 9.5, .align = Align::Right });
        // Description and detail wrap independently, so the row advances by the taller of the two.
        y += std::max(described, detailed) + 3;
        ++shown;
    }
    std::string note;
    if (bill.lines.empty())
        note = "Lista nu are rânduri de cheltuieli detaliate.";
    else if (shown < bill.lines.size())
        note = "… și încă " + std::to_string(bill.lines.size() - shown) + " rânduri, cuprinse în totalul de mai jos.";
    if (!note.empty())
        y += page.text(LEFT, y, note, { .size = 9, .grey = 0.4 }) + 3;
    page.line(LEFT, y, RIGHT, y);
    y += 18;

    // How the total is made: the bill's own figures, with the sign each adds.
    y += page.text(LEFT, y, "Cum se face totalul", { .size = 12, .bold = true });
    y += 6;
    // Each row advances y itself. A zero amount on an ordinary row is greyed out, while the strong
    // total rows keep full contrast.
    auto row = [&](std::string const& sign, std::string const& label, std::int64_t amount, bool strong) {
        TextStyle const style {
            .size = strong ? 11.0 : 10.0, .bold = strong, .grey = amount == 0 && !strong ? 0.5 : 0
        };
        page.text(LEFT, y, sign, style);
        page.text(LEFT + 14, y, label, style);
        TextStyle right = style;
        right.align = Align::Right;
        y += page.text(RIGHT, y, lei_text(amount), right) + 4;
    };
    row("", "Cheltuielile lunii", bill.expenses, false);
    row("+", "Fond de reparații", bill.repair_fund, false);
    row("+", "Fond de rulment", bill.rolling_fund, false);
    row("+", "Restanță reportată", bill.brought_forward, false);
    row("+", "Penalizări", bill.penalties, false);
    page.line(LEFT, y, RIGHT, y);
    y += 4;
    row("", "Total de plată", bill.total_due, true);
    row("−", "Încasat", bill.paid, false);
    // The shaded band is drawn before the last row, so the row's text is painted over it.
    page.fill_rectangle(LEFT - 4, y - 2, RIGHT - LEFT + 8, 22, 0.92);
    row("", "Rest de plată", bill.to_pay, true);

    // The footer sits at a fixed height above the bottom margin, whatever y has reached.
    page.text(LEFT, PdfPage::HEIGHT - PdfPage::MARGIN - 10, "Listă de plată emisă prin Treplinor · " + bill.association,
        { .size = 7.5, .grey = 0.45 });
    return page.finish();
}

}
