/*
 * Tests the conversion of amounts to Romanian words, then receipts and cash operations against a
 * service fixture. Covered are receipt numbering and concurrency, how a payment is allocated to
 * bills and advances, cancellation, the receipt PDF, carried arrears, idempotent retries,
 * validation and closed months. The cash book, paying invoices from cash, the invoice list's paid
 * filter and income records are tested too. The fixture gives two apartments equal shares, plus
 * March invoices for water (100 lei) and the repair fund (20 lei). generate_march turns those into
 * March bills. The helpers wrap the endpoints, except balance, which reads the apartment row from
 * the database directly.
 */
#include "receipts/AmountInWords.h"
#include "support/PdfText.h"
#include "support/ServiceFixture.h"

#include <set>
#include <thread>

namespace treplinor::testing {
namespace {

// Amounts are in bani. The cases pin the agreement rules: "de" comes before the unit when the last
// two digits are 00 or at least 20 (100 lei, 250 lei), but not for 1–19 (101, 115). Thousands take
// feminine forms ("una", "două"). A zero lei or zero bani part is left out, and the two parts are
// joined by "și".
TEST(AmountInWords, FollowsRomanianAgreement)
{
    struct Case {
        std::int64_t bani;
        char const* words;
    };
    for (auto const& [bani, words] : std::initializer_list<Case> {
             { 100, "un leu" },
             { 200, "doi lei" },
             { 1200, "doisprezece lei" },
             { 1900, "nouăsprezece lei" },
             { 2000, "douăzeci de lei" },
             { 2100, "douăzeci și unu de lei" },
             { 2200, "douăzeci și doi de lei" },
             { 10000, "o sută de lei" },
             { 10100, "o sută unu lei" },
             { 11500, "o sută cincisprezece lei" },
             { 25000, "două sute cincizeci de lei" },
             { 100000, "o mie de lei" },
             { 100100, "o mie unu lei" },
             { 200000, "două mii de lei" },
             { 1200000, "douăsprezece mii de lei" },
             { 2100000, "douăzeci și una de mii de lei" },
             { 2200000, "douăzeci și două de mii de lei" },
             { 100000005, "un milion de lei și cinci bani" },
             { 200000000, "două milioane de lei" },
             { 1, "un ban" },
             { 2, "doi bani" },
             { 20, "douăzeci de bani" },
             { 4550, "patruzeci și cinci de lei și cincizeci de bani" },
             { 101, "un leu și un ban" },
         })
        EXPECT_EQ(receipts::amount_in_words(bani), words) << bani;
}

// Apartments 1 and 2 share a water invoice of 100 lei and a repair fund invoice of 20 lei in March 2026: each
// bill is 50 lei of maintenance and 10 of repair fund.
class ReceiptsTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Chitanțe");
        auto const building = add_building(m_tenant, "Bloc R");
        auto const stair = add_staircase(m_tenant, building, "Scara 1");
        m_first = add_apartment(m_tenant, stair, "1", "Ana Pop");
        m_second = add_apartment(m_tenant, stair, "2", "Dan Ion");
        // Shares are set before any bill generation, so each apartment's March bill is half of
        // each invoice: 50 lei water and 10 lei repair fund.
        set_shares({ m_first, m_second }, { 500'000, 500'000 });
        // m_admin must exist before the first created() call, because created posts with it.
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
        m_provider = created("/api/v1/providers", { { "name", "Apa Nova SA" } });
        m_water = created(
            "/api/v1/expense-categories", { { "name", "Apă rece" }, { "distribution_method", "per_apartment" } });
        auto const provider = m_provider;
        auto const water = m_water;
        auto const repair = created("/api/v1/expense-categories",
            { { "name", "Fond de reparații" }, { "distribution_method", "per_apartment" } });
        // The water invoice's id is kept for the test that pays an invoice from the cash register.
        m_invoice = created("/api/v1/provider-invoices",
            { { "provider_id", provider }, { "expense_category_id", water }, { "invoice_number", "AN 1" },
                { "year", 2026 }, { "month", 3 }, { "issue_date", "2026-03-02" }, { "amount_total", "100.00" },
                { "amount_paid", 0 } });
        created("/api/v1/provider-invoices",
            { { "provider_id", provider }, { "expense_category_id", repair }, { "invoice_number", "FR 1" },
                { "year", 2026 }, { "month", 3 }, { "issue_date", "2026-03-02" }, { "amount_total", "20.00" },
                { "amount_paid", 0 } });
    }

    std::int64_t created(std::string const& path, Json const& body)
    {
        auto reply = m_client->post(path, body, m_admin);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        // Returns data.id, or 0 when data has no id.
        return reply.json["data"].value("id", std::int64_t { 0 });
    }

    void generate_march()
    {
        auto reply = m_client->post("/api/v1/bills/generate", { { "year", 2026 }, { "month", 3 } }, m_admin);
        ASSERT_EQ(reply.status, 201) << reply.body;
    }

    // The default date, 10 April 2026, falls after the March bills and in a month left open unless
    // a test closes it.
    Json receipt_body(std::int64_t apartment, Json items, std::string const& date = "2026-04-10")
    {
        return { { "receipt_date", date }, { "apartment_id", apartment }, { "payer_name", "Ana Pop" },
            { "description", "Plată întreținere" }, { "payment_method", "cash" }, { "items", std::move(items) } };
    }

    Reply issue(Json const& body, Headers headers = {})
    {
        // Empty headers mean the admin's.
        if (headers.empty())
            headers = m_admin;
        return m_client->post("/api/v1/receipts", body, headers);
    }

    Json bill(std::int64_t apartment)
    {
        auto reply
            = m_client->get("/api/v1/bills/all?year=2026&month=3&apartment_id=" + std::to_string(apartment), m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        // at(0) throws when the apartment has no March bill, which fails the test.
        return reply.json["data"].at(0);
    }

    std::int64_t balance(std::int64_t apartment)
    {
        auto db = m_app->context().pool.acquire();
        // The balance is read from the apartments row and is in bani: a 63 lei payment lowers it
        // by 6300. A missing row gives −1.
        return db->query_int("SELECT balance FROM apartments WHERE id = ?", { apartment }).value_or(-1);
    }

    Json cash_summary(std::string const& query = "")
    {
        auto reply = m_client->get("/api/v1/cash-register/summary" + query, m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["data"];
    }

    std::vector<std::string> proposed(int count)
    {
        auto reply = m_client->get("/api/v1/receipts/next-number?count=" + std::to_string(count), m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        // Asks for the next count numbers that would be proposed, without issuing a receipt.
        return reply.json["numbers"].get<std::vector<std::string>>();
    }

    std::int64_t m_tenant = 0, m_first = 0, m_second = 0, m_invoice = 0, m_provider = 0, m_water = 0;
    Headers m_admin;
};

TEST_F(ReceiptsTest, NumbersFollowTheHighestUsedAndKeepCancelledOnes)
{
    // With no receipts at all, proposals start at 1.
    EXPECT_EQ(proposed(3), (std::vector<std::string> { "1", "2", "3" }));
    auto first = issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 5 } } }));
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(first.json["data"]["receipt_number"], "1");
    // A proposal is not a reservation: asking twice proposes the same.
    EXPECT_EQ(proposed(2), (std::vector<std::string> { "2", "3" }));

    auto body = receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 5 } } });
    // An explicit number of 40 moves later proposals past the highest one used, to 41, not to 2.
    body["receipt_number"] = "40";
    ASSERT_EQ(issue(body).status, 201);
    EXPECT_EQ(proposed(1), (std::vector<std::string> { "41" }));

    auto const id = first.json["data"]["id"].get<std::int64_t>();
    // A null reason is accepted when cancelling.
    auto cancel = m_client->post(
        "/api/v1/receipts/" + std::to_string(id) + "/cancel", { { "cancelled_reason", nullptr } }, m_admin);
    ASSERT_EQ(cancel.status, 200) << cancel.body;
    EXPECT_EQ(cancel.json["data"]["status"], "cancelled");
    EXPECT_EQ(cancel.json["data"]["receipt_number"], "1");
    // A cancelled number stays taken. "0040" collides with "40", so numbers are compared by value,
    // not as text.
    for (auto const* used : { "1", "40", "0040" }) {
        body["receipt_number"] = used;
        auto again = issue(body);
        EXPECT_EQ(again.status, 422) << used;
        EXPECT_TRUE(again.json["errors"].contains("receipt_number")) << again.body;
    }
    // The cancelled receipt is still listed alongside the active one.
    auto list = m_client->get("/api/v1/receipts?from=2026-04-01&to=2026-04-30&per_page=500", m_admin);
    ASSERT_EQ(list.status, 200) << list.body;
    EXPECT_EQ(list.json["total"], 2);
    EXPECT_EQ(list.json["data"][1]["status"], "cancelled");
}

TEST_F(ReceiptsTest, TwoClientsIssuingAtOnceNeverShareANumber)
{
    constexpr int PER_CLIENT = 8;
    std::vector<std::string> numbers[2];
    // Each thread has its own TestClient on the same port, so the two issue requests truly in
    // parallel.
    auto run = [&](int slot) {
        TestClient client(m_port);
        for (int i = 0; i < PER_CLIENT; ++i) {
            auto reply = client.post("/api/v1/receipts",
                receipt_body(slot == 0 ? m_first : m_second, { { { "category", "intretinere" }, { "amount", 1 } } }),
                m_admin);
            // Only successes are recorded. The size check below then catches any request that
            // failed.
            if (reply.status == 201)
                numbers[slot].push_back(reply.json["data"]["receipt_number"].get<std::string>());
        }
    };
    std::thread a(run, 0);
    std::thread b(run, 1);
    a.join();
    b.join();
    std::set<std::string> all(numbers[0].begin(), numbers[0].end());
    all.insert(numbers[1].begin(), numbers[1].end());
    EXPECT_EQ(numbers[0].size() + numbers[1].size(), 2U * PER_CLIENT);
    // Sixteen distinct numbers means no number was handed to both clients.
    EXPECT_EQ(all.size(), 2U * PER_CLIENT);
}

TEST_F(ReceiptsTest, PaymentsSettleTheBillAndLeaveTheRestAsAdvance)
{
    generate_march();
    auto const before = balance(m_first);
    auto breakdown = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/debt-breakdown", m_admin);
    ASSERT_EQ(breakdown.status, 200) << breakdown.body;
    // The March bill is 50 lei maintenance plus 10 lei repair fund.
    EXPECT_EQ(breakdown.json["data"]["intretinere"], 50);
    EXPECT_EQ(breakdown.json["data"]["fond_reparatii"], 10);
    EXPECT_EQ(breakdown.json["data"]["total"], 60);
    EXPECT_EQ(breakdown.json["data"]["invariant_broken"], false);

    auto partial = issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", "45.50" } } }));
    ASSERT_EQ(partial.status, 201) << partial.body;
    // 45.50 of the 50 lei maintenance is paid, leaving 4.50 maintenance plus 10 repair fund, 14.50
    // in all.
    EXPECT_EQ(partial.json["summary"]["allocated_to_bills"], 45.5);
    EXPECT_EQ(partial.json["summary"]["cash_entries"], 1);
    EXPECT_EQ(bill(m_first)["status"], "partial");
    EXPECT_EQ(bill(m_first)["amount_to_pay"], 14.5);
    breakdown = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/debt-breakdown", m_admin);
    EXPECT_EQ(breakdown.json["data"]["intretinere"], 4.5);
    EXPECT_EQ(breakdown.json["data"]["total"], 14.5);

    // Funds go on receipts of their own; all of it pays the bill, and what is left is an advance.
    auto rest = issue(receipt_body(m_first,
        { { { "category", "intretinere" }, { "amount", "4.50" } }, { { "category", "fond_rulment" }, { "amount", 3 } },
            { { "category", "fond_reparatii" }, { "amount", 10 } } }));
    ASSERT_EQ(rest.status, 201) << rest.body;
    ASSERT_EQ(rest.json["receipts"].size(), 3U);
    EXPECT_EQ(rest.json["receipts"][0]["type"], "intretinere");
    EXPECT_EQ(rest.json["receipts"][1]["type"], "fond_rulment");
    EXPECT_EQ(rest.json["receipts"][2]["type"], "fond_reparatii");
    EXPECT_EQ(rest.json["summary"]["allocated_to_bills"], 14.5);
    EXPECT_EQ(rest.json["summary"]["advance"], 3);
    EXPECT_EQ(bill(m_first)["status"], "paid");
    EXPECT_EQ(bill(m_first)["total_paid"], 60);
    // 45.50 + 4.50 + 3 + 10 = 63 lei, so the balance drops by 6300 bani. The other apartment's
    // bill is untouched.
    EXPECT_EQ(balance(m_first), before - 6300);
    EXPECT_EQ(bill(m_second)["total_paid"], 0);

    auto overview = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/payments-overview", m_admin);
    ASSERT_EQ(overview.status, 200) << overview.body;
    EXPECT_EQ(overview.json["data"]["totals"]["paid"], 60);
    EXPECT_EQ(overview.json["data"]["totals"]["advance"], 3);
    // The first receipt plus the three of the second make four payments. The last one applies to
    // March.
    ASSERT_EQ(overview.json["data"]["payments"].size(), 4U);
    EXPECT_EQ(overview.json["data"]["payments"][3]["applied_to"][0]["period"], "2026-03");
    auto ledger = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/ledger", m_admin);
    ASSERT_EQ(ledger.status, 200) << ledger.body;
    // The sheet follows maintenance only: 50 lei charged, 63 paid.
    EXPECT_EQ(
        ledger.json["data"]["closing_balance"].get<double>() - ledger.json["data"]["opening_balance"].get<double>(),
        -13);
    EXPECT_EQ(ledger.json["data"]["entries"].back()["credit"], 10);
}

TEST_F(ReceiptsTest, AnAdvancePaysTheNextBillAndReturnsWhenTheBillIsDeleted)
{
    // Paid before any bill exists, the whole 80 lei is an advance.
    auto advance = issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 80 } } }));
    ASSERT_EQ(advance.status, 201) << advance.body;
    EXPECT_EQ(advance.json["summary"]["advance"], 80);
    // Generating March uses 60 of the advance, leaving 20.
    generate_march();
    EXPECT_EQ(bill(m_first)["status"], "paid");
    EXPECT_EQ(bill(m_first)["total_paid"], 60);
    auto overview = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/payments-overview", m_admin);
    EXPECT_EQ(overview.json["data"]["totals"]["advance"], 20);

    // Deleting the period releases what the bill had taken, so the full 80 is an advance again.
    ASSERT_EQ(m_client->post("/api/v1/bills/delete-period", { { "year", 2026 }, { "month", 3 } }, m_admin).status, 200);
    overview = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/payments-overview", m_admin);
    EXPECT_EQ(overview.json["data"]["totals"]["advance"], 80);
}

TEST_F(ReceiptsTest, CancellingReversesEveryEffect)
{
    generate_march();
    auto const before = balance(m_first);
    auto const bill_before = bill(m_first);
    // 70 lei against the 60 lei bill leaves 10 as an advance.
    auto issued = issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 70 } } }));
    ASSERT_EQ(issued.status, 201) << issued.body;
    EXPECT_EQ(issued.json["summary"]["advance"], 10);
    auto const id = std::to_string(issued.json["data"]["id"].get<std::int64_t>());
    EXPECT_EQ(issued.json["data"]["amount_in_words"], "șaptezeci de lei");

    auto cancel = m_client->post("/api/v1/receipts/" + id + "/cancel", { { "cancelled_reason", "Greșeală" } }, m_admin);
    ASSERT_EQ(cancel.status, 200) << cancel.body;
    EXPECT_EQ(cancel.json["data"]["cancelled_reason"], "Greșeală");
    auto const after = bill(m_first);
    // Cancelling must undo every effect: bill status, amounts paid and due, apartment balance,
    // cash register, payment history and advance.
    EXPECT_EQ(after["status"], bill_before["status"]);
    EXPECT_EQ(after["total_paid"], 0);
    EXPECT_EQ(after["amount_to_pay"], bill_before["amount_to_pay"]);
    EXPECT_EQ(balance(m_first), before);
    EXPECT_EQ(cash_summary()["balance"], 0);
    auto overview = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/payments-overview", m_admin);
    EXPECT_EQ(overview.json["data"]["payments"].size(), 0U);
    EXPECT_EQ(overview.json["data"]["totals"]["advance"], 0);

    // A second cancel of the same receipt is refused.
    EXPECT_EQ(m_client->post("/api/v1/receipts/" + id + "/cancel", Json::object(), m_admin).status, 422);
    // Cancelling is a change of the receipts module: a member who only reads it may not.
    auto reader = auth(member_token(m_tenant, "censor"), m_tenant);
    // The receipt to cancel is issued by the admin; only the cancel itself is tried as the censor.
    auto second = issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 1 } } }));
    auto const refused = m_client->post(
        "/api/v1/receipts/" + std::to_string(second.json["data"]["id"].get<std::int64_t>()) + "/cancel", Json::object(),
        reader);
    EXPECT_EQ(refused.status, 403) << refused.body;
}

TEST_F(ReceiptsTest, ThePdfShowsTheReceiptAndCrossesACancelledOne)
{
    generate_march();
    // Gives the tenant the fiscal code and address lines the receipt prints.
    set_identity(m_tenant);
    auto body = receipt_body(m_first,
        { { { "category", "intretinere" }, { "amount", "45.50" } }, { { "category", "alte" }, { "amount", 4 } } });
    // Markup characters and an old cedilla letter are part of the name, not instructions.
    body["payer_name"] = "Ştefan <b>Ionescu</b> & fiii";
    // 45.50 + 4.00 = 49.50 lei, the total the PDF must show in figures and in words.
    auto issued = issue(body);
    ASSERT_EQ(issued.status, 201) << issued.body;
    auto const receipt = issued.json["data"];
    auto const path = "/api/v1/receipts/" + std::to_string(receipt["id"].get<std::int64_t>()) + "/pdf";
    auto const number = receipt["receipt_number"].get<std::string>();

    auto reply = m_client->get(path, m_admin);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.header("Content-Type"), "application/pdf");
    EXPECT_EQ(reply.header("Content-Disposition"), "attachment; filename=\"chitanta_" + number + ".pdf\"");
    auto const text = pdf_text(m_dir, reply.body);
    for (auto const& expected : { std::string("Asociația Chitanțe"), std::string("CIF: RO998877"),
             std::string("Adresa: Str. Florilor 3, Iași, Iași"), std::string("CHITANȚĂ"), "Nr. " + number,
             std::string("Am primit de la Ştefan <b>Ionescu</b> & fiii"), std::string("Apartamentul 1 · Scara 1"),
             std::string("49,50 lei"), std::string("adică patruzeci și nouă de lei și cincizeci de bani"),
             std::string("Plată întreținere"), std::string("Întreținere"), std::string("45,50 lei"),
             std::string("Alte"), std::string("Numerar"), std::string("Casier") })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(watermarks(pdf_text(m_dir, reply.body, "-raw"), "ANULATĂ"), 0U);
    EXPECT_EQ(text.find("ANULATĂ"), std::string::npos);
    // Two items fit on one page.
    EXPECT_EQ(occurrences(text, "\f"), 1U) << "one page";

    ASSERT_EQ(
        m_client->post(path.substr(0, path.size() - 4) + "/cancel", { { "cancelled_reason", "Sumă greșită" } }, m_admin)
            .status,
        200);
    auto const cancelled_pdf = m_client->get(path, m_admin).body;
    auto const cancelled = pdf_text(m_dir, cancelled_pdf);
    // Once across the page and once in the note under the amount.
    EXPECT_EQ(watermarks(pdf_text(m_dir, cancelled_pdf, "-raw"), "ANULATĂ"), 2U);
    EXPECT_NE(cancelled.find("ANULATĂ la "), std::string::npos) << cancelled;
    EXPECT_NE(cancelled.find("Sumă greșită"), std::string::npos) << cancelled;

    // Another association's receipt is unknown there; a member who may not read receipts is refused.
    auto const other = add_tenant("Asociația Vecină");
    // A receipt of another association is not found there. A resident, who may not read receipts,
    // gets 403.
    EXPECT_EQ(m_client->get(path, auth(member_token(other, "admin"), other)).status, 404);
    EXPECT_EQ(m_client->get("/api/v1/receipts/999999/pdf", m_admin).status, 404);
    EXPECT_EQ(m_client->get(path, auth(member_token(m_tenant, "resident"), m_tenant)).status, 403);
}

TEST_F(ReceiptsTest, CancellingAPaymentOfACarriedBillRaisesTheArrearsCarried)
{
    generate_march();
    // 40 of the 60 lei March bill is paid, so 20 lei is carried into April.
    auto paid = issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 40 } } }));
    ASSERT_EQ(paid.status, 201) << paid.body;
    created("/api/v1/provider-invoices",
        { { "provider_id", m_provider }, { "expense_category_id", m_water }, { "invoice_number", "AN 2" },
            { "year", 2026 }, { "month", 4 }, { "issue_date", "2026-04-02" }, { "amount_total", "100.00" },
            { "amount_paid", 0 } });
    // April's 100 lei water invoice gives each apartment a 50 lei April bill.
    ASSERT_EQ(m_client->post("/api/v1/bills/generate", { { "year", 2026 }, { "month", 4 } }, m_admin).status, 201);
    auto april = [&] {
        return m_client->get("/api/v1/bills/all?year=2026&month=4&apartment_id=" + std::to_string(m_first), m_admin)
            .json["data"]
            .at(0);
    };
    EXPECT_EQ(april()["balance_brought_forward"], 20);

    auto const id = std::to_string(paid.json["data"]["id"].get<std::int64_t>());
    ASSERT_EQ(m_client->post("/api/v1/receipts/" + id + "/cancel", Json::object(), m_admin).status, 200);
    // Cancelling the March payment raises the carried amount to the whole 60. The April bill
    // becomes 60 + 50 = 110.
    EXPECT_EQ(april()["balance_brought_forward"], 60);
    EXPECT_EQ(april()["amount_to_pay"], 110);
    auto breakdown = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/debt-breakdown", m_admin);
    EXPECT_EQ(breakdown.json["data"]["invariant_broken"], false) << breakdown.body;
    EXPECT_EQ(breakdown.json["data"]["total"], 110);
}

TEST_F(ReceiptsTest, ARetriedSubmissionAnswersTheSameReceipts)
{
    auto headers = m_admin;
    // The same Idempotency-Key with the same body must return the first answer, not issue new
    // receipts.
    headers.emplace_back("Idempotency-Key", "trimitere-1");
    auto const body = receipt_body(m_first,
        { { { "category", "intretinere" }, { "amount", 12 } }, { { "category", "fond_rulment" }, { "amount", 2 } } });
    auto first = issue(body, headers);
    ASSERT_EQ(first.status, 201) << first.body;
    auto retry = issue(body, headers);
    // The retry answers 200 instead of 201 and returns the same receipts.
    ASSERT_EQ(retry.status, 200) << retry.body;
    EXPECT_EQ(retry.json["receipts"], first.json["receipts"]);
    auto list = m_client->get("/api/v1/receipts?per_page=500", m_admin);
    EXPECT_EQ(list.json["total"], 2);
    // Two receipts exist, one per category, and income is 12 + 2 = 14, counted once.
    EXPECT_EQ(cash_summary()["total_income"], 14);
}

TEST_F(ReceiptsTest, RefusesBadAmountsAndClosedMonths)
{
    // Zero, below one ban, negative, more than two decimals and non-numeric amounts all fail with
    // the same message under items.0.amount.
    for (auto const& amount : { Json(0), Json("0.001"), Json(-5), Json("12.345"), Json("abc") }) {
        auto reply = issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", amount } } }));
        EXPECT_EQ(reply.status, 422) << amount;
        EXPECT_EQ(reply.json["errors"]["items.0.amount"][0], "Suma trebuie să fie cel puțin 0,01 lei.") << reply.body;
    }
    auto no_payer = receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 1 } } });
    // A name of only spaces counts as missing.
    no_payer["payer_name"] = "  ";
    EXPECT_EQ(issue(no_payer).json["errors"]["payer_name"][0], "Scrie numele plătitorului.");
    {
        auto db = m_app->context().pool.acquire();
        // Closing April directly in the database makes any receipt dated in April refused with
        // 423.
        db->prepare("INSERT INTO closed_months (tenant_id, period_year, period_month, closed_at) VALUES (?, ?, ?, ?)")
            .bind_all({ m_tenant, std::int64_t { 2026 }, std::int64_t { 4 }, "2026-05-05T10:00:00Z" })
            .run();
    }
    EXPECT_EQ(issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 1 } } })).status, 423);
    // None of the refused submissions above left a receipt behind.
    EXPECT_EQ(m_client->get("/api/v1/receipts?per_page=500", m_admin).json["total"], 0);
}

TEST_F(ReceiptsTest, CashBookBalancesAcrossTheMonth)
{
    auto entry = [&](std::string const& date, std::string const& type, Json amount) {
        return m_client->post("/api/v1/cash-register",
            { { "entry_date", date }, { "type", type }, { "document_type", "chitanta" },
                { "description", "Operațiune" }, { "amount", std::move(amount) } },
            m_admin);
    };
    // March's 100 lei is the opening cash for April.
    ASSERT_EQ(entry("2026-03-20", "income", 100).status, 201);
    ASSERT_EQ(entry("2026-04-02", "income", 50).status, 201);
    ASSERT_EQ(entry("2026-04-05", "expense", 30).status, 201);
    // A cash receipt also writes an income entry into the cash register.
    ASSERT_EQ(
        issue(receipt_body(m_first, { { { "category", "intretinere" }, { "amount", 20 } } }, "2026-04-05")).status,
        201);
    // Cash amounts must be whole bani, like receipt amounts.
    EXPECT_EQ(entry("2026-04-06", "income", "0.001").status, 422);

    auto const opening = cash_summary("?from=1900-01-01&to=2026-03-31");
    EXPECT_EQ(opening["balance"], 100);
    auto const april = cash_summary("?from=2026-04-01&to=2026-04-30");
    EXPECT_EQ(april["total_income"], 70);
    EXPECT_EQ(april["total_expense"], 30);
    // April's income is 50 + 20 = 70 and its expense 30. Its balance is the running one: 100 + 70
    // − 30 = 140.
    EXPECT_EQ(april["balance"], 140);
    EXPECT_EQ(april["over_ceiling"], false);

    auto list = m_client->get("/api/v1/cash-register?from=2026-04-01&to=2026-04-30", m_admin);
    ASSERT_EQ(list.status, 200) << list.body;
    ASSERT_EQ(list.json["data"].size(), 3U);
    // Newest first; the receipt's entry came last on the same day.
    EXPECT_EQ(list.json["data"][0]["document_number"], "1");
    EXPECT_EQ(list.json["data"][0]["category"], "incasare_numerar");
    EXPECT_EQ(list.json["data"][2]["entry_date"], "2026-04-02");
}

TEST_F(ReceiptsTest, PayingAnInvoiceFromTheCashNeverExceedsItsRest)
{
    auto pay = [&](Json amount) {
        return m_client->post("/api/v1/cash-register",
            { { "entry_date", "2026-04-10" }, { "type", "expense" }, { "document_type", "dispozitie_plata" },
                { "description", "Plată factura AN 1" }, { "amount", std::move(amount) },
                { "provider_invoice_id", m_invoice } },
            m_admin);
    };
    // After one ban is paid, 99.99 lei of the 100 lei invoice remains.
    ASSERT_EQ(pay("0.01").status, 201);
    // 100 lei exceeds that rest, and the message quotes the rest.
    auto over = pay(100);
    ASSERT_EQ(over.status, 422) << over.body;
    EXPECT_EQ(over.json["errors"]["amount"][0], "Suma depășește restul de plată al facturii (99,99 lei).");
    // Paying exactly the rest brings amount_paid to the full total. Any further payment is
    // refused.
    ASSERT_EQ(pay("99.99").status, 201);
    auto invoice = m_client->get("/api/v1/provider-invoices/" + std::to_string(m_invoice), m_admin);
    EXPECT_EQ(invoice.json["data"]["amount_paid"], 100) << invoice.body;
    EXPECT_EQ(pay("0.01").status, 422);
}

TEST_F(ReceiptsTest, TheInvoiceListFiltersWhatIsLeftToPay)
{
    // Beside the fixture's two unpaid invoices: one paid in part, one in full, one cancelled with nothing paid.
    auto add
        = [&](std::string const& number, std::string const& total, std::string const& paid, std::string const& status) {
              return created("/api/v1/provider-invoices",
                  { { "provider_id", m_provider }, { "expense_category_id", m_water }, { "invoice_number", number },
                      { "year", 2026 }, { "month", 3 }, { "issue_date", "2026-03-05" }, { "amount_total", total },
                      { "amount_paid", paid }, { "status", status } });
          };
    // PART 1 is partly paid, FULL 1 fully paid, and ANUL 1 cancelled with nothing paid.
    add("PART 1", "50.00", "20.00", "pending");
    add("FULL 1", "51.00", "51.00", "processed");
    add("ANUL 1", "52.00", "0", "cancelled");
    auto numbers = [&](std::string const& query) {
        auto reply = m_client->get("/api/v1/provider-invoices?per_page=200&" + query, m_admin);
        std::set<std::string> found;
        for (auto const& invoice : reply.json["data"])
            found.insert(invoice["invoice_number"].get<std::string>());
        return std::pair { reply.status, found };
    };
    struct Case {
        std::string query;
        int status;
        std::set<std::string> numbers;
    };
    for (auto const& c : std::vector<Case> {
             { "paid=0", 200, { "AN 1", "FR 1", "PART 1" } },
             { "paid=1", 200, { "FULL 1" } },
             { "", 200, { "AN 1", "FR 1", "PART 1", "FULL 1", "ANUL 1" } },
             { "paid=2", 422, {} },
             { "paid=da", 422, {} },
             { "paid=-1", 422, {} },
         }) {
        auto const [status, found] = numbers(c.query);
        EXPECT_EQ(status, c.status) << c.query;
        // The found set is compared only on success.
        if (c.status == 200) {
            EXPECT_EQ(found, c.numbers) << c.query;
        }
    }
    auto const refused = m_client->get("/api/v1/provider-invoices?paid=x", m_admin);
    EXPECT_TRUE(refused.json["errors"].contains("paid")) << refused.body;
}

TEST_F(ReceiptsTest, IncomeRecordsAndTheirSummary)
{
    auto add = [&](Json body) { return m_client->post("/api/v1/income", body, m_admin); };
    auto rent = add({ { "income_date", "2026-04-03" }, { "category", "chirii_spatii_comune" },
        { "description", "Chirie spațiu" }, { "amount", "250.50" }, { "is_recurring", true } });
    ASSERT_EQ(rent.status, 201) << rent.body;
    // The period month is taken from the income date, 3 April.
    EXPECT_EQ(rent.json["data"]["period_month"], 4);
    ASSERT_EQ(add({ { "income_date", "2026-04-20" }, { "category", "dobanzi" }, { "description", "Dobândă" },
                      { "amount", 1 } })
                  .status,
        201);
    // The description and amount errors are checked here; no category is sent.
    auto empty = add({ { "income_date", "2026-04-20" }, { "description", "" }, { "amount", 0 } });
    EXPECT_EQ(empty.json["errors"]["description"][0], "Completează descrierea venitului.");
    EXPECT_EQ(empty.json["errors"]["amount"][0], "Suma trebuie să fie mai mare decât zero.");

    auto const id = std::to_string(rent.json["data"]["id"].get<std::int64_t>());
    auto updated = m_client->put("/api/v1/income/" + id,
        { { "income_date", "2026-04-03" }, { "category", "chirii_spatii_comune" }, { "description", "Chirie" },
            { "amount", 300 } },
        m_admin);
    ASSERT_EQ(updated.status, 200) << updated.body;
    auto summary = m_client->get("/api/v1/income/summary?from=2026-04-01&to=2026-04-30", m_admin);
    // The rent updated to 300, plus the 1 lei interest, totals 301.
    EXPECT_EQ(summary.json["data"]["total"], 301);
    EXPECT_EQ(summary.json["data"]["by_category"]["dobanzi"]["count"], 1);
    ASSERT_EQ(m_client->del("/api/v1/income/" + id, m_admin).status, 200);
    EXPECT_EQ(m_client->get("/api/v1/income?per_page=100", m_admin).json["total"], 1);
    // A second delete of the same record is not found.
    EXPECT_EQ(m_client->del("/api/v1/income/" + id, m_admin).status, 404);
}

}
}
