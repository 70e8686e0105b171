/*
 * Tests the three monthly documents (expense list, summary sheet and calculation basis) as PDFs,
 * fetched over HTTP from a service fixture. The fixture class builds one association with two
 * staircases, three apartments and three per-apartment expense columns. generate_march then sets
 * shares, records three invoices and generates the March bills. Each test fetches a document,
 * extracts its text with pdf_text, and checks the response headers, the printed identity and
 * totals, the draft watermark, paging and the refusals. grand_total rebuilds the expected grand
 * total from the bills API, independently of the printed documents.
 */
#include "printing/MonthSheet.h"
#include "support/PdfText.h"
#include "support/ServiceFixture.h"

#include <map>

namespace treplinor::testing {
namespace {

// Two staircases of one building; names carry markup characters and old cedilla letters, which print as written.
class PrintingTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because the helpers below use the client and database it
        // prepares.
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Ţărăncuța <&>");
        auto const building = add_building(m_tenant, "Bloc A");
        m_stair_a = add_staircase(m_tenant, building, "Scara A");
        auto const stair_b = add_staircase(m_tenant, building, "Scara B");
        m_apartments = { add_apartment(m_tenant, m_stair_a, "1", "Ştefan & <i>Popa</i>"),
            add_apartment(m_tenant, m_stair_a, "2", "Ana Ţurcanu"),
            add_apartment(m_tenant, stair_b, "3", "Ioana Mățău") };
        // m_admin must be set before created() is called, since every creation posts with these
        // headers.
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
        // Gives the tenant the identity lines (fiscal code, address, bank account) that the first
        // test looks for in every document.
        set_identity(m_tenant);
        m_provider = created("/api/v1/providers", { { "name", "Apa Nova SA" } });
        m_water = created(
            "/api/v1/expense-categories", { { "name", "Apă rece" }, { "distribution_method", "per_apartment" } });
        m_light = created(
            "/api/v1/expense-categories", { { "name", "Iluminat scară" }, { "distribution_method", "per_apartment" } });
        m_repair = created("/api/v1/expense-categories",
            { { "name", "Fond de reparații" }, { "distribution_method", "per_apartment" } });
    }

    std::int64_t created(std::string const& path, Json const& body)
    {
        auto reply = m_client->post(path, body, m_admin);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        // Returns data.id, or 0 when data has no id.
        return reply.json["data"].value("id", std::int64_t { 0 });
    }

    void add_invoice(std::int64_t column, std::string const& number, std::string const& total)
    {
        created("/api/v1/provider-invoices",
            { { "provider_id", m_provider }, { "expense_category_id", column }, { "invoice_number", number },
                { "year", 2026 }, { "month", 3 }, { "issue_date", "2026-03-02" }, { "amount_total", total },
                { "amount_paid", 0 } });
    }

    void generate_march()
    {
        // Splits 1,000,000 share units evenly and gives the remainder to the first apartment, so
        // the shares sum exactly. With 3 apartments each gets 333,333 and the first 333,334. With
        // 90 apartments each gets 11,111 and the first 11,121.
        std::vector<std::int64_t> shares(
            m_apartments.size(), 1'000'000 / static_cast<std::int64_t>(m_apartments.size()));
        shares.front() += 1'000'000 % static_cast<std::int64_t>(m_apartments.size());
        set_shares(m_apartments, shares);
        // The three invoices total 100.01 + 30.00 + 60.00 = 190.01, the general total the summary
        // sheet must print. 100.01 also does not divide evenly over three apartments.
        add_invoice(m_water, "AN 100", "100.01");
        add_invoice(m_light, "EL 7", "30.00");
        add_invoice(m_repair, "FR 2", "60.00");
        auto reply = m_client->post("/api/v1/bills/generate", { { "year", 2026 }, { "month", 3 } }, m_admin);
        ASSERT_EQ(reply.status, 201) << reply.body;
    }

    // The sum of the month's bills' own totals, as the documents must print it.
    std::string grand_total()
    {
        // per_page=999 fetches every bill in one page, including the 90 of the long-list test.
        auto reply = m_client->get("/api/v1/bills/all?year=2026&month=3&per_page=999", m_admin);
        std::int64_t bani = 0;
        for (auto const& bill : reply.json["data"])
            bani += std::llround(bill["total_due"].get<double>() * 100);
        return printing::amount_text(bani);
    }

    Reply document(std::string const& name, bool draft, Headers const& headers = {})
    {
        // draft is sent as "1" or "0". Empty headers fall back to the admin's.
        return m_client->get("/api/v1/bills/" + name + "-pdf?year=2026&month=3&draft=" + (draft ? "1" : "0"),
            headers.empty() ? m_admin : headers);
    }

    std::int64_t m_tenant = 0, m_stair_a = 0, m_provider = 0, m_water = 0, m_light = 0, m_repair = 0;
    std::vector<std::int64_t> m_apartments;
    Headers m_admin;
};

TEST_F(PrintingTest, EachDocumentPrintsTheMonthWithItsTotalsAndTheWatermarkOnlyOnDrafts)
{
    generate_march();
    auto const total = grand_total();
    struct Case {
        std::string name;
        std::string file;
        std::vector<std::string> expected;
    };
    // Each case gives the endpoint's name, the file name stem expected in Content-Disposition, and
    // strings that must appear in the extracted text.
    std::vector<Case> const cases {
        { "cheltuieli", "cheltuieli_2026_3",
            { "LISTA DE PLATĂ — CHELTUIELI", "Luna: Martie 2026", "Scadență: ", "Penalizare: 0,2% pe zi",
                "Bloc A · Scara A", "Bloc A · Scara B", "Total Bloc A · Scara A", "Total Bloc A · Scara B",
                "TOTAL ASOCIAȚIE", "Apă rece", "Iluminat scară", "33,34", "Pagina 1 / 1" } },
        { "centralizator", "centralizator_2026_3",
            { "CENTRALIZATOR AL CHELTUIELILOR", "Apa Nova SA", "Pe tipuri de apartament", "Apartamente", "Pe scări",
                "Bloc A · Scara B", "TOTAL GENERAL", "190,01", "Total general de plată: " + total + " lei" } },
        { "baza-calcul", "baza_calcul_2026_3",
            { "BAZA DE CALCUL A LISTEI DE PLATĂ", "AN 100", "EL 7", "FR 2", "100,01", "Total cheltuieli",
                "Total fond de reparații", "Restanțe reportate", "Total de încasat", "Președinte", "Administrator",
                "Cenzor" } },
    };
    for (auto const& c : cases) {
        for (bool const draft : { false, true }) {
            auto reply = document(c.name, draft);
            ASSERT_EQ(reply.status, 200) << c.name << " " << reply.body;
            EXPECT_EQ(reply.header("Content-Type"), "application/pdf");
            // Drafts get a "_draft" suffix before ".pdf".
            EXPECT_EQ(reply.header("Content-Disposition"),
                "attachment; filename=\"" + c.file + (draft ? "_draft" : "") + ".pdf\"");
            auto const text = flat(pdf_text(m_dir, reply.body));
            // Pages are counted as the form feed characters in the extracted text.
            auto const pages = occurrences(text, "\f");
            // In raw extraction the watermark must appear once per page on a draft and never on a
            // final document.
            EXPECT_EQ(watermarks(pdf_text(m_dir, reply.body, "-raw"), "PENTRU VERIFICARE"), draft ? pages : 0U)
                << c.name;
            // The name's markup characters and cedilla letters must come out verbatim, not
            // interpreted or replaced.
            EXPECT_NE(text.find("Asociația Ţărăncuța <&>"), std::string::npos) << c.name;
            for (auto const* identity :
                { "CIF: RO998877", "Str. Florilor 3, Iași, Iași", "IBAN: RO49AAAA1B31007593840000 · Banca Test" })
                EXPECT_NE(text.find(identity), std::string::npos) << c.name << ": " << identity << "\n" << text;
            EXPECT_NE(text.find(total), std::string::npos) << c.name << " grand total " << total << "\n" << text;
            for (auto const& expected : c.expected)
                EXPECT_NE(text.find(expected), std::string::npos) << c.name << ": " << expected << "\n" << text;
            // Only the expense list prints owners, so the other documents stop here.
            if (c.name != "cheltuieli")
                continue;
            for (auto const* owner : { "Ştefan & <i>Popa</i>", "Ana Ţurcanu", "Ioana Mățău" }) {
                // Exactly one occurrence per owner: no name is dropped, and none is repeated under
                // another staircase or on another page.
                EXPECT_EQ(occurrences(text, owner), 1U) << owner << "\n" << text;
            }
        }
    }
}

TEST_F(PrintingTest, RefusesWhatCannotBePrinted)
{
    generate_march();
    // April has no generated bills, so the document does not exist and the reply carries the
    // generic not-found message.
    auto const missing = m_client->get("/api/v1/bills/cheltuieli-pdf?year=2026&month=4&draft=0", m_admin);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.json["message"], "Resursa căutată nu există.") << missing.body;
    // A document name outside the three known ones is also a 404.
    EXPECT_EQ(m_client->get("/api/v1/bills/altceva-pdf?year=2026&month=3&draft=0", m_admin).status, 404);
    auto const resident = auth(member_token(m_tenant, "resident"), m_tenant);
    // A resident may not print any of the three documents.
    for (auto const* name : { "cheltuieli", "centralizator", "baza-calcul" })
        EXPECT_EQ(document(name, false, resident).status, 403) << name;
    // Another association has no bills of its own for the month.
    auto const other = add_tenant("Asociația Vecină");
    // Bills are scoped per association, so the other admin finds nothing for March rather than
    // being refused.
    EXPECT_EQ(document("cheltuieli", false, auth(member_token(other, "admin"), other)).status, 404);
    struct Case {
        std::string query;
        char const* field;
    };
    // Each query breaks one rule: draft other than 0 or 1, year missing, month out of range. Each
    // must answer 422 with that field named in errors.
    for (auto const& c :
        std::vector<Case> { { "year=2026&month=3&draft=2", "draft" }, { "year=2026&month=3&draft=da", "draft" },
            { "month=3&draft=0", "year" }, { "year=2026&month=13", "month" } }) {
        auto reply = m_client->get("/api/v1/bills/centralizator-pdf?" + c.query, m_admin);
        EXPECT_EQ(reply.status, 422) << c.query;
        EXPECT_TRUE(reply.json["errors"].contains(c.field)) << c.query << " " << reply.body;
    }
}

TEST_F(PrintingTest, ALongListRepeatsItsHeaderAndNumbersItsPages)
{
    // Adds 87 apartments to staircase A, 90 in all, which is enough to push the expense list past
    // one page.
    for (int i = 4; i <= 90; ++i) {
        char owner[32];
        // Zero-padding to three digits keeps every owner name the same length. No name is then a
        // prefix of another, so an occurrence count of one is exact.
        std::snprintf(owner, sizeof owner, "Locatar %03d", i);
        m_apartments.push_back(add_apartment(m_tenant, m_stair_a, std::to_string(i), owner));
    }
    generate_march();
    auto reply = document("cheltuieli", true);
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto const text = pdf_text(m_dir, reply.body);
    auto const pages = occurrences(text, "\f");
    ASSERT_GT(pages, 1U) << text;
    // The column header, found by "Proprietar", must repeat once per page.
    EXPECT_EQ(occurrences(text, "Proprietar"), pages) << "the header on every page";
    EXPECT_EQ(watermarks(pdf_text(m_dir, reply.body, "-raw"), "PENTRU VERIFICARE"), pages);
    // The last page's footer reads "Pagina N / N" with N equal to the counted pages.
    EXPECT_NE(text.find("Pagina " + std::to_string(pages) + " / " + std::to_string(pages)), std::string::npos);
    for (int i = 4; i <= 90; ++i) {
        char owner[32];
        std::snprintf(owner, sizeof owner, "Locatar %03d", i);
        EXPECT_EQ(occurrences(text, owner), 1U) << owner;
    }
    EXPECT_NE(text.find(grand_total()), std::string::npos);
}

}
}
