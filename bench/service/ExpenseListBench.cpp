// Time to lay out the payment list of the month ("cheltuieli", A4 landscape) for an association of 300 apartments
// on six staircases with twelve expense columns, in its draft variant (watermark and page numbers on every page).
#include "printing/OfficialDocuments.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace treplinor;

// 6 staircases × 50 apartments make 300 rows on the list.
constexpr int STAIRCASES = 6;
constexpr int APARTMENTS_PER_STAIRCASE = 50;
constexpr int COLUMNS = 12;
// 15 rounds: the median is times[7] of the sorted times and the maximum the last.
constexpr int ROUNDS = 15;

// Builds the month in memory with no database, so only the layout is timed.
printing::MonthSheet sheet()
{
    printing::MonthSheet month;
    month.association = "Asociația de Proprietari Mărășești 12";
    month.address = "Str. Mărășești nr. 12, Iași";
    month.year = 2026;
    month.month = 3;
    month.due_date = "2026-04-30";
    month.penalties_enabled = true;
    month.daily_rate = 2000;
    month.grace_days = 30;
    for (int c = 0; c < COLUMNS; ++c)
        month.columns.push_back("Cheltuială " + std::to_string(c + 1));
    for (int s = 0; s < STAIRCASES; ++s)
        for (int a = 0; a < APARTMENTS_PER_STAIRCASE; ++a) {
            // Two staircases per building: s = 0 and 1 go to Bloc 1, Scara 1 and 2; s = 5 goes to
            // Bloc 3, Scara 2.
            printing::SheetApartment apartment { .building = "Bloc " + std::to_string(s / 2 + 1),
                .staircase = "Scara " + std::to_string(s % 2 + 1),
                .number = std::to_string(a + 1),
                .owner = "Proprietar Ștefănescu " + std::to_string(s * 100 + a),
                .type = "apartment",
                .persons = 1 + a % 4,
                .by_column = {} };
            for (int c = 0; c < COLUMNS; ++c)
                apartment.by_column.push_back(1'000 + (a * 37 + c * 101) % 9'000);
            for (auto const amount : apartment.by_column)
                apartment.expenses += amount;
            apartment.repair_fund = 2'500;
            apartment.rolling_fund = 1'000;
            // Arrears step by 4,321 up to 17,284; every seventh apartment, from a = 0, has 123 of
            // penalties.
            apartment.arrears = (a % 5) * 4'321;
            apartment.penalties = a % 7 == 0 ? 123 : 0;
            // The total is the sum of the parts set above, so the printed figures add up.
            apartment.total_due = apartment.expenses + apartment.repair_fund + apartment.rolling_fund
                + apartment.arrears + apartment.penalties;
            month.apartments.push_back(std::move(apartment));
        }
    return month;
}

}

int main()
{
    auto const month = sheet();
    std::vector<double> times;
    std::size_t bytes = 0;
    // The sheet is made once outside the loop; each round times only expense_list_pdf, and bytes
    // keeps the size of the last PDF.
    for (int i = 0; i < ROUNDS; ++i) {
        auto const start = std::chrono::steady_clock::now();
        bytes = printing::expense_list_pdf(month, { .draft = true }).size();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    std::printf("Lista de plată „cheltuieli”: %zu apartamente, %d coloane, %zu KB\n", month.apartments.size(), COLUMNS,
        bytes / 1024);
    // times.size() / 2 is 7 for 15 rounds, the exact middle; the maximum stands in place of a p99
    // with so few rounds.
    std::printf("  p50 %.1f ms, maxim %.1f ms (țintă: sub 1000 ms)\n", times[times.size() / 2], times.back());
    return 0;
}
