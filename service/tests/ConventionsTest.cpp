/*
 * Exercises the consumption-convention endpoints over HTTP, using an admin session, a water
 * utility, a list of apartments and helpers that add meters and record indexes. Each test creates
 * conventions through the bulk endpoint. It then reads them back through the list,
 * effective-state, consumption and history endpoints to check how a convention competes with real
 * readings. The three helpers wrap the recurring request shapes. Order matters within a test:
 * conventions created earlier become the conflicts, the billed history or the covered months that
 * later requests run into.
 */
#include "support/MeterFixture.h"

#include <map>

namespace treplinor::testing {
namespace {

class ConventionsTest : public MeterFixture {
protected:
    // Default body: a fixed convention of 4 per month for water, from March 2026, with no end
    // month. Keys in extra replace the defaults through update, which only overwrites top-level
    // keys. A caller that switches rule type must therefore erase fields that no longer apply, as
    // the per-person case does with monthly_value.
    Json bulk_body(std::vector<std::int64_t> const& apartments, Json extra = Json::object())
    {
        Json body { { "utility_type_id", m_water }, { "apartment_ids", apartments }, { "rule_type", "fixed" },
            { "monthly_value", 4 }, { "from_month", "2026-03" }, { "reason", "Contor defect" },
            { "approved_by", "AGA 12.03.2026" }, { "approved_at", "2026-03-12" } };
        body.update(extra);
        return body;
    }

    // Maps each apartment id to its convention state for one month of 2026. A failed request is
    // only recorded, so the map may come back short. Looking up an absent apartment with
    // operator[] then yields an empty string, and the caller's comparison fails.
    std::map<std::int64_t, std::string> states(int month)
    {
        auto reply = m_client->get("/api/v1/consumption-conventions/effective?year=2026&month=" + std::to_string(month)
                + "&utility_type_id=" + std::to_string(m_water),
            m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::map<std::int64_t, std::string> result;
        for (auto const& row : reply.json["data"])
            result[row["apartment_id"]] = row["state"];
        return result;
    }

    // The default asks for every status, so ended and scheduled conventions are counted too.
    Json conventions(std::string const& query = "status=all")
    {
        auto reply = m_client->get("/api/v1/consumption-conventions?" + query, m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["data"];
    }
};

TEST_F(ConventionsTest, BulkCreationPreviewsQuantitiesAndRefusesOverlaps)
{
    auto const read_meter = add_meter(m_apartments[2], "C-2"); // apartment 2 has a reading in March
    index(read_meter, 3, 7);
    // This open-ended fixed convention for the first apartment is what every later request for
    // that apartment collides with.
    auto first = m_client->post("/api/v1/consumption-conventions/bulk", bulk_body({ m_apartments[0] }), m_admin);
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(first.json["data"]["created"], 1);

    auto per_person = bulk_body({ m_apartments[0], m_apartments[2], m_apartments[1] },
        { { "rule_type", "per_person" }, { "per_person_value", 1.5 } });
    // A per-person rule carries its own quantity, so the fixed amount inherited from the default
    // body is removed.
    per_person.erase("monthly_value");
    // Of the three apartments, the first conflicts with the convention just made and the third in
    // the list has the March reading, giving one conflict and one reading. Only the first two rows
    // are pinned.
    auto preview = m_client->post("/api/v1/consumption-conventions/preview", per_person, m_admin);
    ASSERT_EQ(preview.status, 200) << preview.body;
    auto const& data = preview.json["data"];
    EXPECT_EQ(data["count"], 3);
    EXPECT_EQ(data["conflicts"], 1);
    EXPECT_EQ(data["with_reading"], 1);
    EXPECT_EQ(data["total_quantity"], 9); // three apartments of two persons × 1.5
    ASSERT_EQ(data["rows"].size(), 3U);
    EXPECT_EQ(data["rows"][0]["apartment"], "Ap. 2");
    EXPECT_TRUE(data["rows"][0]["has_reading"].get<bool>());
    EXPECT_EQ(data["rows"][1]["apartment"], "Ap. 10");
    EXPECT_FALSE(data["rows"][1]["conflict"].is_null());

    // Without skip_conflicts the whole batch is refused with 409 and none of the three apartments
    // is written.
    auto refused = m_client->post("/api/v1/consumption-conventions/bulk", per_person, m_admin);
    ASSERT_EQ(refused.status, 409) << refused.body;
    ASSERT_EQ(refused.json["conflicts"].size(), 1U);
    EXPECT_EQ(refused.json["conflicts"][0]["apartment"], "Ap. 10");
    EXPECT_EQ(conventions().size(), 1U) << "nothing is created while conflicts are not skipped";

    auto skipping = per_person;
    skipping["skip_conflicts"] = true;
    // With skip_conflicts the two free apartments are created and the conflicting one comes back
    // under skipped.
    auto created = m_client->post("/api/v1/consumption-conventions/bulk", skipping, m_admin);
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(created.json["data"]["created"], 2);
    EXPECT_EQ(created.json["data"]["skipped"].size(), 1U);

    // An open-ended convention overlaps every later period.
    auto later = bulk_body({ m_apartments[0] }, { { "from_month", "2027-01" } });
    EXPECT_EQ(m_client->post("/api/v1/consumption-conventions/preview", later, m_admin).json["data"]["conflicts"], 1)
        << "the first convention is open-ended";

    // Each case breaks one field of an otherwise valid body: a two-letter reason, month 13, an end
    // before the March start, a negative quantity, an empty apartment list. The fourth apartment
    // has no convention, so only the broken field can cause the 422, and the error must be keyed
    // by it.
    for (auto const& [field, value] :
        std::vector<std::pair<std::string, Json>> { { "reason", "ab" }, { "from_month", "2026-13" },
            { "to_month", "2026-01" }, { "monthly_value", -1 }, { "apartment_ids", Json::array() } }) {
        auto bad = bulk_body({ m_apartments[3] }, { { field, value } });
        auto reply = m_client->post("/api/v1/consumption-conventions/bulk", bad, m_admin);
        EXPECT_EQ(reply.status, 422) << field;
        EXPECT_TRUE(reply.json["errors"].contains(field)) << field << " " << reply.body;
    }
}

TEST_F(ConventionsTest, EditEndAndDeleteChangeWhichMonthsAreCovered)
{
    auto const meter = add_meter(m_apartments[0], "E-1");
    // The January index of 10 becomes the reference quantity of the average convention starting in
    // February, and it makes January a reading month.
    index(meter, 1, 10);
    auto created = m_client->post("/api/v1/consumption-conventions/bulk",
        bulk_body(
            { m_apartments[0] }, { { "rule_type", "average" }, { "average_months", 3 }, { "from_month", "2026-02" } }),
        m_admin);
    ASSERT_EQ(created.status, 201) << created.body;
    auto const id = conventions()[0]["id"].get<std::int64_t>();
    auto const path = "/api/v1/consumption-conventions/" + std::to_string(id);
    EXPECT_EQ(conventions()[0]["status"], "active");
    EXPECT_EQ(conventions()[0]["reference_quantity"], 10);
    EXPECT_EQ(states(1)[m_apartments[0]], "reading") << "a reading always wins over the convention";
    EXPECT_EQ(states(4)[m_apartments[0]], "convention");

    // Nulls clear the approval fields and the end date; the average length sent as the string
    // "5.6" comes back as 6.
    auto edited = m_client->put(path,
        { { "reason", "Media pe 6 luni" }, { "approved_by", nullptr }, { "approved_at", nullptr },
            { "valid_until", nullptr }, { "average_months", "5.6" } },
        m_admin);
    ASSERT_EQ(edited.status, 200) << edited.body;
    EXPECT_EQ(edited.json["data"]["average_months"], 6);
    EXPECT_TRUE(edited.json["data"]["approved_by"].is_null());

    EXPECT_EQ(m_client->post(path + "/end", { { "end_month", "2026-01" } }, m_admin).status, 422)
        << "it cannot end before it starts";
    // Ending in March sets the last day of March, so March stays covered and April falls back to
    // missing for want of an April reading.
    auto ended = m_client->post(path + "/end", { { "end_month", "2026-03" }, { "reason", "Contor nou" } }, m_admin);
    ASSERT_EQ(ended.status, 200) << ended.body;
    EXPECT_EQ(ended.json["data"]["valid_until"], "2026-03-31");
    EXPECT_EQ(states(3)[m_apartments[0]], "convention");
    EXPECT_EQ(states(4)[m_apartments[0]], "missing");
    EXPECT_EQ(conventions("status=active").size(), 1U);

    // Once February is closed, the convention that covered it can no longer be deleted.
    close_month(2026, 2);
    EXPECT_EQ(m_client->del(path, m_admin).status, 423) << "it billed a closed month";
    // A convention starting in April is still scheduled, so deleting it succeeds and the list
    // returns to the single ended convention.
    auto const fresh = m_client->post("/api/v1/consumption-conventions/bulk",
        bulk_body({ m_apartments[1] }, { { "from_month", "2026-04" } }), m_admin);
    ASSERT_EQ(fresh.status, 201);
    auto const apartment_list
        = m_client->get("/api/v1/apartments/" + std::to_string(m_apartments[1]) + "/consumption-conventions", m_admin);
    ASSERT_EQ(apartment_list.json["data"].size(), 1U);
    EXPECT_EQ(apartment_list.json["data"][0]["status"], "scheduled");
    auto const fresh_id = apartment_list.json["data"][0]["id"].get<std::int64_t>();
    EXPECT_EQ(m_client->del("/api/v1/consumption-conventions/" + std::to_string(fresh_id), m_admin).status, 200);
    EXPECT_EQ(conventions().size(), 1U);
}

TEST_F(ConventionsTest, StoredConsumptionFeedsAPerConsumptionPreview)
{
    auto const column = created("/api/v1/expense-categories",
        { { "name", "Apă rece" }, { "distribution_method", "per_consumption" }, { "utility_type_id", m_water } });
    // Apartment 10 read 10, apartment 3 read 30, apartment 2 is on a 10 mc convention, apartment 1 has a meter
    // with neither a reading nor history: it is missing and pays nothing.
    auto const ten = add_meter(m_apartments[0], "S-1");
    index(ten, 3, 10);
    auto const three = add_meter(m_apartments[1], "S-2");
    index(three, 3, 30);
    // This meter gets no index, so the fourth apartment has neither reading nor history.
    add_meter(m_apartments[3], "S-3");
    ASSERT_EQ(m_client
                  ->post("/api/v1/consumption-conventions/bulk",
                      bulk_body({ m_apartments[2] }, { { "monthly_value", 10 } }), m_admin)
                  .status,
        201);

    Json const line { { "category_id", column }, { "amount", "100.00" }, { "scope_type", "association" },
        { "method", "per_consumption" }, { "utility_type_id", m_water }, { "period_year", 2026 },
        { "period_month", 3 } };
    // Consumption totals 10 + 30 + 10 = 50, so the 100 lei split as 100 × 10 / 50 = 20 for
    // apartment 10, 60 for apartment 3 and 20 for apartment 2 on its convention. The missing
    // apartment gets no row, and the convention makes the result an estimate.
    auto preview = m_client->post("/api/v1/distribution-lines/preview", line, m_admin);
    ASSERT_EQ(preview.status, 200) << preview.body;
    std::map<std::string, double> amounts;
    for (auto const& row : preview.json["data"]["amounts"])
        amounts[row["number"]] = row["amount"].get<double>();
    EXPECT_EQ(amounts, (std::map<std::string, double> { { "10", 20 }, { "3", 60 }, { "2", 20 } }));
    EXPECT_TRUE(preview.json["data"]["is_estimate"].get<bool>());

    auto const listed
        = m_client->get("/api/v1/consumptions?year=2026&month=3&utility_type_id=" + std::to_string(m_water), m_admin);
    ASSERT_EQ(listed.status, 200) << listed.body;
    std::map<std::int64_t, std::string> sources;
    for (auto const& row : listed.json["data"])
        sources[row["apartment_id"]] = row["source"];
    EXPECT_EQ(sources,
        (std::map<std::int64_t, std::string> { { m_apartments[0], "reading" }, { m_apartments[1], "reading" },
            { m_apartments[2], "convention" }, { m_apartments[3], "missing" } }));

    // Without a reading in April, apartment 10 is estimated from its months with readings.
    auto april = line;
    april["period_month"] = 4;
    // In April, apartment 3 consumes 40 - 30 = 10, apartment 2 keeps its 10 and apartment 10 is
    // estimated at its March 10. The equal three-way split leaves one cent over, which the test
    // expects on apartment 2.
    index(three, 4, 40);
    auto estimated = m_client->post("/api/v1/distribution-lines/preview", april, m_admin);
    ASSERT_EQ(estimated.status, 200) << estimated.body;
    std::map<std::string, double> april_amounts;
    for (auto const& row : estimated.json["data"]["amounts"])
        april_amounts[row["number"]] = row["amount"].get<double>();
    EXPECT_EQ(april_amounts, (std::map<std::string, double> { { "10", 33.33 }, { "3", 33.33 }, { "2", 33.34 } }));
}

TEST_F(ConventionsTest, HistoryShowsTheApartmentsMonthsBesideTheBuildingAverage)
{
    ASSERT_EQ(m_client
                  ->put("/api/v1/expense-categories/"
                          + std::to_string(created("/api/v1/expense-categories",
                              { { "name", "Apă" }, { "distribution_method", "per_consumption" },
                                  { "utility_type_id", m_water } })),
                      { { "tariff", "5.5" } }, m_admin)
                  .status,
        200);
    auto const mine = add_meter(m_apartments[0], "H-1");
    auto const neighbour = add_meter(m_apartments[2], "H-2");
    // The January readings give a building average of (4 + 8) / 2 = 6 over two apartments, and 4
    // units at the 5.5 tariff cost 22.
    index(mine, 1, 4);
    index(neighbour, 1, 8);
    index(mine, 2, 10);
    ASSERT_EQ(m_client
                  ->post("/api/v1/consumption-conventions/bulk",
                      bulk_body({ m_apartments[0] }, { { "from_month", "2026-03" }, { "monthly_value", 3 } }), m_admin)
                  .status,
        201);
    // Six months are asked for, but only January to March have data: two rows come from readings
    // and March from the 3-unit convention.
    auto reply = m_client->get(
        "/api/v1/consumption-history?months=6&apartment_id=" + std::to_string(m_apartments[0]), m_admin);
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto const& rows = reply.json["data"];
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0]["period_month"], 1);
    EXPECT_EQ(rows[0]["total_consumption"], 4);
    EXPECT_EQ(rows[0]["building_average"], 6);
    EXPECT_EQ(rows[0]["apartment_count"], 2);
    EXPECT_EQ(rows[0]["estimated_cost"], 22);
    EXPECT_EQ(rows[0]["reading_type"], "admin");
    EXPECT_EQ(rows[1]["previous_index"], 4);
    EXPECT_EQ(rows[1]["current_index"], 10);
    EXPECT_EQ(rows[2]["reading_type"], "convention");
    EXPECT_EQ(rows[2]["total_consumption"], 3);
}

}
}
