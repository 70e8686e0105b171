/*
 * Drives the billing cycle through the HTTP API: provider invoices, monthly generation, deletion
 * and regeneration of a period, arrears carried between months, penalties, ledgers, PDF slips and
 * who may read what. A few direct database writes set balances, closed months and penalty
 * settings. BillsTest's SetUp gives each test one association with three apartments, a provider,
 * two per-apartment columns, an opening balance of 1000 bani each and quotas summing to the whole.
 * Its helpers post as the admin and return ids, list a month's bills keyed by apartment number,
 * and read stored balances, so the API's figures can be compared with the apartments table. A
 * month needs its invoices before it can be generated, and it cannot be generated once a later
 * month has bills.
 */
#include "support/ServiceFixture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>

namespace treplinor::testing {
namespace {

// Apartments 1 and 2 on staircase A, 3 on staircase B; a water column shared per apartment and a repair fund
// column shared per person, with one invoice each in March and April 2026.
class BillsTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Liste");
        auto const building = add_building(m_tenant, "Bloc A");
        m_stair_a = add_staircase(m_tenant, building, "Scara A");
        m_stair_b = add_staircase(m_tenant, building, "Scara B");
        // m_apartments holds numbers 1, 2 and 3 in that order, which is also the order in which
        // set_shares assigns quotas.
        m_apartments = { add_apartment(m_tenant, m_stair_a, "1"), add_apartment(m_tenant, m_stair_a, "2"),
            add_apartment(m_tenant, m_stair_b, "3") };
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
        m_provider = created("/api/v1/providers", { { "name", "Apa Nova SA" } });
        m_water = created(
            "/api/v1/expense-categories", { { "name", "Apă rece" }, { "distribution_method", "per_apartment" } });
        m_repair = created("/api/v1/expense-categories",
            { { "name", "Fond de reparații 2026" }, { "distribution_method", "per_apartment" } });
        for (auto const apartment : m_apartments)
            set_balance(apartment, 1000); // 10 lei owed from before the bills
        // The building's quotas make exactly 100 %, in ten-thousandths.
        set_shares({ 333'334, 333'333, 333'333 });
    }

    // Forwards to the fixture helper with the apartments in SetUp order, so the first value goes
    // to apartment 1.
    void set_shares(std::vector<std::int64_t> const& shares) { ServiceFixture::set_shares(m_apartments, shares); }

    // Creates a user with the resident role, links them to the apartment and returns signed-in
    // headers. Each call therefore needs an email not used before in the test.
    Headers resident_of(std::int64_t apartment, std::string const& email)
    {
        auto const user = add_user(email);
        add_member(m_tenant, user, "resident");
        add_resident(apartment, user);
        return auth(sign_in(email), m_tenant);
    }

    // Posts as the admin and expects 201. On failure it records a test failure but carries on, and
    // returns 0 when the reply has no id.
    std::int64_t created(std::string const& path, Json const& body)
    {
        auto reply = m_client->post(path, body, m_admin);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        return reply.json["data"].value("id", std::int64_t { 0 });
    }

    // Invoices fix the year, the issue date and a zero amount_paid. The total is passed as a
    // decimal string such as "100.01", so the test adds no binary rounding of its own.
    std::int64_t add_invoice(std::int64_t column, std::string const& number, std::string const& total, int month)
    {
        return created("/api/v1/provider-invoices",
            { { "provider_id", m_provider }, { "expense_category_id", column }, { "invoice_number", number },
                { "year", 2026 }, { "month", month }, { "issue_date", "2026-04-02" }, { "amount_total", total },
                { "amount_paid", 0 } });
    }

    // generate and remove post the same year and month body built by period; remove uses the
    // delete-period route, not an HTTP DELETE.
    Reply generate(int month) { return m_client->post("/api/v1/bills/generate", period(month), m_admin); }
    Reply remove(int month) { return m_client->post("/api/v1/bills/delete-period", period(month), m_admin); }
    static Json period(int month) { return { { "year", 2026 }, { "month", month } }; }

    // Apartment number → bill of the month.
    std::map<std::string, Json> bills(int month)
    {
        // per_page=999 keeps a whole month on one page. Keying by apartment number relies on one
        // bill per apartment per month.
        auto reply = m_client->get("/api/v1/bills/all?year=2026&per_page=999&month=" + std::to_string(month), m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::map<std::string, Json> by_number;
        for (auto const& bill : reply.json["data"])
            by_number[bill["apartment"]["number"].get<std::string>()] = bill;
        return by_number;
    }

    // Counts the bills of every month through the list's total, with no period filter.
    std::int64_t bill_count() { return m_client->get("/api/v1/bills/all", m_admin).json["total"].get<std::int64_t>(); }

    // Reads the stored balance in bani straight from the table; -1 means no apartment row matched.
    std::int64_t balance(std::int64_t apartment)
    {
        auto db = m_app->context().pool.acquire();
        return db->query_int("SELECT balance FROM apartments WHERE id = ?", { apartment }).value_or(-1);
    }

    // Writes the balance in bani, without going through the API, so 1000 means 10 lei.
    void set_balance(std::int64_t apartment, std::int64_t bani)
    {
        auto db = m_app->context().pool.acquire();
        db->prepare("UPDATE apartments SET balance = ? WHERE id = ?").bind_all({ bani, apartment }).run();
    }

    // Marks a month closed by inserting its row directly, with a fixed closing timestamp. Later
    // tests expect generation and deletion for that month to answer 423.
    void close_month(int month)
    {
        auto db = m_app->context().pool.acquire();
        db->prepare("INSERT INTO closed_months (tenant_id, period_year, period_month, closed_at) VALUES (?, ?, ?, ?)")
            .bind_all({ m_tenant, std::int64_t { 2026 }, std::int64_t { month }, "2026-05-05T10:00:00Z" })
            .run();
    }

    // Collects the codes of one kind of generation check, "blockers" or "warnings", in the order
    // the report returns them.
    std::vector<std::string> check_codes(int month, char const* kind)
    {
        auto reply = m_client->get("/api/v1/bills/generation-checks?year=2026&month=" + std::to_string(month), m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::vector<std::string> codes;
        for (auto const& check : reply.json["data"][kind])
            codes.push_back(check["code"].get<std::string>());
        return codes;
    }

    std::int64_t m_tenant = 0, m_stair_a = 0, m_stair_b = 0, m_provider = 0, m_water = 0, m_repair = 0;
    std::vector<std::int64_t> m_apartments;
    Headers m_admin;
};

TEST_F(BillsTest, BillsChargeExactlyWhatThePreviewDistributes)
{
    // 100.01 lei over three apartments leaves a ban for the largest remainder.
    add_invoice(m_water, "AN 1", "100.01", 3);
    // The repair invoice is split by an explicit distribution line limited to staircase A, so
    // apartment 3 gets no repair charge.
    auto const repair_invoice = add_invoice(m_repair, "FR 1", "50.00", 3);
    created("/api/v1/provider-invoices/" + std::to_string(repair_invoice) + "/distribution-lines",
        { { "category_id", m_repair }, { "amount", "50.00" }, { "scope_type", "staircase" }, { "scope_id", m_stair_a },
            { "method", "per_apartment" } });

    // Asks the preview endpoint how a line would split in March and maps each apartment number to
    // its amount. The bills generated below must match these figures exactly.
    auto preview = [&](Json body) {
        body["period_year"] = 2026;
        body["period_month"] = 3;
        auto reply = m_client->post("/api/v1/distribution-lines/preview", body, m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::map<std::string, double> amounts;
        for (auto const& row : reply.json["data"]["amounts"])
            amounts[row["number"].get<std::string>()] = row["amount"].get<double>();
        return amounts;
    };
    // The water line names no scope_id or method, so the amount is spread over the whole
    // association.
    auto const water = preview({ { "category_id", m_water }, { "amount", "100.01" }, { "scope_type", "association" } });
    auto const repair = preview({ { "category_id", m_repair }, { "amount", "50.00" }, { "scope_type", "staircase" },
        { "scope_id", m_stair_a }, { "method", "per_apartment" } });

    auto reply = generate(3);
    ASSERT_EQ(reply.status, 201) << reply.body;
    EXPECT_EQ(reply.json["data"]["count"], 3);
    auto const month = bills(3);
    ASSERT_EQ(month.size(), 3U);
    for (auto const& [number, bill] : month) {
        // total_amount holds only the water share. The repair fund is reported in its own field
        // and is 0 for apartment 3, which is outside staircase A.
        EXPECT_EQ(bill["total_amount"].get<double>(), water.at(number)) << number;
        EXPECT_EQ(bill["repair_fund"].get<double>(), repair.contains(number) ? repair.at(number) : 0.0) << number;
        // March is the first generated month, so nothing is brought forward, even though each
        // balance starts at 10 lei.
        EXPECT_EQ(bill["balance_brought_forward"], 0);
        EXPECT_EQ(bill["status"], "generated");

        auto detail = m_client->get("/api/v1/bills/" + std::to_string(bill["id"].get<std::int64_t>()), m_admin);
        ASSERT_EQ(detail.status, 200) << detail.body;
        EXPECT_EQ(bill["line_items"], detail.json["data"]["line_items"]) << "the list carries the bill's own lines";
        double items = 0;
        for (auto const& item : detail.json["data"]["line_items"])
            items += item["amount"].get<double>();
        // A bill's line items add up to its total_due, within floating-point tolerance.
        EXPECT_NEAR(items, bill["total_due"].get<double>(), 1e-9) << number;
    }
    auto const info = m_client->get("/api/v1/reports/monthly-info?year=2026&month=3", m_admin);
    // The month's charges are the 100.01 of water plus the 50.00 of repair, which is 150.01.
    EXPECT_EQ(info.json["data"]["total_charged"], 150.01) << info.body;
    auto const status = m_client->get("/api/v1/bills/generation-status?year=2026&month=3", m_admin);
    EXPECT_EQ(status.json["data"]["count"], 3) << status.body;
}

TEST_F(BillsTest, ArrearsAreCarriedOnceAndRestoredWhenTheMonthIsDeleted)
{
    add_invoice(m_water, "AN 3", "30.00", 3);
    add_invoice(m_water, "AN 4", "60.00", 4);
    ASSERT_EQ(generate(3).status, 201);
    ASSERT_EQ(generate(4).status, 201);
    // Each apartment's balance grows by its share of each month. Starting from 1000 bani, March's
    // 30 lei over three adds 1000 and April's 60 lei adds 2000, giving 4000.
    EXPECT_EQ(balance(m_apartments[0]), 1000 + 1000 + 2000);

    auto march = bills(3);
    auto april = bills(4);
    // Generating April marks March's bill carried_forward and links it to April's bill. April
    // brings forward 10 and asks 20 + 10 = 30.
    EXPECT_EQ(march["1"]["status"], "carried_forward");
    EXPECT_EQ(march["1"]["superseded_by"]["id"], april["1"]["id"]);
    EXPECT_EQ(april["1"]["balance_brought_forward"], 10);
    EXPECT_EQ(april["1"]["total_due"], 30);
    // The month's own charges leave the carried arrears out, so nothing is counted twice.
    auto const info = m_client->get("/api/v1/reports/monthly-info?year=2026&month=4", m_admin);
    EXPECT_EQ(info.json["data"]["total_charged"], 60);

    // March cannot go while April carries it.
    EXPECT_EQ(remove(3).status, 409);
    // Deleting April removes its three bills and takes its 2000 bani off the balance. It also
    // returns March to generated, with no successor.
    auto deleted = remove(4);
    ASSERT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_EQ(deleted.json["data"]["count"], 3);
    march = bills(3);
    EXPECT_EQ(march["1"]["status"], "generated");
    EXPECT_TRUE(march["1"]["superseded_by"].is_null());
    EXPECT_EQ(balance(m_apartments[0]), 1000 + 1000);

    // Generated again, April carries March's rest once more, not twice.
    ASSERT_EQ(generate(4).status, 201);
    // The rebuilt April carries the same 10, and the balance is back to 4000, so the delete fully
    // reversed the first run.
    EXPECT_EQ(bills(4)["1"]["balance_brought_forward"], 10);
    EXPECT_EQ(balance(m_apartments[0]), 1000 + 1000 + 2000);
}

TEST_F(BillsTest, RefusalsWriteNothingAndAreListedByTheChecks)
{
    add_invoice(m_water, "AN 3", "30.00", 3);
    add_invoice(m_water, "AN 4", "60.00", 4);
    add_invoice(m_water, "AN 6", "66.00", 6);
    ASSERT_EQ(generate(4).status, 201);
    // April's bills already exist and June is closed directly, so March now lies before a month
    // that has bills.
    close_month(6);

    struct Case {
        int month;
        int status;
        char const* code; // the blocker, or the warning for an existing month
    };
    // Each month meets a different refusal. Month 2 has no invoice, 3 comes before April's bills,
    // 4 already has bills and 6 is closed. The matching code must also appear in the checks
    // report.
    for (auto const& c : { Case { 2, 422, "no_invoices" }, Case { 3, 422, "later_bills_exist" },
             Case { 4, 409, "bills_exist" }, Case { 6, 423, "month_closed" } }) {
        auto reply = generate(c.month);
        EXPECT_EQ(reply.status, c.status) << c.month << " " << reply.body;
        // After each refusal only April's three bills exist, so nothing was written.
        EXPECT_EQ(bill_count(), 3) << c.month;
        // An existing month is reported as a warning, with 409; the other refusals are blockers.
        auto const kind = c.status == 409 ? "warnings" : "blockers";
        auto const codes = check_codes(c.month, kind);
        EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end()) << c.month;
    }
    // The balance shows only April's 2000 bani added to the 1000 opening.
    EXPECT_EQ(balance(m_apartments[0]), 1000 + 2000);
    // Month 5 has nothing blocking it.
    EXPECT_TRUE(check_codes(5, "blockers") == std::vector<std::string> { "no_invoices" });

    // A regeneration asks the checks before it deletes: a blocked month keeps its bills.
    close_month(4);
    // With April closed, its checks now list a blocker. Deleting the period answers 423, and all
    // three bills remain.
    EXPECT_FALSE(check_codes(4, "blockers").empty());
    EXPECT_EQ(remove(4).status, 423);
    EXPECT_EQ(bills(4).size(), 3U);
}

TEST_F(BillsTest, RegenerationReplacesTheMonthInOneStepOrNotAtAll)
{
    auto const invoice = add_invoice(m_water, "AN 4", "60.00", 4);
    ASSERT_EQ(generate(4).status, 201);
    auto const before = bills(4);
    auto const balance_before = balance(m_apartments[0]);
    // replace_existing asks generation to drop and rebuild the month in a single request.
    auto const replace = [&] {
        return m_client->post(
            "/api/v1/bills/generate", { { "year", 2026 }, { "month", 4 }, { "replace_existing", true } }, m_admin);
    };

    auto const replaced = replace();
    ASSERT_EQ(replaced.status, 201) << replaced.body;
    auto const after = bills(4);
    // The rebuilt month has the same bills and totals, and the balance is unchanged. So the old
    // month's charges were reversed before the new ones were applied, not added on top.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.at("1")["total_due"], before.at("1")["total_due"]);
    EXPECT_EQ(balance(m_apartments[0]), balance_before);

    // Without its invoice the month cannot be built again: the old bills stay instead of an empty month.
    auto const removed = m_client->del("/api/v1/provider-invoices/" + std::to_string(invoice), m_admin);
    // Only a success status is required for the invoice deletion; which one is not checked.
    ASSERT_LT(removed.status, 300) << removed.body;
    // The replacement is refused with 422, and the old bills and balance remain, so no deletion
    // happened before the rebuild failed.
    EXPECT_EQ(replace().status, 422);
    EXPECT_EQ(bills(4).size(), before.size());
    EXPECT_EQ(balance(m_apartments[0]), balance_before);
}

TEST_F(BillsTest, AResidentReadsOnlyTheBillsOfApartmentsTheyHold)
{
    add_invoice(m_water, "AN 3", "30.00", 3);
    ASSERT_EQ(generate(3).status, 201);
    auto const march = bills(3);
    auto const user = add_user("locatar@exemplu.ro");
    add_member(m_tenant, user, "resident");
    add_resident(m_apartments[0], user);
    auto const resident = auth(sign_in("locatar@exemplu.ro"), m_tenant);

    // The plain bills route lists only the resident's own apartment.
    auto own = m_client->get("/api/v1/bills", resident);
    ASSERT_EQ(own.status, 200) << own.body;
    ASSERT_EQ(own.json["data"].size(), 1U);
    EXPECT_EQ(own.json["data"][0]["apartment"]["number"], "1");
    auto path = [](Json const& bill) { return "/api/v1/bills/" + std::to_string(bill["id"].get<std::int64_t>()); };
    EXPECT_EQ(m_client->get(path(march.at("1")), resident).status, 200);
    // Another apartment's bill and ledger answer 404 rather than 403. The admin-only list and the
    // period deletion answer 403.
    EXPECT_EQ(m_client->get(path(march.at("2")), resident).status, 404);
    EXPECT_EQ(m_client->get("/api/v1/bills/all", resident).status, 403);
    EXPECT_EQ(m_client->get("/api/v1/apartments/" + std::to_string(m_apartments[1]) + "/ledger", resident).status, 404);
    EXPECT_EQ(m_client->post("/api/v1/bills/delete-period", period(3), resident).status, 403);
}

TEST_F(BillsTest, TheLedgerRunsItsBalanceFromTheOpeningOne)
{
    add_invoice(m_water, "AN 3", "30.00", 3);
    add_invoice(m_water, "AN 4", "60.00", 4);
    add_invoice(m_repair, "FR 4", "15.00", 4);
    ASSERT_EQ(generate(3).status, 201);
    ASSERT_EQ(generate(4).status, 201);

    // Apartment 3 takes 10 lei of March water, 20 of April water and 5 of April repair.
    auto const base = "/api/v1/apartments/" + std::to_string(m_apartments[2]);
    auto ledger = m_client->get(base + "/ledger", m_admin);
    ASSERT_EQ(ledger.status, 200) << ledger.body;
    auto const& data = ledger.json["data"];
    // The opening balance is the 1000 bani set in SetUp, shown as 10 lei.
    EXPECT_EQ(data["opening_balance"], 10);
    std::vector<double> running;
    for (auto const& entry : data["entries"])
        running.push_back(entry["balance"].get<double>());
    // The repair fund is followed apart from the sheet.
    EXPECT_EQ(running, (std::vector<double> { 20, 40 }));
    EXPECT_EQ(data["closing_balance"], 40);

    auto overview = m_client->get(base + "/payments-overview", m_admin);
    ASSERT_EQ(overview.status, 200) << overview.body;
    auto const& months = overview.json["data"]["months"];
    ASSERT_EQ(months.size(), 2U);
    // Months are listed newest first. April shows March's 10 as arrears and its 5 of repair fund.
    EXPECT_EQ(months[0]["period"], "2026-04");
    EXPECT_EQ(months[0]["components"]["restanta"], 10);
    EXPECT_EQ(months[0]["components"]["fond_reparatii"], 5);
    EXPECT_EQ(months[1]["remaining"], 0); // carried into April
    // outstanding 35 is April's 20 of water, the 10 carried and the 5 of repair. March adds
    // nothing, since its rest moved into April.
    EXPECT_EQ(overview.json["data"]["totals"]["outstanding"], 35);
    EXPECT_EQ(overview.json["data"]["totals"]["billed"], 35);
    EXPECT_EQ(m_client->get("/api/v1/apartments/999999/ledger", m_admin).status, 404);
}

TEST_F(BillsTest, PenaltiesApplyExactlyThePreviewOnceAndLeaveWithTheBillThatChargedThem)
{
    add_invoice(m_water, "AN 3", "30.00", 3);
    add_invoice(m_water, "AN 4", "60.00", 4);
    ASSERT_EQ(generate(3).status, 201); // due 30 days after today
    {
        // The settings are inserted directly. Following the comment below, 1000 stands for 0.1 % a
        // day and 50000 for the 5 % cap, with no grace days.
        auto db = m_app->context().pool.acquire();
        // 0.1 % a day from the due date, at most 5 %.
        db->prepare("INSERT INTO penalty_settings (tenant_id, enabled, daily_rate, grace_days, cap, updated_at) "
                    "VALUES (?, 1, 1000, 0, 50000, '')")
            .bind_all({ m_tenant })
            .run();
    }
    constexpr std::int64_t DAY = 86'400;
    // Sessions do not outlive the months the clock jumps over.
    auto advance = [&](std::int64_t seconds) {
        m_clock.advance(seconds);
        // Fresh admin headers are issued after every clock jump.
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
    };
    advance(70 * DAY); // 40 days late

    // Returns the whole reply, because totals and data sit side by side at its top level.
    auto preview = [&] {
        auto reply = m_client->post("/api/v1/penalties/preview", Json::object(), m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json;
    };
    // Applies a preview by its token, without confirming an anomaly, and returns only the status.
    auto calculate = [&](Json const& simulation) {
        return m_client
            ->post("/api/v1/penalties/calculate",
                { { "preview_token", simulation["preview_token"] }, { "confirm_anomaly", false } }, m_admin)
            .status;
    };
    auto first = preview();
    EXPECT_EQ(first["totals"]["penalties_after"], 1.2); // 10 lei · 0.1 % · 40 days, three times
    EXPECT_EQ(first["data"].size(), 3U);
    // A preview token applies once; the second use is refused with 409.
    EXPECT_EQ(calculate(first), 200);
    EXPECT_EQ(calculate(first), 409); // used
    auto const listed = m_client->get("/api/v1/penalties?status=active", m_admin);
    // There are three active penalties, one per March bill, totalling 1.2.
    EXPECT_EQ(listed.json["total"], 3) << listed.body;
    EXPECT_EQ(listed.json["summary"]["active_amount"], 1.2);

    advance(30 * DAY); // capped at 0.50 per bill
    auto stale = preview();
    // At 70 days late a bill would owe 0.70, but the cap holds it at 0.50. Each bill therefore
    // grows by 0.10 over the 0.40 already applied, which is 0.30 for three.
    EXPECT_EQ(stale["totals"]["debt_delta"], 0.3);
    // Another 31 minutes pass before the stale preview is applied, and it is refused.
    advance(31 * 60);
    EXPECT_EQ(calculate(stale), 409);
    auto outdated = preview();
    {
        auto db = m_app->context().pool.acquire();
        db->prepare("UPDATE penalty_settings SET cap = 45000 WHERE tenant_id = ?").bind_all({ m_tenant }).run();
    }
    // A preview taken before the cap changed is refused as well, so a token is tied to the
    // settings it was computed with.
    EXPECT_EQ(calculate(outdated), 409);

    // The next bill charges them once; deleting it frees them for the next generation.
    ASSERT_EQ(generate(4).status, 201);
    // April's bill charges only the 0.40 actually applied, never the later previews. Its total_due
    // is 20 + 10 carried + 0.40 = 30.40.
    EXPECT_EQ(bills(4)["1"]["penalties"], 0.4);
    EXPECT_EQ(bills(4)["1"]["total_due"], 30.4);
    ASSERT_EQ(remove(4).status, 200);
    // After the period is deleted and rebuilt, the same 0.40 is charged once again.
    ASSERT_EQ(generate(4).status, 201);
    EXPECT_EQ(bills(4)["1"]["penalties"], 0.4);

    // The ids come from the active list taken before April's bill charged them.
    auto const ids = listed.json["data"];
    auto waive = [&](std::string const& reason) {
        return m_client->post("/api/v1/penalties/waive-bulk",
            { { "penalty_ids", Json::array({ ids[0]["id"] }) }, { "reason", reason } }, m_admin);
    };
    // A four-character reason is refused.
    EXPECT_EQ(waive("abcd").status, 422);
    auto charged = waive("hotărârea AG 3");
    ASSERT_EQ(charged.status, 200) << charged.body;
    // The chosen penalty is already charged on a bill, so the waiver answers 200 but lists it as
    // skipped.
    EXPECT_EQ(charged.json["data"]["skipped"].size(), 1U);
}

TEST_F(BillsTest, QuotasThatDoNotMakeAHundredBlockGenerationAndWriteNothing)
{
    add_invoice(m_water, "AN 3", "30.00", 3);
    // The quotas now sum to 999999 instead of 1000000, which the blocker message shows as 99,9999
    // with a decimal comma.
    set_shares({ 333'334, 333'333, 333'332 });
    auto checks = m_client->get("/api/v1/bills/generation-checks?year=2026&month=3", m_admin);
    ASSERT_EQ(checks.status, 200) << checks.body;
    EXPECT_EQ(checks.json["data"]["ok"], false);
    Json quota;
    // Picks the quota_sum_mismatch blocker out of all blockers. It names the building and counts
    // one affected item.
    for (auto const& blocker : checks.json["data"]["blockers"])
        if (blocker["code"] == "quota_sum_mismatch")
            quota = blocker;
    ASSERT_FALSE(quota.is_null()) << checks.body;
    auto const message = quota["message"].get<std::string>();
    EXPECT_NE(message.find("Bloc A"), std::string::npos) << message;
    EXPECT_NE(message.find("99,9999"), std::string::npos) << message;
    EXPECT_EQ(quota["count"], 1);
    EXPECT_EQ(quota["items"][0]["label"], "Bloc A");

    EXPECT_EQ(generate(3).status, 422);
    EXPECT_EQ(bill_count(), 0);
    // An apartment no longer in the register does not count; the others then make exactly 100 %.
    {
        auto db = m_app->context().pool.acquire();
        db->prepare("UPDATE apartments SET is_active = 0 WHERE id = ?").bind_all({ m_apartments[2] }).run();
    }
    // With apartment 3 inactive, the two active quotas make 1000000 and its 7 is ignored, so
    // nothing blocks March any more.
    set_shares({ 500'000, 500'000, 7 });
    EXPECT_TRUE(check_codes(3, "blockers").empty());
    EXPECT_EQ(generate(3).status, 201);
}

TEST_F(BillsTest, TheBillsScreensSmallAnswers)
{
    auto const resident = resident_of(m_apartments[1], "locatar2@exemplu.ro");
    auto numbers = [&](Headers const& who) {
        auto reply = m_client->get("/api/v1/messages/apartments-list", who);
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::vector<std::string> listed;
        for (auto const& row : reply.json["data"])
            listed.push_back(row["number"].get<std::string>() + "/" + row["staircase_name"].get<std::string>());
        return listed;
    };
    // Each row reads number/staircase name. The admin sees all three in number order, and the
    // resident only their own apartment.
    EXPECT_EQ(numbers(m_admin), (std::vector<std::string> { "1/Scara A", "2/Scara A", "3/Scara B" }));
    EXPECT_EQ(numbers(resident), (std::vector<std::string> { "2/Scara A" }));

    auto online = m_client->get("/api/v1/payments/online-available", resident);
    ASSERT_EQ(online.status, 200) << online.body;
    // The resident is told that online payment is not available.
    EXPECT_EQ(online.json["data"]["online_payments_available"], false);

    // Only February is closed, so in the twelve-month list index 1 is closed and index 2, March,
    // is open. Residents may not read the periods at all.
    close_month(2);
    auto periods = m_client->get("/api/v1/accounting-periods?year=2026", m_admin);
    ASSERT_EQ(periods.status, 200) << periods.body;
    ASSERT_EQ(periods.json["data"].size(), 12U);
    EXPECT_EQ(periods.json["data"][1]["status"], "closed");
    EXPECT_EQ(periods.json["data"][2]["status"], "open");
    EXPECT_EQ(periods.json["data"][2]["month"], 3);
    EXPECT_EQ(m_client->get("/api/v1/accounting-periods", resident).status, 403);

    // Both staff routes answer 200 with an empty list and a meta total of 0 for this association.
    for (auto const* path :
        { "/api/v1/employees?active_only=true", "/api/v1/payroll?year=2026&month=3&per_page=200" }) {
        auto staff = m_client->get(path, m_admin);
        ASSERT_EQ(staff.status, 200) << path << " " << staff.body;
        EXPECT_TRUE(staff.json["data"].empty()) << path;
        EXPECT_EQ(staff.json["meta"]["total"], 0) << path;
    }
}

// No card processor is configured, so no apartment gets a link; the request is still checked whole.
TEST_F(BillsTest, PayLinksCheckTheRequestAndGiveNoLinkWithoutOnlinePayment)
{
    // A second association supplies a foreign apartment id for the 404 case.
    auto const other = add_tenant("Asociația Vecină");
    auto const foreign = add_apartment(other, add_staircase(other, add_building(other, "Bloc V"), "Scara V"), "9");
    // 5001 consecutive ids, starting at 1, make a list longer than the route accepts.
    std::vector<std::int64_t> too_many(5001);
    std::iota(too_many.begin(), too_many.end(), std::int64_t { 1 });
    struct Case {
        Json body;
        int status;
        char const* error_key;
    };
    // Valid requests, including a repeated id and month 12, answer 200 with an empty object. Month
    // 13 or 0, a missing year or list, string ids and the oversized list give 422 keyed on the
    // field. Mixing in a foreign id gives 404.
    for (auto const& c : std::vector<Case> {
             { { { "apartment_ids", m_apartments }, { "year", 2026 }, { "month", 3 } }, 200, nullptr },
             { { { "apartment_ids", { m_apartments[0], m_apartments[0] } }, { "year", 2026 }, { "month", 12 } }, 200,
                 nullptr },
             { { { "apartment_ids", m_apartments }, { "year", 2026 }, { "month", 13 } }, 422, "month" },
             { { { "apartment_ids", m_apartments }, { "year", 2026 }, { "month", 0 } }, 422, "month" },
             { { { "apartment_ids", m_apartments }, { "month", 3 } }, 422, "year" },
             { { { "year", 2026 }, { "month", 3 } }, 422, "apartment_ids" },
             { { { "apartment_ids", { "1" } }, { "year", 2026 }, { "month", 3 } }, 422, "apartment_ids" },
             { { { "apartment_ids", too_many }, { "year", 2026 }, { "month", 3 } }, 422, "apartment_ids" },
             { { { "apartment_ids", { m_apartments[0], foreign } }, { "year", 2026 }, { "month", 3 } }, 404, nullptr },
         }) {
        auto reply = m_client->post("/api/v1/payments/pay-links", c.body, m_admin);
        // The body dump is cut to 200 characters so the oversized case does not flood the log.
        EXPECT_EQ(reply.status, c.status) << c.body.dump().substr(0, 200) << " " << reply.body;
        if (c.error_key) {
            EXPECT_TRUE(reply.json["errors"].contains(c.error_key)) << reply.body;
        } else if (c.status == 200) {
            EXPECT_EQ(reply.json["data"], Json::object()) << reply.body;
        }
    }
    // Links are for whoever prints every apartment's slips, not for a resident.
    auto const resident = resident_of(m_apartments[0], "locatar5@exemplu.ro");
    EXPECT_EQ(m_client
                  ->post("/api/v1/payments/pay-links",
                      { { "apartment_ids", { m_apartments[0] } }, { "year", 2026 }, { "month", 3 } }, resident)
                  .status,
        403);
}

TEST_F(BillsTest, PenaltySettingsAreCheckedWholeAndUsedByTheNextPreview)
{
    auto const path = "/api/v1/tenants/" + std::to_string(m_tenant);
    auto settings = [&] {
        auto reply = m_client->get(path, m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["data"]["settings"]["penalties"];
    };
    auto const defaults = settings();
    EXPECT_EQ(defaults["enabled"], true);
    // The defaults are enabled, 0.2 % a day, a start 30 days after the due date and a cap of 100
    // %. The rate is returned under both names.
    EXPECT_EQ(defaults["rate_per_day"], 0.2);
    EXPECT_EQ(defaults["daily_rate"], 0.2);
    EXPECT_EQ(defaults["start_day_after_due"], 30);
    EXPECT_EQ(defaults["max_percentage"], 100);

    struct Case {
        Json penalties;
        int status;
        char const* error_key;
    };
    // Each case sends only penalties keys. Several spellings of one setting are accepted and read
    // back under either name. Errors are keyed by the full dotted path of the key sent.
    for (auto const& c : std::vector<Case> {
             { { { "rate_per_day", 0.2 }, { "daily_rate", 0.2 } }, 200, nullptr },
             { { { "daily_rate", 0.25 } }, 422, "settings.penalties.daily_rate" },
             { { { "rate_per_day", "0" } }, 200, nullptr },
             { { { "start_day_after_due", 7.5 } }, 422, "settings.penalties.start_day_after_due" },
             { { { "start_after_days", -1 } }, 422, "settings.penalties.start_after_days" },
             { { { "max_percent", 101 } }, 422, "settings.penalties.max_percent" },
             // One wrong value writes none of the others.
             { { { "rate_per_day", 0.1 }, { "max_percentage", 100.5 } }, 422, "settings.penalties.max_percentage" },
             { { { "start_after_days", 3650 }, { "max_percentage", 0 } }, 200, nullptr },
         }) {
        auto reply = m_client->put(path, { { "settings", { { "penalties", c.penalties } } } }, m_admin);
        EXPECT_EQ(reply.status, c.status) << c.penalties.dump() << " " << reply.body;
        if (c.error_key)
            EXPECT_TRUE(reply.json["errors"].contains(c.error_key)) << reply.body;
        else
            EXPECT_EQ(reply.json["data"]["message"], "Setările de penalizare au fost salvate.");
    }
    // The saved values come from the "0" rate case and the last case. The refused 0.1 rate was
    // never stored, because its sibling value failed.
    auto const saved = settings();
    EXPECT_EQ(saved["rate_per_day"], 0);
    EXPECT_EQ(saved["start_after_days"], 3650);
    EXPECT_EQ(saved["max_percent"], 0);

    // Another association's id is unknown, whether asked or changed, and its settings stay untouched.
    auto const other = add_tenant("Asociația Vecină");
    auto const other_path = "/api/v1/tenants/" + std::to_string(other);
    // The neighbour's tenant id answers 404 for read and write, and no penalty_settings row is
    // created for it.
    EXPECT_EQ(m_client->get(other_path, m_admin).status, 404);
    EXPECT_EQ(
        m_client->put(other_path, { { "settings", { { "penalties", { { "enabled", false } } } } } }, m_admin).status,
        404);
    {
        auto db = m_app->context().pool.acquire();
        EXPECT_FALSE(db->query_int("SELECT 1 FROM penalty_settings WHERE tenant_id = ?", { other }).has_value());
    }
    auto const resident = resident_of(m_apartments[0], "locatar3@exemplu.ro");
    EXPECT_EQ(
        m_client->put(path, { { "settings", { { "penalties", { { "enabled", false } } } } } }, resident).status, 403);

    // The preview follows what was saved last.
    add_invoice(m_water, "AN 3", "30.00", 3);
    ASSERT_EQ(generate(3).status, 201); // due 30 days after today
    // March bills are due 30 days after generation, so 70 days later they are 40 days overdue.
    m_clock.advance(std::int64_t { 70 } * 86'400); // 40 days late
    m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
    // Saves the given settings, then returns the fresh preview's total, so each preview reflects
    // the latest save.
    auto penalties_after = [&](Json const& penalties) {
        auto saved_reply = m_client->put(path, { { "settings", { { "penalties", penalties } } } }, m_admin);
        EXPECT_EQ(saved_reply.status, 200) << saved_reply.body;
        auto reply = m_client->post("/api/v1/penalties/preview", Json::object(), m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["totals"]["penalties_after"];
    };
    // 10 lei · 0.2 % · (40 − 30) days, three bills.
    EXPECT_EQ(penalties_after({ { "rate_per_day", 0.2 }, { "start_day_after_due", 30 }, { "max_percent", 100 } }), 0.6);
    // At 0.1 % from day 0 for 40 days, each bill owes 0.40. That stays under the 5 % cap of 0.50,
    // so the total is 1.2 for three bills.
    EXPECT_EQ(penalties_after({ { "daily_rate", 0.1 }, { "start_after_days", 0 }, { "max_percentage", 5 } }), 1.2);
    // With penalties disabled, the preview's total is 0.
    EXPECT_EQ(penalties_after({ { "enabled", false } }), 0);
}

TEST_F(BillsTest, TheBillPdfIsOnePageWithTheBillsOwnFiguresAndLetters)
{
    // A column name with markup characters must come out as written.
    auto const heating = created("/api/v1/expense-categories",
        { { "name", "Încălzire <b>&amp; apă</b>" }, { "distribution_method", "per_apartment" } });
    // 3703.50 over three apartments is 1234.50 each, which the slip must print as "1.234,50 lei".
    add_invoice(heating, "ÎN 3", "3703.50", 3);
    ASSERT_EQ(generate(3).status, 201);
    // set_identity fills the association's identity fields that the slip header prints.
    set_identity(m_tenant);
    auto const march = bills(3);
    auto path
        = [](Json const& bill) { return "/api/v1/bills/" + std::to_string(bill["id"].get<std::int64_t>()) + "/pdf"; };

    auto reply = m_client->get(path(march.at("1")), m_admin);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.header("Content-Type"), "application/pdf");
    // The file name is built from the apartment number and the period.
    EXPECT_EQ(reply.header("Content-Disposition"), "attachment; filename=\"lista-plata-ap-1-2026-03.pdf\"");
    ASSERT_EQ(reply.body.rfind("%PDF-", 0), 0U);
    // The end-of-file marker must lie within the last 16 bytes of the body.
    EXPECT_NE(reply.body.find("%%EOF", reply.body.size() - 16), std::string::npos);
    EXPECT_NE(reply.body.find("/FontFile2"), std::string::npos); // the font travels with the file

    // The PDF is written to the fixture's directory and fed to an external text extractor. The
    // text checks run only if the extractor starts and exits with 0; otherwise they are skipped
    // without failing.
    auto const file = m_dir / "lista.pdf";
    std::ofstream(file, std::ios::binary) << reply.body;
    auto const command = "pdftotext -layout " + file.string() + " - 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string text;
        char buffer[4096];
        while (auto const read = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, read);
        if (pclose(pipe) == 0) {
            for (auto const* expected : { "Asociația Liste", "CIF: RO998877", "Str. Florilor 3, Iași, Iași",
                     "IBAN: RO49AAAA1B31007593840000 · Banca Test", "Listă de plată", "Ap. 1 · Bloc A · sc. Scara A",
                     "Martie 2026", "Încălzire <b>&amp; apă</b>", "Cum se face totalul", "Fond de reparații",
                     "Restanță reportată", "Total de plată", "1.234,50 lei", "Rest de plată" })
                EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }
    }

    auto const resident = resident_of(m_apartments[0], "locatar4@exemplu.ro");
    // A resident can download their own slip but gets 404 for another apartment's slip; an unknown
    // bill id also gives 404.
    EXPECT_EQ(m_client->get(path(march.at("1")), resident).status, 200);
    EXPECT_EQ(m_client->get(path(march.at("2")), resident).status, 404);
    EXPECT_EQ(m_client->get("/api/v1/bills/999999/pdf", m_admin).status, 404);
}

class DemoBillsTest : public ServiceFixture {
protected:
    // Builds the service from the demo seed instead of an empty association.
    void configure(app::ServiceConfig& config) override { seed_demo(config); }
};

TEST_F(DemoBillsTest, TheDemoHasThreeMonthsOfBillsWithArrearsCarried)
{
    auto db = m_app->context().pool.acquire();
    // The lowest tenant id is taken to be the demo association.
    auto const tenant = *db->query_int("SELECT id FROM tenants ORDER BY id LIMIT 1");
    auto const admin = auth(sign_in("demo.admin@exemplu.test", "parola-demo-9"), tenant);
    // The clock reads mid-November 2023: the demo month is October, after August and September.
    std::map<int, std::map<std::int64_t, Json>> by_month;
    for (int const month : { 8, 9, 10 }) {
        auto reply = m_client->get("/api/v1/bills/all?year=2023&per_page=999&month=" + std::to_string(month), admin);
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_GT(reply.json["total"].get<int>(), 0) << month;
        for (auto const& bill : reply.json["data"])
            by_month[month][bill["apartment_id"].get<std::int64_t>()] = bill;
    }
    // September and October have bills for the same apartments. Each October bill brings forward
    // exactly the amount its September bill left to pay.
    ASSERT_EQ(by_month[9].size(), by_month[10].size());
    for (auto const& [apartment, october] : by_month[10]) {
        auto const& september = by_month[9].at(apartment);
        EXPECT_EQ(september["status"], "carried_forward");
        EXPECT_EQ(october["balance_brought_forward"], september["amount_to_pay"]);
    }
}

}
}
