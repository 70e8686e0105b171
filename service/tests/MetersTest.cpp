/*
 * Drives the meter and reading endpoints over HTTP through the meter fixture's apartments, admin,
 * water utility type and its add_meter, index, read and close_month helpers. Tests cover the
 * checks on a new reading, replacing a month's reading, corrections and deletions with their
 * change trail, serial uniqueness per utility type, meter replacement and deactivation, locked
 * closed months and role permissions. The class adds helpers that list a meter's readings and
 * changes, find one month's reading, and a counter that gives each generated meter its own serial.
 */
#include "support/MeterFixture.h"

namespace treplinor::testing {
namespace {

class MetersTest : public MeterFixture {
protected:
    Json readings_of(std::int64_t meter)
    {
        // One page of up to 50 readings, which is more than any test here writes.
        auto reply = m_client->get("/api/v1/meters/" + std::to_string(meter) + "/readings?per_page=50", m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["data"];
    }

    Json changes_of(std::int64_t meter)
    {
        // The change trail lists the newest change first, as the correction test shows with the
        // deletion at index 0.
        auto reply = m_client->get("/api/v1/meters/" + std::to_string(meter) + "/reading-changes", m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["data"];
    }

    // The reading of a month from the meter's list, newest first.
    Json reading_of(std::int64_t meter, int month)
    {
        // Returns null when the month has no reading, which proves that refused or deleted
        // readings are gone.
        for (auto const& reading : readings_of(meter))
            if (reading["month"] == month)
                return reading;
        return nullptr;
    }

    // Incremented for each case so every meter gets a new serial, since a repeated serial of the
    // same utility type is refused.
    int m_serials = 0;
};

TEST_F(MetersTest, ReadingsFollowTheDecreaseJumpAndResetRules)
{
    struct Case {
        char const* name;
        std::vector<double> earlier; // indexes of January, February … before the month read
        Json body; // the month's reading
        int status;
        char const* code; // the answer's "code", or "" when none
        double consumption; // when stored
    };
    // 110.5 − 100 = 10.5; a typed consumption of 4 is kept as is; 99.999 falls below 100; a reset
    // to a meter starting at 1 reads 5 − 1 = 4.
    for (auto const& c : {
             Case { "plain index", { 100 }, { { "index_value", 110.5 } }, 201, "", 10.5 },
             Case { "consumption typed instead of the index", { 120.5 }, { { "consumption", 4 } }, 201, "", 4 },
             Case { "index below the previous one", { 100 }, { { "index_value", 99.999 } }, 422, "index_decrease", 0 },
             Case { "reset with its reason starts from the new meter's index", { 100 },
                 { { "index_value", 5 }, { "reset", true }, { "reset_reason", "Contor schimbat" },
                     { "reset_initial_index", 1 } },
                 201, "", 4 },
             Case { "a jump of more than three times the usual and 2 over it", { 100, 110, 120, 130 },
                 { { "index_value", 165 } }, 422, "jump_large", 0 },
             Case { "the same jump confirmed is stored and flagged", { 100, 110, 120, 130 },
                 { { "index_value", 165 }, { "confirm_jump", true } }, 201, "", 35 },
             Case { "over three times a small usual but not 2 over it", { 100, 100.5, 101, 101.5 },
                 { { "index_value", 103.4 } }, 201, "", 1.9 },
             Case { "fewer than three earlier months are no basis for a jump", { 100, 101 }, { { "index_value", 190 } },
                 201, "", 89 },
         }) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh meter so earlier cases leave no history behind.
        auto const meter = add_meter(m_apartments[0], "R-" + std::to_string(++m_serials));
        int month = 1;
        // The earlier indexes fill months from 1 onward, so the read month is the one after the
        // last of them.
        for (auto const value : c.earlier)
            index(meter, month++, value);
        auto reply = read(meter, month, c.body);
        ASSERT_EQ(reply.status, c.status) << reply.body;
        // value() falls back to "" when the reply has no code, matching the cases that expect
        // none.
        EXPECT_EQ(reply.json.value("code", ""), c.code);
        if (c.status == 201) {
            EXPECT_DOUBLE_EQ(reply.json["data"]["consumption"].get<double>(), c.consumption);
            // anomaly must be true only for the confirmed jump, the one case whose body has
            // confirm_jump.
            EXPECT_EQ(reply.json["data"]["anomaly"], Json(c.body.contains("confirm_jump")));
        } else {
            EXPECT_TRUE(reading_of(meter, month).is_null()) << "a refused reading is not stored";
        }
    }
}

TEST_F(MetersTest, ResetsNeedAReasonAndRepeatedReadingsReplaceTheMonth)
{
    // The meter starts at index 100.
    auto const meter = add_meter(m_apartments[0], "M-1", 100);
    // A reason of one character is too short, so the reset is refused with an error on
    // reset_reason.
    auto refused = read(meter, 1, { { "index_value", 3 }, { "reset", true }, { "reset_reason", "x" } });
    ASSERT_EQ(refused.status, 422);
    EXPECT_TRUE(refused.json["errors"].contains("reset_reason"));

    // The first reading starts from the meter's initial index; a second post of the month replaces it.
    auto first = read(meter, 1, { { "index_value", 112 } });
    ASSERT_EQ(first.status, 201);
    // The first reading counts from the initial index: 112 − 100 = 12.
    EXPECT_EQ(first.json["data"]["consumption"], 12);
    auto again = read(meter, 1, { { "index_value", 115 } });
    // A second reading of the same month answers 200 with the same id, replacing the stored one
    // rather than adding another.
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json["data"]["id"], first.json["data"]["id"]);
    EXPECT_EQ(readings_of(meter).size(), 1U);
    auto const trail = changes_of(meter);
    ASSERT_EQ(trail.size(), 1U);
    // The replacement is kept in the trail with the old and new index.
    EXPECT_EQ(trail[0]["old_index"], 112);
    EXPECT_EQ(trail[0]["new_index"], 115);
}

TEST_F(MetersTest, CorrectionsAndDeletionsKeepTheOldValueTheReasonAndWho)
{
    auto const meter = add_meter(m_apartments[0], "C-1", 90);
    index(meter, 1, 100);
    index(meter, 2, 110);
    index(meter, 3, 125);
    // The meter starts at 90, so January uses 10, February 10 and March 15.
    auto const february = reading_of(meter, 2)["id"].get<std::int64_t>();
    auto const path = "/api/v1/readings/" + std::to_string(february);

    // A correction without a reason is refused.
    auto no_reason = m_client->put(path, { { "index_value", 115 } }, m_admin);
    ASSERT_EQ(no_reason.status, 422);
    EXPECT_TRUE(no_reason.json["errors"].contains("reason"));
    // Above March's index, February would make March's consumption negative.
    auto above_next = m_client->put(path, { { "index_value", 130 }, { "reason", "Citire greșită" } }, m_admin);
    ASSERT_EQ(above_next.status, 422);
    EXPECT_EQ(above_next.json["code"], "index_above_next");

    auto corrected = m_client->put(path, { { "index_value", 115 }, { "reason", "Citire greșită" } }, m_admin);
    ASSERT_EQ(corrected.status, 200) << corrected.body;
    // The corrected February uses 115 − 100 = 15 and March 125 − 115 = 10, so March is recomputed
    // from the new index.
    EXPECT_EQ(corrected.json["data"]["consumption"], 15);
    EXPECT_EQ(reading_of(meter, 3)["consumption"], 10) << "the next month follows the corrected index";

    // raw is used because the DELETE needs a JSON body; the headers copy the admin's two entries
    // and add the content type, and "ab" is too short a reason.
    ASSERT_EQ(m_client
                  ->raw("DELETE", path, R"({"reason":"ab"})",
                      { m_admin[0], m_admin[1], { "Content-Type", "application/json" } })
                  .status,
        422);
    auto deleted = m_client->raw(
        "DELETE", path, R"({"reason":"Dublură"})", { m_admin[0], m_admin[1], { "Content-Type", "application/json" } });
    ASSERT_EQ(deleted.status, 200) << deleted.body;
    EXPECT_TRUE(reading_of(meter, 2).is_null());
    // With February gone, March counts from January: 125 − 100 = 25.
    EXPECT_EQ(reading_of(meter, 3)["consumption"], 25) << "March now starts from January";

    auto const trail = changes_of(meter);
    // Only the successful correction and deletion are in the trail, newest first; the refused
    // attempts left nothing.
    ASSERT_EQ(trail.size(), 2U);
    EXPECT_EQ(trail[0]["action"], "deleted");
    EXPECT_EQ(trail[0]["old_index"], 115);
    EXPECT_EQ(trail[0]["reason"], "Dublură");
    EXPECT_EQ(trail[1]["action"], "corrected");
    EXPECT_EQ(trail[1]["old_index"], 110);
    EXPECT_EQ(trail[1]["new_index"], 115);
    EXPECT_EQ(trail[1]["reason"], "Citire greșită");
    // The trail also records who made the change.
    EXPECT_FALSE(trail[1]["changed_by_name"].is_null());
}

TEST_F(MetersTest, SerialsAreUniquePerUtilityType)
{
    add_meter(m_apartments[0], "AB-1");
    auto const gas = created("/api/v1/utility-types", { { "name", "Gaz" } });
    // The same serial for the same water type is refused, while the same serial on the new gas
    // type is accepted.
    auto duplicate = m_client->post("/api/v1/meters",
        { { "apartment_id", m_apartments[1] }, { "utility_type_id", m_water }, { "serial_number", "AB-1" } }, m_admin);
    ASSERT_EQ(duplicate.status, 422);
    EXPECT_TRUE(duplicate.json["errors"].contains("serial_number"));
    add_meter(m_apartments[1], "AB-1", 0, gas);

    auto const other = add_meter(m_apartments[1], "AB-2");
    // Renaming a meter to a serial already used by its type is refused too.
    auto renamed = m_client->put("/api/v1/meters/" + std::to_string(other), { { "serial_number", "AB-1" } }, m_admin);
    EXPECT_EQ(renamed.status, 422);
    // A next calibration date before the calibration date is refused on next_calibration_date.
    auto bad_dates = m_client->put("/api/v1/meters/" + std::to_string(other),
        { { "calibration_date", "2026-05-01" }, { "next_calibration_date", "2026-04-01" } }, m_admin);
    ASSERT_EQ(bad_dates.status, 422);
    EXPECT_TRUE(bad_dates.json["errors"].contains("next_calibration_date"));
}

TEST_F(MetersTest, ReplacementCarriesTheApartmentsConsumptionAcross)
{
    auto const old_meter = add_meter(m_apartments[0], "OLD-1");
    index(old_meter, 1, 100);
    index(old_meter, 2, 110);
    // The old meter closes at 118 and the new one starts at 2 in the same month, so that month has
    // readings on both.
    auto replaced = m_client->post("/api/v1/meters/" + std::to_string(old_meter) + "/replace",
        { { "serial_number", "NEW-1" }, { "final_index", 118 }, { "initial_index", 2 }, { "year", 2026 },
            { "month", 3 }, { "reason", "Contor defect" }, { "install_date", nullptr }, { "location", nullptr },
            { "confirm_jump", false } },
        m_admin);
    ASSERT_EQ(replaced.status, 201) << replaced.body;
    auto const new_meter = replaced.json["data"]["id"].get<std::int64_t>();
    index(new_meter, 3, 5);

    // March: 118 − 110 on the old meter plus 5 − 2 on the new one.
    auto state = m_client->get(
        "/api/v1/consumption-conventions/effective?year=2026&month=3&utility_type_id=" + std::to_string(m_water),
        m_admin);
    ASSERT_EQ(state.status, 200) << state.body;
    ASSERT_EQ(state.json["data"].size(), 1U);
    // The month's quantity for the apartment sums both meters' shares.
    EXPECT_EQ(state.json["data"][0]["quantity"], 11);
    EXPECT_EQ(state.json["data"][0]["state"], "reading");

    auto old_view = m_client->get("/api/v1/meters/" + std::to_string(old_meter), m_admin).json["data"];
    EXPECT_FALSE(old_view["is_active"].get<bool>());
    EXPECT_EQ(old_view["final_index"], 118);
    EXPECT_EQ(old_view["replaced_by_meter_id"], new_meter);
    // The final index is stored as the old meter's last reading, which is why it now has three
    // readings.
    EXPECT_EQ(old_view["latest_reading"]["index_value"], 118);
    EXPECT_EQ(readings_of(old_meter).size(), 3U) << "the old meter keeps its history";
    // A meter already replaced and out of use gives 409 on a second replacement.
    EXPECT_EQ(m_client
                  ->post("/api/v1/meters/" + std::to_string(old_meter) + "/replace",
                      { { "serial_number", "NEW-2" }, { "final_index", 120 }, { "year", 2026 }, { "month", 4 },
                          { "reason", "Din nou" } },
                      m_admin)
                  .status,
        409)
        << "a meter out of use is not replaced twice";

    // status=all also lists the inactive meter, while the default list shows only the active new
    // one.
    auto const all = m_client->get(
        "/api/v1/meters?status=all&per_page=0&apartment_id=" + std::to_string(m_apartments[0]), m_admin);
    EXPECT_EQ(all.json["total"], 2);
    auto const active = m_client->get("/api/v1/meters?apartment_id=" + std::to_string(m_apartments[0]), m_admin);
    ASSERT_EQ(active.json["total"], 1);
    EXPECT_EQ(active.json["data"][0]["serial_number"], "NEW-1");
}

TEST_F(MetersTest, DeactivationKeepsTheHistoryAndLeavesTheGrid)
{
    auto const meter = add_meter(m_apartments[0], "D-1");
    index(meter, 1, 10);
    auto short_reason
        = m_client->post("/api/v1/meters/" + std::to_string(meter) + "/deactivate", { { "reason", "no" } }, m_admin);
    ASSERT_EQ(short_reason.status, 422);
    // Deactivation stores the final index as a reading for its month, making two readings.
    auto done = m_client->post("/api/v1/meters/" + std::to_string(meter) + "/deactivate",
        { { "reason", "Apartament fără contor" }, { "final_index", 12 }, { "year", 2026 }, { "month", 2 } }, m_admin);
    ASSERT_EQ(done.status, 200) << done.body;
    EXPECT_EQ(done.json["data"]["deactivation_reason"], "Apartament fără contor");
    EXPECT_EQ(readings_of(meter).size(), 2U);
    // The grid of the next month is empty, so the deactivated meter is not listed.
    auto grid = m_client->get("/api/v1/meters/grid?year=2026&month=3", m_admin);
    ASSERT_EQ(grid.status, 200) << grid.body;
    EXPECT_TRUE(grid.json["data"].empty());
}

TEST_F(MetersTest, WritesToAClosedMonthAreLockedNamingTheMonth)
{
    auto const meter = add_meter(m_apartments[0], "L-1");
    index(meter, 2, 10);
    auto const february = reading_of(meter, 2)["id"].get<std::int64_t>();
    // Only the month being written is closed; the next month stays open.
    close_month(2026, 2);
    Headers const json_admin { m_admin[0], m_admin[1], { "Content-Type", "application/json" } };

    // Five kinds of write touch the closed month: a new reading, a correction, a deletion, an
    // import confirmation and a bulk convention whose range starts before it.
    std::vector<Reply> const replies {
        read(meter, 2, { { "index_value", 12 } }),
        m_client->put("/api/v1/readings/" + std::to_string(february),
            { { "index_value", 11 }, { "reason", "Corecție" } }, m_admin),
        m_client->raw("DELETE", "/api/v1/readings/" + std::to_string(february), R"({"reason":"Greșit"})", json_admin),
        m_client->post("/api/v1/meters/readings/import-confirm",
            { { "year", 2026 }, { "month", 2 },
                { "rows", Json::array({ { { "meter_id", meter }, { "new_index", 11 } } }) } },
            m_admin),
        m_client->post("/api/v1/consumption-conventions/bulk",
            { { "utility_type_id", m_water }, { "apartment_ids", Json::array({ m_apartments[1] }) },
                { "rule_type", "fixed" }, { "monthly_value", 4 }, { "from_month", "2026-01" },
                { "reason", "Fără contor" } },
            m_admin),
    };
    for (auto const& reply : replies) {
        // Each write is refused with 423, and the message names the closed month.
        EXPECT_EQ(reply.status, 423) << reply.body;
        EXPECT_EQ(reply.json["message"], "Perioada Februarie 2026 este închisă.");
    }
    // The stored index is unchanged after all five refused writes.
    EXPECT_EQ(reading_of(meter, 2)["index_value"], 10);
    // The month after is still open.
    EXPECT_EQ(read(meter, 3, { { "index_value", 12 } }).status, 201);
}

TEST_F(MetersTest, WritingMetersNeedsTheManagePermission)
{
    auto const meter = add_meter(m_apartments[0], "P-1");
    auto const resident = auth(member_token(m_tenant, "resident"), m_tenant);
    // A resident cannot post readings.
    EXPECT_EQ(m_client
                  ->post("/api/v1/meters/" + std::to_string(meter) + "/readings",
                      { { "year", 2026 }, { "month", 3 }, { "index_value", 4 } }, resident)
                  .status,
        403);
    auto const censor = auth(member_token(m_tenant, "censor"), m_tenant);
    // The censor can read the grid but gets 403 when posting a reading.
    EXPECT_EQ(m_client->get("/api/v1/meters/grid?year=2026&month=3", censor).status, 200);
    EXPECT_EQ(m_client
                  ->post("/api/v1/meters/" + std::to_string(meter) + "/readings",
                      { { "year", 2026 }, { "month", 3 }, { "index_value", 4 } }, censor)
                  .status,
        403);
}

}
}
