/*
 * Checks the admin dashboard, the analytics endpoints, the resident dashboard and the
 * paperless-slip setting against one association whose money is known to the leu. SetUp pins the
 * test clock to 10 February 2026. It then creates the association with two equally shared
 * apartments, an admin session, a provider and a per-apartment water category. seed_known_months
 * must follow SetUp: it invoices March and generates March's bills while the clock is in February,
 * moves to 15 April, then records receipts and later invoices. Every expected figure derives from
 * that one sequence.
 */
#include "support/ServiceFixture.h"

namespace treplinor::testing {
namespace {

// Seconds since the Unix epoch at midnight UTC of the named days. Advancing by the difference from
// now() reaches them wherever the clock started.
constexpr std::int64_t FEBRUARY_10_2026 = 1'770'681'600;
constexpr std::int64_t APRIL_15_2026 = 1'776'211'200;

// Apartments 1 and 2 share March 2026's water invoice of 100 lei and repair fund invoice of 20 lei: each bill charges
// 60 lei, generated on 10 February, so it fell due on 12 March. Apartment 1 paid its bill in cash and 15 lei more for
// the rolling fund; apartment 2 paid 20 lei by card in March and 10 in cash in April, and owes 30. April has one
// water invoice of 80 lei (30 paid, due 10 April), December 2025 one of 160. Today is 15 April 2026.
class DashboardTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_clock.advance(FEBRUARY_10_2026 - m_clock.now());
        m_tenant = add_tenant("Asociația Panou");
        auto const building = add_building(m_tenant, "Bloc D");
        auto const stair = add_staircase(m_tenant, building, "Scara 1");
        m_first = add_apartment(m_tenant, stair, "1", "Ana Pop");
        m_second = add_apartment(m_tenant, stair, "2", "Dan Ion");
        // Equal shares, so the 120 lei of March invoices become a 60 lei bill for each apartment.
        set_shares({ m_first, m_second }, { 500'000, 500'000 });
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
        m_provider = created("/api/v1/providers", { { "name", "Apa Nova SA" } });
        m_water = created(
            "/api/v1/expense-categories", { { "name", "Apă rece" }, { "distribution_method", "per_apartment" } });
    }

    // A non-201 reply is recorded without stopping the test, and the call returns 0 when the reply
    // carries no id.
    std::int64_t created(std::string const& path, Json const& body)
    {
        auto reply = m_client->post(path, body, m_admin);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        return reply.json["data"].value("id", std::int64_t { 0 });
    }

    // The issue date is the second of the invoice month with a padded month, e.g. 2026 and 3 give
    // "2026-03-02". The invoice starts unpaid unless extra overrides amount_paid.
    std::int64_t invoice(std::int64_t category, std::string const& number, int year, int month,
        std::string const& total, Json extra = Json::object())
    {
        Json body = { { "provider_id", m_provider }, { "expense_category_id", category }, { "invoice_number", number },
            { "year", year }, { "month", month },
            { "issue_date", std::to_string(year) + (month < 10 ? "-0" : "-") + std::to_string(month) + "-02" },
            { "amount_total", total }, { "amount_paid", 0 } };
        body.update(extra);
        return created("/api/v1/provider-invoices", body);
    }

    void generate(int year, int month)
    {
        auto reply = m_client->post("/api/v1/bills/generate", { { "year", year }, { "month", month } }, m_admin);
        ASSERT_EQ(reply.status, 201) << reply.body;
    }

    void pay(std::int64_t apartment, std::string const& date, std::string const& method, Json items)
    {
        auto reply = m_client->post("/api/v1/receipts",
            { { "receipt_date", date }, { "apartment_id", apartment }, { "payer_name", "Plătitor" },
                { "description", "Plată întreținere" }, { "payment_method", method }, { "items", std::move(items) } },
            m_admin);
        ASSERT_EQ(reply.status, 201) << reply.body;
    }

    // Sessions do not outlive the jump in time, so a fresh administrator signs in.
    void move_to_april_15()
    {
        m_clock.advance(APRIL_15_2026 - m_clock.now());
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
    }

    void seed_known_months()
    {
        auto const repair = created("/api/v1/expense-categories",
            { { "name", "Fond de reparații" }, { "distribution_method", "per_apartment" } });
        invoice(m_water, "AN 3", 2026, 3, "100.00");
        invoice(repair, "FR 3", 2026, 3, "20.00");
        generate(2026, 3);
        // The jump comes after generation and before any receipt, so "today" for every later
        // request is 15 April.
        move_to_april_15();
        pay(m_first, "2026-03-25", "cash", { { { "category", "intretinere" }, { "amount", "60.00" } } });
        pay(m_first, "2026-03-26", "cash", { { { "category", "fond_rulment" }, { "amount", "15.00" } } });
        pay(m_second, "2026-03-28", "card", { { { "category", "intretinere" }, { "amount", "20.00" } } });
        pay(m_second, "2026-04-05", "cash", { { { "category", "intretinere" }, { "amount", "10.00" } } });
        // Due 10 April with 30 of 80 paid, this invoice is overdue on 15 April with 50 lei still
        // owed. The December one lies outside March and April but still counts as supplier debt
        // and as 2025 expense.
        invoice(m_water, "AN 4", 2026, 4, "80.00", { { "due_date", "2026-04-10" }, { "amount_paid", "30.00" } });
        invoice(m_water, "AN 12", 2025, 12, "160.00");
    }

    Json data(std::string const& path, Headers const& headers)
    {
        auto reply = m_client->get(path, headers);
        EXPECT_EQ(reply.status, 200) << path << " " << reply.body;
        return reply.json["data"];
    }

    // fresh=1 makes each call recompute the panel instead of returning a stored one.
    std::vector<std::string> action_keys()
    {
        std::vector<std::string> keys;
        auto const panel = data("/api/v1/dashboard/admin?fresh=1", m_admin);
        for (auto const& action : panel["actions"])
            keys.push_back(action["key"].get<std::string>());
        return keys;
    }

    // The e-mail is derived from the apartment id, so each apartment gets its own resident user,
    // signed in to this association.
    Headers resident_of(std::int64_t apartment)
    {
        auto const user = add_user("locatar" + std::to_string(apartment) + "@exemplu.test");
        add_member(m_tenant, user, "resident");
        add_resident(apartment, user);
        return auth(sign_in("locatar" + std::to_string(apartment) + "@exemplu.test"), m_tenant);
    }

    std::int64_t m_tenant = 0, m_first = 0, m_second = 0, m_provider = 0, m_water = 0;
    Headers m_admin;
};

TEST_F(DashboardTest, AdminPanelAddsUpTheMonthFromBillsReceiptsAndInvoices)
{
    seed_known_months();
    auto const panel = data("/api/v1/dashboard/admin", m_admin);
    // The latest month with invoices is the working month, though it has no bills yet.
    EXPECT_EQ(panel["period"], Json({ { "year", 2026 }, { "month", 4 }, { "label", "Aprilie 2026" } }));
    auto const& kpis = panel["kpis"];
    // April has no bills yet. Its only receipt is apartment 2's 10 lei in cash, while March's
    // receipts add up to 60 + 15 + 20 = 95.
    EXPECT_EQ(kpis["billed_this_month"], 0);
    EXPECT_EQ(kpis["collected_this_month"], 10);
    EXPECT_EQ(kpis["collected_last_month"], 95);
    // March's own charges were 120 lei, of which 60 + 30 were paid: the rolling-fund receipt paid no bill.
    EXPECT_EQ(kpis["collection_rate_last_month"], 75);
    // Apartment 2 owes 60 - 20 - 10 = 30, the only debtor.
    EXPECT_EQ(kpis["outstanding_total"], 30);
    EXPECT_EQ(kpis["debtor_apartments"], 1);
    EXPECT_EQ(kpis["cash_balance"], 85); // 60 + 15 + 10 in cash; the card payment never reached the cash desk
    EXPECT_TRUE(kpis["bank_balance"].is_null());
    EXPECT_EQ(kpis["supplier_debt"], 330); // 100 + 20 + (80 - 30) + 160
    EXPECT_EQ(kpis["fund_balances"], Json({ { "rulment", 15 }, { "reparatii", 0 } }));
    EXPECT_EQ(kpis["apartments"], 2);

    // The overdue supplier invoice first; April's invoice waits for its bills; apartment 2 owes.
    std::vector<std::string> keys;
    for (auto const& action : panel["actions"])
        keys.push_back(action["key"].get<std::string>());
    EXPECT_EQ(keys, (std::vector<std::string> { "overdue_supplier_invoices", "bills_not_generated", "debtors" }));
    auto const& overdue = panel["actions"][0];
    EXPECT_EQ(overdue["severity"], "danger");
    EXPECT_EQ(overdue["title"], "1 factură de furnizor restantă");
    EXPECT_EQ(overdue["route"], "/admin/provider-payments");
    EXPECT_EQ(overdue["route_params"], Json({ { "year", 2026 }, { "month", 4 } }));
    EXPECT_EQ(panel["actions"][2]["title"], "1 apartament cu restanțe");
}

TEST_F(DashboardTest, AnalysesFollowTheSameBillsAndReceipts)
{
    seed_known_months();
    // Two months ending in April. March billed 120 and collected 95. April billed nothing, so its
    // collection rate is 0, with 10 lei collected against the 80 lei invoice as expense.
    auto const flow = data("/api/v1/analytics/cashflow?months=2", m_admin);
    ASSERT_EQ(flow["series"].size(), 2U);
    EXPECT_EQ(flow["series"][0],
        Json({ { "year", 2026 }, { "month", 3 }, { "label", "Martie 2026" }, { "billed", 120 }, { "collected", 95 },
            { "expenses", 120 }, { "collection_rate", 75 } }));
    EXPECT_EQ(flow["series"][1]["collected"], 10);
    EXPECT_EQ(flow["series"][1]["expenses"], 80);
    EXPECT_EQ(flow["series"][1]["collection_rate"], 0);
    EXPECT_EQ(flow["payment_methods"], Json({ { "card", 20 }, { "cash", 85 } }));
    EXPECT_EQ(flow["digital_share"], 19); // 20 of 105 lei, 19.05 % to one decimal
    // Totals cover only the window: collected 95 + 10 = 105, expenses 120 + 80 = 200. The December
    // invoice falls outside.
    EXPECT_EQ(flow["totals"], Json({ { "billed", 120 }, { "collected", 105 }, { "expenses", 200 } }));
    EXPECT_EQ(m_client->get("/api/v1/analytics/cashflow?months=0", m_admin).status, 422);

    // 2026 expenses are 100 + 20 + 80 = 200 against 160 in 2025, a change of (200 - 160) / 160 =
    // 25 %. Water is 180 of 200, 90 %, and repairs are 10 %. For 2025 the previous year has no
    // invoices, so no change is reported.
    auto const expenses = data("/api/v1/analytics/expenses?year=2026", m_admin);
    EXPECT_EQ(expenses["total"], 200);
    EXPECT_EQ(expenses["previous_year_total"], 160);
    EXPECT_EQ(expenses["yoy_change"], 25);
    ASSERT_EQ(expenses["categories"].size(), 2U);
    EXPECT_EQ(expenses["categories"][0]["name"], "Apă rece");
    EXPECT_EQ(expenses["categories"][0]["total"], 180);
    EXPECT_EQ(expenses["categories"][0]["share"], 90);
    EXPECT_EQ(expenses["categories"][1]["share"], 10);
    EXPECT_TRUE(data("/api/v1/analytics/expenses?year=2025", m_admin)["yoy_change"].is_null());

    // Apartment 2's debt is the March bill due 12 March: 19 days to the end of March plus 15 into
    // April make 34 days. That puts the 30 lei in the 31-60 bucket and leaves the first bucket at
    // 0.
    auto const debtors = data("/api/v1/analytics/debtors?months=2", m_admin);
    EXPECT_EQ(debtors["total_outstanding"], 30);
    EXPECT_EQ(debtors["debtor_count"], 1);
    EXPECT_EQ(debtors["top_debtors"],
        Json::array({ { { "apartment_id", m_second }, { "number", "2" }, { "amount", 30 }, { "months", 1 },
            { "oldest_days", 34 } } }));
    EXPECT_EQ(debtors["aging"][1], Json({ { "bucket", "31-60" }, { "amount", 30 }, { "share", 100 } }));
    EXPECT_EQ(debtors["aging"][0]["amount"], 0);
    // At the end of March 40 lei were owed; the April receipt brought it to today's 30.
    EXPECT_EQ(debtors["trend"][0]["outstanding"], 40);
    EXPECT_EQ(debtors["trend"][1]["outstanding"], 30);

    // The March bill of 60 was paid 20 + 10 = 30. With one billed month, the average equals that
    // bill, and April shows no charge.
    auto const history = data("/api/v1/analytics/apartment/" + std::to_string(m_second) + "?months=2", m_admin);
    EXPECT_EQ(history["outstanding"], 30);
    EXPECT_EQ(history["series"][0]["amount"], 60);
    EXPECT_EQ(history["series"][0]["paid"], 30);
    EXPECT_EQ(history["series"][0]["average"], 60);
    EXPECT_EQ(history["series"][1]["amount"], 0);
}

TEST_F(DashboardTest, ThePanelIsKeptUntilAWriteAndFreshComputesItAgain)
{
    seed_known_months();
    auto const collected = [this](std::string const& query) {
        return data("/api/v1/dashboard/admin" + query, m_admin)["kpis"]["collected_this_month"];
    };
    EXPECT_EQ(collected(""), 10);
    // A receipt is a write, so the stored panel is dropped and the next read adds the 5 lei: 10 +
    // 5 = 15.
    pay(m_second, "2026-04-14", "cash", { { { "category", "intretinere" }, { "amount", "5.00" } } });
    EXPECT_EQ(collected(""), 15);

    // A change that reached the file without a request (another process, a restore) shows only when asked fresh,
    // and from then on without asking.
    m_app->context().pool.acquire()->exec("UPDATE receipts SET receipt_date = '2026-04-01' "
                                          "WHERE receipt_date = '2026-03-28'");
    EXPECT_EQ(collected(""), 15);
    // Asking for pay links computes and stores nothing, so it keeps the answer too.
    auto const links = m_client->post("/api/v1/payments/pay-links",
        { { "year", 2026 }, { "month", 4 }, { "apartment_ids", Json::array({ m_second }) } }, m_admin);
    ASSERT_EQ(links.status, 200) << links.body;
    EXPECT_EQ(collected(""), 15);
    // Recomputing counts the moved 20 lei card receipt in April, 15 + 20 = 35, and that result is
    // then kept for plain requests.
    EXPECT_EQ(collected("?fresh=1"), 35);
    EXPECT_EQ(collected(""), 35);

    // Another association never gets this one's answer.
    auto const other = add_tenant("Asociația Goală");
    // A new association reads zeros, so the stored panel is held per association.
    auto const empty = data("/api/v1/dashboard/admin", auth(member_token(other, "admin"), other));
    EXPECT_EQ(empty["kpis"]["collected_this_month"], 0);
    EXPECT_EQ(empty["kpis"]["apartments"], 0);
}

TEST_F(DashboardTest, ResidentSeesOnlyTheirApartment)
{
    seed_known_months();
    auto const resident = resident_of(m_second);
    auto const own = data("/api/v1/dashboard?apartment_id=" + std::to_string(m_second), resident);
    // Apartment 2 still owes 30 on its one March bill. Its payments are listed newest first: the 5
    // April cash receipt, then the 20 lei card payment.
    EXPECT_EQ(own["current_balance"], 30);
    EXPECT_EQ(own["current_credit"], 0);
    EXPECT_EQ(own["unpaid_bills_count"], 1);
    EXPECT_EQ(own["unread_messages_count"], 0);
    ASSERT_EQ(own["recent_bills"].size(), 1U);
    EXPECT_EQ(own["recent_bills"][0]["period"]["label"], "Martie 2026");
    EXPECT_EQ(own["recent_bills"][0]["payable_amount"], 30);
    EXPECT_EQ(own["recent_bills"][0]["due_date"], "2026-03-12");
    ASSERT_EQ(own["recent_payments"].size(), 2U);
    EXPECT_EQ(own["recent_payments"][0]["paid_at"], "2026-04-05");
    EXPECT_EQ(own["recent_payments"][0]["payment_method"], "cash");
    EXPECT_EQ(own["recent_payments"][1]["amount"], 20);
    // Without an apartment the resident's own one answers.
    EXPECT_EQ(data("/api/v1/dashboard", resident)["current_balance"], 30);

    // Apartment 1 paid ahead for the rolling fund: its credit waits for the next bill.
    auto const first = data("/api/v1/dashboard?apartment_id=" + std::to_string(m_first), m_admin);
    // Apartment 1 paid its 60 lei bill plus 15 for the fund, so it owes nothing and holds 15 as
    // credit.
    EXPECT_EQ(first["current_balance"], 0);
    EXPECT_EQ(first["current_credit"], 15);

    auto const other_tenant = add_tenant("Alta");
    auto const other_stair = add_staircase(other_tenant, add_building(other_tenant, "Bloc X"), "Scara 1");
    auto const foreign = add_apartment(other_tenant, other_stair, "1");
    // Each row gives path, caller and expected status. Another apartment of the same association,
    // or any apartment of another association, answers 404. The association-wide views answer 403
    // to a resident, and the resident's own apartment history answers 200.
    for (auto const& [path, headers, status] : std::initializer_list<std::tuple<std::string, Headers, int>> {
             { "/api/v1/dashboard?apartment_id=" + std::to_string(m_first), resident, 404 },
             { "/api/v1/analytics/apartment/" + std::to_string(m_first), resident, 404 },
             { "/api/v1/dashboard?apartment_id=" + std::to_string(foreign), m_admin, 404 },
             { "/api/v1/analytics/apartment/" + std::to_string(foreign), m_admin, 404 },
             { "/api/v1/dashboard/admin", resident, 403 },
             { "/api/v1/analytics/cashflow", resident, 403 },
             { "/api/v1/analytics/debtors", resident, 403 },
             { "/api/v1/analytics/apartment/" + std::to_string(m_second), resident, 200 },
         })
        EXPECT_EQ(m_client->get(path, headers).status, status) << path;
}

TEST_F(DashboardTest, ActionsFollowTheMonthUntilItsBillsAreOut)
{
    move_to_april_15();
    auto const utility = created("/api/v1/utility-types", { { "name", "Apă rece" }, { "unit", "mc" } });
    auto const meter = created("/api/v1/meters",
        { { "apartment_id", m_first }, { "utility_type_id", utility }, { "serial_number", "W1" },
            { "initial_index", 0 } });
    // A meter without an April reading raises nothing while April has no invoice.
    EXPECT_TRUE(action_keys().empty());

    auto const id = invoice(m_water, "AN 4", 2026, 4, "100.00");
    // A 60 lei line on a 100 lei invoice leaves 40 undistributed. Once April has an invoice, the
    // meter's missing reading and the absent bills each add an action as well.
    Json line = { { "category_id", m_water }, { "amount", "60.00" }, { "scope_type", "association" },
        { "method", "per_apartment" } };
    auto const line_id = created("/api/v1/provider-invoices/" + std::to_string(id) + "/distribution-lines", line);
    EXPECT_EQ(action_keys(),
        (std::vector<std::string> { "undistributed_invoices", "missing_readings", "bills_not_generated" }));

    // Distributing the full 100 removes only the undistributed action.
    line["amount"] = "100.00";
    ASSERT_EQ(m_client->put("/api/v1/distribution-lines/" + std::to_string(line_id), line, m_admin).status, 200);
    EXPECT_EQ(action_keys(), (std::vector<std::string> { "missing_readings", "bills_not_generated" }));

    auto reading = m_client->post("/api/v1/meters/" + std::to_string(meter) + "/readings",
        { { "year", 2026 }, { "month", 4 }, { "index_value", 5 } }, m_admin);
    // Any status below 300 is accepted as a stored reading.
    ASSERT_LT(reading.status, 300) << reading.body;
    EXPECT_EQ(action_keys(), (std::vector<std::string> { "bills_not_generated" }));

    // With April billed, the month's actions give way to debtors. Both apartments owe their unpaid
    // share, and billed_this_month is the 100 lei invoice.
    generate(2026, 4);
    auto const panel = data("/api/v1/dashboard/admin", m_admin);
    ASSERT_EQ(panel["actions"].size(), 1U);
    EXPECT_EQ(panel["actions"][0]["key"], "debtors");
    EXPECT_EQ(panel["actions"][0]["count"], 2);
    EXPECT_EQ(panel["actions"][0]["title"], "2 apartamente cu restanțe");
    EXPECT_EQ(panel["kpis"]["billed_this_month"], 100);
}

TEST_F(DashboardTest, AnAssociationWithoutDataAnswersZeros)
{
    move_to_april_15();
    // No invoices exist, so the working month falls back to the clock's month.
    auto const panel = data("/api/v1/dashboard/admin", m_admin);
    EXPECT_EQ(panel["period"]["label"], "Aprilie 2026"); // today's month
    EXPECT_TRUE(panel["actions"].empty());
    for (auto const* key : { "billed_this_month", "collected_this_month", "collected_last_month",
             "collection_rate_last_month", "outstanding_total", "debtor_apartments", "supplier_debt" })
        EXPECT_EQ(panel["kpis"][key], 0) << key;
    // With no receipts, the cash balance is absent rather than zero.
    EXPECT_TRUE(panel["kpis"]["cash_balance"].is_null());

    auto const flow = data("/api/v1/analytics/cashflow", m_admin);
    // The default window is twelve months ending with the current month.
    EXPECT_EQ(flow["series"].size(), 12U);
    EXPECT_EQ(flow["series"][11]["label"], "Aprilie 2026");
    EXPECT_EQ(flow["payment_methods"], Json::object());
    // No payments at all, so the digital share is 0.
    EXPECT_EQ(flow["digital_share"], 0);
    auto const debtors = data("/api/v1/analytics/debtors", m_admin);
    EXPECT_TRUE(debtors["top_debtors"].empty());
    EXPECT_EQ(debtors["total_outstanding"], 0);
    EXPECT_TRUE(data("/api/v1/analytics/expenses", m_admin)["categories"].empty());

    // An administrator holding no apartment gets the resident's answer in zeros.
    auto const summary = data("/api/v1/dashboard", m_admin);
    EXPECT_EQ(summary["current_balance"], 0);
    EXPECT_TRUE(summary["recent_bills"].empty());
    EXPECT_TRUE(summary["recent_payments"].empty());
}

TEST_F(DashboardTest, PaperSlipChoiceChangesOnlyTheCallersApartments)
{
    auto const resident = resident_of(m_second);
    // Each row pairs an apartment with its paperless choice, which starts false.
    EXPECT_EQ(data("/api/v1/me/paperless", resident),
        Json::array({ { { "apartment_id", m_second }, { "number", "2" }, { "paperless_slips", false } } }));

    // One apartment that is not the caller's refuses the whole change.
    auto refused = m_client->put(
        "/api/v1/me/paperless", { { "paperless", true }, { "apartment_ids", { m_second, m_first } } }, resident);
    EXPECT_EQ(refused.status, 404);
    // The refusal changed nothing, so the update is all-or-nothing.
    EXPECT_EQ(data("/api/v1/me/paperless", resident)[0]["paperless_slips"], false);
    // An empty apartment list is a validation error, not a no-op.
    EXPECT_EQ(
        m_client->put("/api/v1/me/paperless", { { "paperless", true }, { "apartment_ids", Json::array() } }, resident)
            .status,
        422);

    auto changed
        = m_client->put("/api/v1/me/paperless", { { "paperless", true }, { "apartment_ids", { m_second } } }, resident);
    ASSERT_EQ(changed.status, 200) << changed.body;
    EXPECT_EQ(changed.json["data"][0]["paperless_slips"], true);
    // The administrator holds no apartment: an empty list, and nobody else's apartment is theirs to change.
    EXPECT_TRUE(data("/api/v1/me/paperless", m_admin).empty());
    EXPECT_EQ(
        m_client->put("/api/v1/me/paperless", { { "paperless", false }, { "apartment_ids", { m_second } } }, m_admin)
            .status,
        404);
}

}
}
