/*
 * Drives the provider-invoice, distribution-line, preview, apartment-parameter and apartment-group
 * endpoints over HTTP and checks status codes, stored values and computed shares. SetUp builds one
 * association with a building, two staircases of two apartments each, an admin, a provider and a
 * per_apartment expense category. It also builds a second association with one apartment and its
 * own admin, used only to prove that one association cannot reach the other's data. The helpers
 * post as the admin by default, build a default invoice body, map preview amounts by apartment
 * number and find an invoice's row in the monthly overview. DemoInvoicesTest instead seeds demo
 * data through configure and checks that the demo month's invoices are fully shared out.
 */
#include "support/ServiceFixture.h"

#include <map>

namespace treplinor::testing {
namespace {

// Two staircases of an association, two apartments each, and a neighbouring association with its own invoice.
class InvoiceDistributionTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Test");
        auto const building = add_building(m_tenant, "Bloc A");
        m_stair_a = add_staircase(m_tenant, building, "Scara A");
        m_stair_b = add_staircase(m_tenant, building, "Scara B");
        // Apartments 0 and 1 are numbered "1" and "2" on staircase A, and 2 and 3 are numbered "3"
        // and "4" on staircase B; preview maps are keyed by these numbers.
        m_apartments = { add_apartment(m_tenant, m_stair_a, "1"), add_apartment(m_tenant, m_stair_a, "2"),
            add_apartment(m_tenant, m_stair_b, "3"), add_apartment(m_tenant, m_stair_b, "4") };
        // The admin headers are set before the provider and column are created, because created
        // posts as m_admin unless told otherwise.
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
        m_provider = created("/api/v1/providers", { { "name", "Apa Nova SA" } });
        // A per_apartment column shares an amount equally over the apartments in scope, so 40 over
        // staircase B later gives 20 to each of its two apartments.
        m_column = created(
            "/api/v1/expense-categories", { { "name", "Apă rece" }, { "distribution_method", "per_apartment" } });

        // The neighbouring association's apartment reuses the number "1", so leaks are checked by
        // id and status, not by apartment number.
        m_other_tenant = add_tenant("Asociația Vecină");
        auto const other_building = add_building(m_other_tenant, "Bloc Z");
        m_other_stair = add_staircase(m_other_tenant, other_building, "Scara Z");
        m_other_apartment = add_apartment(m_other_tenant, m_other_stair, "1");
        m_other_admin = auth(member_token(m_other_tenant, "admin"), m_other_tenant);
    }

    // Uses a non-fatal EXPECT, so a failed post lets the test go on; value() then returns 0 when
    // the reply has no data id.
    std::int64_t created(std::string const& path, Json const& body, Headers const* as = nullptr)
    {
        auto reply = m_client->post(path, body, as ? *as : m_admin);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        return reply.json["data"].value("id", std::int64_t { 0 });
    }

    // The default body has its due date after its issue date and nothing paid; tests override one
    // field at a time, and the number "AN 100" is searched for in foreign replies to detect leaks.
    Json invoice(std::string const& number = "AN 100", std::string const& total = "100.00") const
    {
        return { { "provider_id", m_provider }, { "expense_category_id", m_column }, { "invoice_number", number },
            { "year", 2026 }, { "month", 3 }, { "issue_date", "2026-04-02" }, { "due_date", "2026-04-20" },
            { "amount_total", total }, { "amount_paid", 0 } };
    }

    static std::string path(std::string const& base, std::int64_t id) { return base + "/" + std::to_string(id); }

    // Apartment number → amount of a preview.
    std::map<std::string, double> preview(Json body, int month = 3)
    {
        // The body is taken by value, so adding the period fields leaves the caller's line
        // untouched; the year is fixed and only the month varies.
        body["period_year"] = 2026;
        body["period_month"] = month;
        auto reply = m_client->post("/api/v1/distribution-lines/preview", body, m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::map<std::string, double> amounts;
        // Apartments left out of the reply are absent from the map, so comparing whole maps also
        // proves which apartments were excluded.
        for (auto const& row : reply.json["data"]["amounts"])
            amounts[row["number"].get<std::string>()] = row["amount"].get<double>();
        return amounts;
    }

    // Returns a null Json when the invoice is not listed for that month, which the spread test
    // uses to show where a multi-month invoice ends.
    Json overview_row(std::int64_t invoice_id, int month = 3)
    {
        auto reply = m_client->get("/api/v1/distribution/overview?year=2026&month=" + std::to_string(month), m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        for (auto const& row : reply.json["data"])
            if (row["id"] == invoice_id)
                return row;
        return nullptr;
    }

    std::int64_t invoice_count()
    {
        // Reads the reply's "total" rather than counting the page, so the count covers every
        // invoice of the association.
        return m_client->get("/api/v1/provider-invoices?per_page=100", m_admin).json["total"].get<std::int64_t>();
    }

    std::int64_t m_tenant = 0, m_stair_a = 0, m_stair_b = 0, m_provider = 0, m_column = 0, m_other_tenant = 0,
                 m_other_stair = 0, m_other_apartment = 0;
    std::vector<std::int64_t> m_apartments;
    Headers m_admin, m_other_admin;
};

TEST_F(InvoiceDistributionTest, InvoicesAreFilteredMergedOnUpdateAndRefuseDuplicates)
{
    auto const id = created("/api/v1/provider-invoices", invoice());
    EXPECT_EQ(m_client->get("/api/v1/provider-invoices?year=2026&month=3", m_admin).json["total"], 1);
    EXPECT_EQ(m_client->get("/api/v1/provider-invoices?year=2026&month=4", m_admin).json["total"], 0);

    // An edit changes only what it sends, and null clears a list.
    ASSERT_EQ(m_client
                  ->put(path("/api/v1/provider-invoices", id),
                      { { "excluded_apartment_ids", Json::array({ m_apartments[0] }) },
                          { "staircase_ids", Json::array({ m_stair_a }) } },
                      m_admin)
                  .status,
        200);
    // This edit sends neither staircase_ids nor amount_total, so the staircase set by the previous
    // edit and the 100 total stay as they were.
    auto edited = m_client->put(path("/api/v1/provider-invoices", id),
        { { "notes", "Citire comună" }, { "excluded_apartment_ids", nullptr } }, m_admin);
    ASSERT_EQ(edited.status, 200) << edited.body;
    EXPECT_EQ(edited.json["data"]["amount_total"], 100);
    EXPECT_EQ(edited.json["data"]["notes"], "Citire comună");
    EXPECT_EQ(edited.json["data"]["excluded_apartment_ids"], Json::array());
    EXPECT_EQ(edited.json["data"]["staircase_ids"], Json::array({ m_stair_a }));
    // Each staircase name is returned joined with its building's name.
    EXPECT_EQ(edited.json["data"]["staircase_names"], Json::array({ "Bloc A · Scara A" }));

    // The same number written otherwise is the same invoice; the same amount and date is only a warning.
    auto same_number = m_client->post("/api/v1/provider-invoices", invoice("an100", "55.00"), m_admin);
    // "an100" differs from "AN 100" only in case and spacing and has another amount, yet it is
    // refused as the same invoice number with a 422.
    ASSERT_EQ(same_number.status, 422);
    EXPECT_TRUE(same_number.json["errors"].contains("invoice_number"));
    auto similar = m_client->post("/api/v1/provider-invoices", invoice("AN 101"), m_admin);
    // A different number with the same amount and issue date gives 409 rather than 422, and the
    // reply lists the matching invoices with the kind of match.
    ASSERT_EQ(similar.status, 409) << similar.body;
    EXPECT_EQ(similar.json["data"]["duplicates"][0]["match"], "amount_date");
    auto forced = invoice("AN 101");
    // force_duplicate turns the warning into a stored invoice; the total is 2 because "an100" was
    // refused.
    forced["force_duplicate"] = true;
    created("/api/v1/provider-invoices", forced);
    EXPECT_EQ(invoice_count(), 2);

    ASSERT_EQ(m_client->del(path("/api/v1/provider-invoices", id), m_admin).status, 200);
    EXPECT_EQ(m_client->get(path("/api/v1/provider-invoices", id), m_admin).status, 404);
}

TEST_F(InvoiceDistributionTest, BadInvoicesAreRefusedByFieldAndNothingIsStored)
{
    // Each case sets one field of the default body and names the error key the 422 must carry.
    struct Case {
        char const* field;
        Json value;
        char const* error_field;
    };
    for (auto const& c : {
             // The cases refuse amounts with three decimals, zero or negative totals, a negative
             // paid amount, a month spread of 0 or 61, a due date before the issue date, an
             // unknown staircase, fewer eligible units than apartments, a null provider and a
             // 51-character number.
             Case { "amount_total", "100.005", "amount_total" },
             Case { "amount_total", -5, "amount_total" },
             Case { "amount_total", 0, "amount_total" },
             Case { "amount_paid", -1, "amount_paid" },
             Case { "distribution_months", 0, "distribution_months" },
             Case { "distribution_months", 61, "distribution_months" },
             Case { "due_date", "2026-04-01", "due_date" },
             Case { "staircase_ids", Json::array({ 999'999 }), "staircase_ids" },
             Case { "eligible_units", 3, "eligible_units" }, // four apartments pay
             Case { "provider_id", nullptr, "provider_id" },
             Case { "invoice_number", std::string(51, 'x'), "invoice_number" },
         }) {
        auto body = invoice();
        // Only one field differs from a valid body, so the refusal can only come from that field.
        body[c.field] = c.value;
        auto reply = m_client->post("/api/v1/provider-invoices", body, m_admin);
        ASSERT_EQ(reply.status, 422) << c.field << " " << reply.body;
        EXPECT_TRUE(reply.json["errors"].contains(c.error_field)) << reply.body;
    }
    // Another association's staircase and apartments are not this one's.
    auto foreign = invoice();
    // A staircase of the other association is refused as invalid input with 422 here, not hidden
    // with a 404.
    foreign["staircase_ids"] = Json::array({ m_other_stair });
    EXPECT_EQ(m_client->post("/api/v1/provider-invoices", foreign, m_admin).status, 422);
    auto split = invoice();
    // Three splits of 33 add up to 99, and the error message quotes that sum.
    split["splits"] = Json::array({ { { "percent", 33 } }, { { "percent", 33 } }, { { "percent", 33 } } });
    auto bad_split = m_client->post("/api/v1/provider-invoices", split, m_admin);
    ASSERT_EQ(bad_split.status, 422);
    EXPECT_EQ(bad_split.json["errors"]["splits"][0], "Procentele împărțirii trebuie să însumeze 100 (acum: 99).");
    // A count of 0 proves that none of the refused posts above stored anything.
    EXPECT_EQ(invoice_count(), 0);
}

TEST_F(InvoiceDistributionTest, SplitsBecomeSiblingRecordsThatAddUpToTheInvoice)
{
    auto body = invoice();
    body["splits"] = Json::array({ { { "percent", "33.33" }, { "label", "părți comune" } }, { { "percent", "33.33" } },
        { { "percent", "33.33" }, { "excluded_apartment_ids", Json::array({ m_apartments[3] }) } } });
    // A split invoice answers with an array holding one record per split, in the order the splits
    // were sent.
    auto reply = m_client->post("/api/v1/provider-invoices", body, m_admin);
    ASSERT_EQ(reply.status, 201) << reply.body;
    auto const& records = reply.json["data"];
    ASSERT_EQ(records.size(), 3u);
    // Each 33.33 percent of 100.00 rounds to 33.33, leaving 0.01 over; the first record takes it,
    // so 33.34 + 33.33 + 33.33 = 100.00.
    EXPECT_EQ(records[0]["amount_total"], 33.34);
    EXPECT_EQ(records[1]["amount_total"], 33.33);
    EXPECT_EQ(records[2]["amount_total"], 33.33);
    EXPECT_EQ(records[0]["split_label"], "părți comune");
    // Exclusions given in a split stay on that split's record only.
    EXPECT_EQ(records[2]["excluded_apartment_ids"], Json::array({ m_apartments[3] }));
    // The records share the invoice's number without being duplicates of each other.
    EXPECT_EQ(m_client
                  ->put(path("/api/v1/provider-invoices", records[1]["id"].get<std::int64_t>()),
                      { { "notes", "a doua linie" } }, m_admin)
                  .status,
        200);
}

TEST_F(InvoiceDistributionTest, LinesCloseTheGapAndNeverExceedTheInvoice)
{
    auto const id = created("/api/v1/provider-invoices", invoice());
    auto row = overview_row(id);
    // Without lines the invoice is shared by its column and the whole total counts for the month.
    EXPECT_EQ(row["mode"], "category");
    EXPECT_EQ(row["monthly_amount"], 100);

    auto const lines = path("/api/v1/provider-invoices", id) + "/distribution-lines";
    Json first = { { "category_id", m_column }, { "amount", "60.00" }, { "scope_type", "staircase" },
        { "scope_id", m_stair_a }, { "method", "per_apartment" } };
    auto const first_id = created(lines, first);
    row = overview_row(id);
    // A single line switches the mode to lines, and remaining becomes 100 − 60 = 40.
    EXPECT_EQ(row["mode"], "lines");
    EXPECT_EQ(row["remaining"], 40);

    struct Case {
        Json change;
        char const* field;
    };
    // The failures are 40.01 over the 40 left, three decimals, zero, a foreign staircase,
    // per_parameter without parameter_key, manual with no amounts, per_consumption without
    // utility_type_id and the unknown method per_volume.
    for (auto const& c : { Case { { { "amount", "40.01" } }, "amount" }, Case { { { "amount", "1.005" } }, "amount" },
             Case { { { "amount", 0 } }, "amount" }, Case { { { "scope_id", m_other_stair } }, "scope_id" },
             Case { { { "method", "per_parameter" } }, "parameter_key" },
             Case { { { "method", "manual" }, { "manual_amounts", Json::object() } }, "manual_amounts" },
             Case { { { "method", "per_consumption" } }, "utility_type_id" },
             Case { { { "method", "per_volume" } }, "method" } }) {
        auto body = first;
        // Each case starts from a line that would be valid, 40.00 on staircase B, so only the
        // merged change can cause the 422.
        body["amount"] = "40.00";
        body["scope_id"] = m_stair_b;
        // update overwrites the body's keys with those of the change, leaving the rest as set
        // above.
        body.update(c.change);
        auto reply = m_client->post(lines, body, m_admin);
        ASSERT_EQ(reply.status, 422) << c.change.dump() << reply.body;
        EXPECT_TRUE(reply.json["errors"].contains(c.field)) << reply.body;
    }
    auto second = first;
    second["amount"] = "40.00";
    second["scope_id"] = m_stair_b;
    created(lines, second);
    // The second line takes the last 40, so nothing remains to share.
    EXPECT_EQ(overview_row(id)["remaining"], 0);
    // Changing a line is checked against the others, not against itself.
    EXPECT_EQ(m_client->put(path("/api/v1/distribution-lines", first_id), first, m_admin).status, 200);
    first["amount"] = "60.01";
    EXPECT_EQ(m_client->put(path("/api/v1/distribution-lines", first_id), first, m_admin).status, 422);

    // The line's preview shares its amount over its staircase only.
    EXPECT_EQ(preview(second), (std::map<std::string, double> { { "3", 20 }, { "4", 20 } }));
    // A multi-month invoice has no lines, and an invoice with lines is not spread over months.
    EXPECT_EQ(
        m_client->put(path("/api/v1/provider-invoices", id), { { "distribution_months", 3 } }, m_admin).status, 422);
    // A 1000.00 invoice spread over three months is shared from its own month onward.
    auto spread = invoice("AN 300", "1000.00");
    spread["distribution_months"] = 3;
    auto const spread_id = created("/api/v1/provider-invoices", spread);
    // The first month gets 1000 / 3 rounded to 333.33, the last month of the spread gets 333.34,
    // and the month after it has no row at all.
    EXPECT_EQ(overview_row(spread_id, 3)["monthly_amount"], 333.33);
    EXPECT_EQ(overview_row(spread_id, 5)["monthly_amount"], 333.34);
    EXPECT_TRUE(overview_row(spread_id, 6).is_null());
    // A line on a spread invoice is refused even though the same body was accepted on the
    // single-month invoice.
    EXPECT_EQ(
        m_client->post(path("/api/v1/provider-invoices", spread_id) + "/distribution-lines", second, m_admin).status,
        422);
    // An invoice with lines cannot be deleted until its lines are.
    EXPECT_EQ(m_client->del(path("/api/v1/provider-invoices", id), m_admin).status, 409);
}

TEST_F(InvoiceDistributionTest, PreviewsNamingTheInvoiceKeepItsStaircasesExclusionsAndUnits)
{
    auto body = invoice();
    // The invoice is limited to staircase A, so a line naming it covers only apartments "1" and
    // "2".
    body["staircase_ids"] = Json::array({ m_stair_a });
    auto const id = created("/api/v1/provider-invoices", body);
    // The line's own scope is the whole association; naming provider_invoice_id is what narrows it
    // to the invoice's staircases, giving 100 / 2 = 50 each.
    Json const whole = { { "category_id", m_column }, { "amount", 100 }, { "scope_type", "association" },
        { "method", "per_apartment" }, { "provider_invoice_id", id } };
    EXPECT_EQ(preview(whole), (std::map<std::string, double> { { "1", 50 }, { "2", 50 } }));

    ASSERT_EQ(
        m_client
            ->put(path("/api/v1/provider-invoices", id),
                { { "excluded_apartment_ids", Json::array({ m_apartments[0] }) }, { "eligible_units", 2 } }, m_admin)
            .status,
        200);
    // With apartment "1" excluded and two eligible units, the amount is divided by the 2 units,
    // not by the one apartment left, so "2" gets 50 and 50 is left unshared.
    EXPECT_EQ(preview(whole), (std::map<std::string, double> { { "2", 50 } }));

    // The simulation of the form applies the same area.
    auto simulated = m_client->post("/api/v1/provider-invoices/simulate-distribution",
        { { "expense_category_id", m_column }, { "amount_total", "90.00" },
            { "staircase_ids", Json::array({ m_stair_b }) }, { "eligible_units", 3 } },
        m_admin);
    // The form simulation gives the same result: 90 over 3 eligible units is 30 each for the two
    // apartments on staircase B, so 60 is allocated.
    ASSERT_EQ(simulated.status, 200) << simulated.body;
    EXPECT_EQ(simulated.json["data"]["apartment_count"], 2);
    EXPECT_EQ(simulated.json["data"]["amounts"][0]["amount"], 30);
    EXPECT_EQ(simulated.json["data"]["allocated_amount"], 60);

    // Another association's invoice is not found, and its data never shown.
    auto foreign_invoice = invoice("Z 1");
    // The foreign invoice needs its own provider and column, created by the other association's
    // admin.
    foreign_invoice["provider_id"] = created("/api/v1/providers", { { "name", "Enel" } }, &m_other_admin);
    foreign_invoice["expense_category_id"]
        = created("/api/v1/expense-categories", { { "name", "Lift" } }, &m_other_admin);
    auto foreign = whole;
    foreign["provider_invoice_id"] = created("/api/v1/provider-invoices", foreign_invoice, &m_other_admin);
    foreign["period_year"] = 2026;
    foreign["period_month"] = 3;
    // Posted directly rather than through preview, which would expect a 200.
    auto refused = m_client->post("/api/v1/distribution-lines/preview", foreign, m_admin);
    EXPECT_EQ(refused.status, 404);
    // The refusal must not echo the foreign invoice's number.
    EXPECT_EQ(refused.body.find("Z 1"), std::string::npos);
}

TEST_F(InvoiceDistributionTest, ParameterValuesHaveHistoryAndChangeThePreviewFromTheirMonth)
{
    // Saves one parameter change for one apartment, in force from the given date.
    auto save = [&](std::string const& from, std::int64_t apartment, std::string const& key, Json value) {
        return m_client->put("/api/v1/apartment-parameters",
            { { "valid_from", from }, { "note", "proces-verbal" },
                { "changes",
                    Json::array({ { { "apartment_id", apartment }, { "param_key", key }, { "value", value } } }) } },
            m_admin);
    };
    ASSERT_EQ(save("2026-04-15", m_apartments[0], "persons", 6).status, 200);
    // The values are saved out of order, the later one first, to show that history is ordered by
    // valid_from and not by when it was saved.
    ASSERT_EQ(save("2026-02-01", m_apartments[0], "persons", 4).status, 200);

    auto persons_on = [&](std::string const& date) {
        auto reply = m_client->get("/api/v1/apartment-parameters?date=" + date, m_admin);
        return reply.json["data"][0]["values"]["persons"].get<double>();
    };
    // Before any saved value, the apartment's register value is returned.
    EXPECT_EQ(persons_on("2026-01-01"), 2); // the register's figure
    EXPECT_EQ(persons_on("2026-03-01"), 4);
    // The value saved from the middle of the month is already returned on that month's first day,
    // so a value counts from its month.
    EXPECT_EQ(persons_on("2026-04-01"), 6);

    auto history = m_client->get(path("/api/v1/apartments", m_apartments[0]) + "/parameters/history", m_admin);
    ASSERT_EQ(history.status, 200);
    ASSERT_EQ(history.json["data"].size(), 2u);
    // The earlier period's valid_until is the last day of the month before the later value's
    // month, and the newest period stays open with a null valid_until.
    EXPECT_EQ(history.json["data"][0]["valid_from"], "2026-02-01");
    EXPECT_EQ(history.json["data"][0]["valid_until"], "2026-03-31");
    EXPECT_TRUE(history.json["data"][1]["valid_until"].is_null());
    EXPECT_EQ(
        m_client->get(path("/api/v1/apartments", m_apartments[0]) + "/parameters/history", m_other_admin).status, 404);

    // With no scope and no invoice, the per_person line covers every apartment of the association.
    Json const by_persons = { { "category_id", m_column }, { "amount", 100 }, { "method", "per_person" } };
    EXPECT_EQ(preview(by_persons, 3)["1"], 40); // 4 of 10 persons
    // The other three apartments hold 6 persons in both months; only apartment "1" changes from 4
    // to 6.
    EXPECT_EQ(preview(by_persons, 4)["1"], 50); // 6 of 12

    struct Case {
        char const* key;
        Json value;
    };
    // Refused values include fractional persons, a quota over 100, a zero surface, negative
    // radiator elements, a non-number and an unknown key.
    for (auto const& c : { Case { "persons", 2.5 }, Case { "quota", "100.01" }, Case { "surface_total", 0 },
             Case { "radiator_elements", -1 }, Case { "persons", "doi" }, Case { "floors", 1 } }) {
        auto reply = save("2026-05-01", m_apartments[1], c.key, c.value);
        EXPECT_EQ(reply.status, 422) << c.key << " " << c.value.dump();
    }
    // A quota of exactly 100 is accepted, so 100 is allowed.
    EXPECT_EQ(save("2026-05-01", m_apartments[1], "quota", 100).status, 200);
    // The other association's apartment is refused with 422 in a parameter save rather than a 404.
    EXPECT_EQ(save("2026-05-01", m_other_apartment, "quota", 1).status, 422);
}

TEST_F(InvoiceDistributionTest, GroupsAreAreasOfTheirOwnAssociation)
{
    // The group takes one apartment from each staircase, so it is an area that no staircase
    // covers.
    auto const group = created("/api/v1/apartment-groups",
        { { "name", "Branșați gaz" }, { "kind", "group" },
            { "apartment_ids", Json::array({ m_apartments[1], m_apartments[2] }) } });
    Json const line = { { "category_id", m_column }, { "amount", 10 }, { "scope_type", "group" }, { "scope_id", group },
        { "method", "per_apartment" } };
    // 10 over the group's two apartments gives 5 each.
    EXPECT_EQ(preview(line), (std::map<std::string, double> { { "2", 5 }, { "3", 5 } }));

    // The same apartment is sent twice, yet the group ends up with three members, so repeated ids
    // count once.
    ASSERT_EQ(m_client
                  ->put(path("/api/v1/apartment-groups", group),
                      { { "apartment_ids",
                          Json::array({ m_apartments[1], m_apartments[2], m_apartments[3], m_apartments[3] }) } },
                      m_admin)
                  .status,
        200);
    auto groups = m_client->get("/api/v1/apartment-groups", m_admin);
    EXPECT_EQ(groups.json["data"][0]["name"], "Branșați gaz");
    EXPECT_EQ(groups.json["data"][0]["apartments"].size(), 3u);

    // The other association's admin gets 404 for both the edit and the delete, as if the group did
    // not exist.
    for (auto const& reply :
        { m_client->put(path("/api/v1/apartment-groups", group), { { "name", "X" } }, m_other_admin),
            m_client->del(path("/api/v1/apartment-groups", group), m_other_admin) })
        EXPECT_EQ(reply.status, 404);
    // A name of only a space is refused.
    EXPECT_EQ(m_client->post("/api/v1/apartment-groups", { { "name", " " } }, m_admin).status, 422);

    // A deleted area shares over nobody instead of failing.
    ASSERT_EQ(m_client->del(path("/api/v1/apartment-groups", group), m_admin).status, 200);
    // The preview still answers 200 for a scope id that no longer exists and just shares over
    // nobody.
    EXPECT_TRUE(preview(line).empty());
}

TEST_F(InvoiceDistributionTest, OtherAssociationsAndReadersCannotChangeInvoices)
{
    auto const id = created("/api/v1/provider-invoices", invoice());
    // A line sent without scope fields is accepted.
    auto const line = created(path("/api/v1/provider-invoices", id) + "/distribution-lines",
        { { "category_id", m_column }, { "amount", 10 }, { "method", "per_apartment" } });
    // Every read or write of this invoice and its line by the other association answers 404, and
    // none of the replies contains the invoice number.
    for (auto const& reply : {
             m_client->get(path("/api/v1/provider-invoices", id), m_other_admin),
             m_client->put(path("/api/v1/provider-invoices", id), { { "notes", "x" } }, m_other_admin),
             m_client->del(path("/api/v1/provider-invoices", id), m_other_admin),
             m_client->post(path("/api/v1/provider-invoices", id) + "/distribution-lines",
                 { { "category_id", m_column }, { "amount", 10 } }, m_other_admin),
             m_client->put(path("/api/v1/distribution-lines", line), { { "category_id", m_column }, { "amount", 5 } },
                 m_other_admin),
             m_client->del(path("/api/v1/distribution-lines", line), m_other_admin),
         }) {
        EXPECT_EQ(reply.status, 404) << reply.body;
        EXPECT_EQ(reply.body.find("AN 100"), std::string::npos);
    }

    // The censor role can read the overview but is refused any write with 403.
    auto const censor = auth(member_token(m_tenant, "censor"), m_tenant);
    EXPECT_EQ(m_client->get("/api/v1/distribution/overview?year=2026&month=3", censor).status, 200);
    EXPECT_EQ(m_client->post("/api/v1/provider-invoices", invoice("AN 2"), censor).status, 403);
    EXPECT_EQ(m_client->del(path("/api/v1/distribution-lines", line), censor).status, 403);
    EXPECT_EQ(m_client->put("/api/v1/apartment-parameters", { { "valid_from", "2026-01-01" } }, censor).status, 403);
}

class DemoInvoicesTest : public ServiceFixture {
protected:
    // Demo data is seeded through the service configuration instead of SetUp.
    void configure(app::ServiceConfig& config) override { seed_demo(config); }
};

TEST_F(DemoInvoicesTest, TheDemoMonthHasInvoicesByColumnAndByLinesThatClose)
{
    auto db = m_app->context().pool.acquire();
    // The tenant id is read from the database, as the demo data's ids are not known to the test.
    auto const tenant = *db->query_int("SELECT id FROM tenants ORDER BY id LIMIT 1");
    auto const admin = auth(sign_in("demo.admin@exemplu.test", "parola-demo-9"), tenant);
    // The clock reads mid-November 2023: the demo month is October.
    auto overview = m_client->get("/api/v1/distribution/overview?year=2023&month=10", admin);
    ASSERT_EQ(overview.status, 200) << overview.body;
    auto const& expenses = overview.json["data"];
    // The demo month holds seven expenses, and each must have nothing left to share.
    ASSERT_EQ(expenses.size(), 7u);
    std::map<std::string, int> modes;
    for (auto const& expense : expenses) {
        ++modes[expense["mode"].get<std::string>()];
        EXPECT_EQ(expense["remaining"], 0) << expense["invoice_number"];
        // Only per_person expenses shared by their column get a preview, which must allocate the
        // whole monthly amount over the persons.
        if (expense["category_method"] != "per_person" || expense["mode"] != "category")
            continue;
        auto preview = m_client->post("/api/v1/distribution-lines/preview",
            { { "category_id", expense["category_id"] }, { "amount", expense["monthly_amount"] },
                { "method", "per_person" }, { "period_year", 2023 }, { "period_month", 10 },
                { "provider_invoice_id", expense["id"] } },
            admin);
        ASSERT_EQ(preview.status, 200) << preview.body;
        EXPECT_EQ(preview.json["data"]["allocated_amount"], expense["monthly_amount"]);
    }
    // Two expenses use lines and five use their column, which together make the seven above.
    EXPECT_EQ(modes["lines"], 2);
    EXPECT_EQ(modes["category"], 5);
}

}
}
