/*
 * Tests the meter readings grid for March 2026: rows per apartment paged by cursor or by offset,
 * status and text filters, staircase groups, summary counts, the first-missing lookup and batch
 * import of readings. MeterFixture supplies the apartments, staircases, the water utility and the
 * index() reading helper. SetUp adds one water meter per apartment with initial index 100, plus a
 * second meter on apartment 1 starting at 50. m_meters[0..3] follow m_apartments (apartments 10,
 * 3, 2 and 1), and m_meters[4] is apartment 1's second meter.
 */
#include "support/MeterFixture.h"

namespace treplinor::testing {
namespace {

class ReadingsGridTest : public MeterFixture {
protected:
    void SetUp() override
    {
        MeterFixture::SetUp();
        // Apartments 10, 3, 2, 1: one water meter each, apartment 1 a second one.
        for (std::size_t i = 0; i < m_apartments.size(); ++i)
            m_meters.push_back(add_meter(m_apartments[i], "W-" + std::to_string(i), 100));
        m_meters.push_back(add_meter(m_apartments[3], "W-extra", 50));
    }

    Json page(std::string const& query)
    {
        auto reply = m_client->get("/api/v1/meters/grid?year=2026&month=3&" + query, m_admin);
        EXPECT_EQ(reply.status, 200) << query << " " << reply.body;
        return reply.json;
    }

    // Apartment numbers of every page, following the cursor (or offsets) two rows at a time.
    std::vector<std::string> numbers_by_pages(bool by_cursor, std::string const& filter = "")
    {
        std::vector<std::string> numbers;
        std::string cursor;
        for (int offset = 0; offset < 20; offset += 2) {
            // The first cursor request carries no after parameter. Later ones pass the cursor
            // returned by the previous page.
            auto const answer = page("limit=2&" + filter
                + (by_cursor ? (cursor.empty() ? "" : "&after=" + cursor) : "&offset=" + std::to_string(offset)));
            for (auto const& row : answer["data"])
                numbers.push_back(row["number"]);
            if (!answer["meta"].contains("next_cursor"))
                break;
            cursor = answer["meta"]["next_cursor"];
        }
        return numbers;
    }

    Json summary(std::string const& query = "")
    {
        auto reply = m_client->get("/api/v1/meters/grid/summary?year=2026&month=3&" + query, m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["data"];
    }

    Reply import(Json rows)
    {
        return m_client->post(
            "/api/v1/meters/readings/import-confirm", { { "year", 2026 }, { "month", 3 }, { "rows", rows } }, m_admin);
    }

    std::vector<std::int64_t> m_meters;
};

TEST_F(ReadingsGridTest, RowsComeInOneStableOrderByCursorOrOffset)
{
    // Apartments 1, 2 and 10 share the first staircase and sort as numbers, so 10 comes after 2.
    // Apartment 3 is alone on the second staircase.
    std::vector<std::string> const expected { "1", "2", "10", "3" };
    EXPECT_EQ(numbers_by_pages(true), expected);
    EXPECT_EQ(numbers_by_pages(false), expected);

    // with_total=1 adds the total and per-staircase groups. Nothing is read yet, so every
    // apartment counts as missing.
    auto const first = page("limit=2&with_total=1");
    EXPECT_EQ(first["meta"]["total"], 4);
    EXPECT_EQ(
        first["meta"]["groups"], Json::parse(R"([{"building":"Bloc A","staircase":"Scara 1","count":3,"missing":3},
                        {"building":"Bloc A","staircase":"Scara 2","count":1,"missing":1}])"));
    // Apartment 1 comes first and lists its two meters as slots 0 and 1. The second meter's old
    // index is its initial 50.
    auto const& two_meters = first["data"][0]["meters"];
    ASSERT_EQ(two_meters.size(), 2U);
    EXPECT_EQ(two_meters[0]["slot"], 0);
    EXPECT_EQ(two_meters[1]["slot"], 1);
    EXPECT_EQ(two_meters[1]["old_index"], 50);

    // A meter added before the cursor moves offsets but not the cursor's next page.
    auto const cursor = first["meta"]["next_cursor"].get<std::string>();
    // Apartment "0" sorts before "1" on staircase A. Offset 2 now lands on "2" (pages 0,1 | 2,10),
    // while the cursor taken after "2" still continues at "10".
    auto const apartment_0 = add_apartment(m_tenant, m_stair_a, "0");
    add_meter(apartment_0, "W-zero");
    auto const after = page("limit=2&after=" + cursor);
    ASSERT_EQ(after["data"].size(), 2U);
    EXPECT_EQ(after["data"][0]["number"], "10");
    EXPECT_EQ(page("limit=2&offset=2")["data"][0]["number"], "2");

    // A cursor the service cannot decode is rejected, not treated as the start.
    EXPECT_EQ(m_client->get("/api/v1/meters/grid?year=2026&month=3&after=nonsense", m_admin).status, 422);
}

TEST_F(ReadingsGridTest, StatusSearchSummaryAndFirstMissingDescribeTheMonth)
{
    // Consumptions follow from these readings: apartment 1 reads 112 − 100 = 12 and 52 − 50 = 2;
    // apartment 2 reads 106 − 104 = 2, counted from February.
    index(m_meters[3], 3, 112); // apartment 1, first meter
    index(m_meters[4], 3, 52); // apartment 1, second meter: complete
    index(m_meters[2], 2, 104); // apartment 2: March counts from February
    index(m_meters[2], 3, 106);
    // Apartment 3 is billed on a convention; apartment 10 is the one still missing.
    ASSERT_EQ(m_client
                  ->post("/api/v1/consumption-conventions/bulk",
                      { { "utility_type_id", m_water }, { "apartment_ids", Json::array({ m_apartments[1] }) },
                          { "rule_type", "fixed" }, { "monthly_value", 4 }, { "from_month", "2026-03" },
                          { "reason", "Contor defect" } },
                      m_admin)
                  .status,
        201);

    EXPECT_EQ(numbers_by_pages(true, "status=missing"), std::vector<std::string> { "10" });
    EXPECT_EQ(numbers_by_pages(true, "status=read"), (std::vector<std::string> { "1", "2" }));
    EXPECT_EQ(numbers_by_pages(true, "status=convention"), std::vector<std::string> { "3" });
    // The search matches a meter serial regardless of case ("w-extra" finds W-extra) as well as an
    // apartment number.
    EXPECT_EQ(numbers_by_pages(true, "q=w-extra"), std::vector<std::string> { "1" });
    EXPECT_EQ(numbers_by_pages(true, "q=10"), std::vector<std::string> { "10" });

    // With limit=1 the first row is apartment 1, whose first meter read 112.
    auto const row = page("limit=1")["data"][0];
    EXPECT_EQ(row["meters"][0]["index"], 112);
    EXPECT_EQ(row["meters"][0]["consumption"], 12);
    // Offset 3 is apartment 3. Its cell shows the convention's value and has no reading behind it.
    auto const convention_row = page("limit=1&offset=3")["data"][0];
    EXPECT_EQ(convention_row["meters"][0]["convention"], 4);
    EXPECT_FALSE(convention_row["meters"][0].contains("reading_id"));

    auto const counts = summary();
    EXPECT_EQ(counts["apartments"], 4);
    // Apartments 1 and 2 are complete. Apartment 3 counts only as covered, through its convention.
    // Apartment 10 is the one missing meter.
    EXPECT_EQ(counts["apartments_complete"], 2);
    EXPECT_EQ(counts["apartments_covered"], 3);
    EXPECT_EQ(counts["meters"], 5);
    EXPECT_EQ(counts["meters_missing"], 1);
    EXPECT_EQ(counts["meters_convention"], 1);
    ASSERT_EQ(counts["utilities"].size(), 1U);
    EXPECT_EQ(counts["utilities"][0]["slots"], 2);
    // The convention's fixed 4 is not added to the utility's consumption.
    EXPECT_EQ(counts["utilities"][0]["consumption"], 16); // 12 + 2 + 2
    EXPECT_EQ(summary("staircase_id=" + std::to_string(m_stair_b))["apartments"], 1);

    // after_offset −1 searches from the first row. Apartment 10 is missing at offset 2, and
    // nothing missing follows it, so the second call gets null.
    auto const next_missing = [&](int after) {
        auto reply = m_client->get(
            "/api/v1/meters/grid/first-missing?year=2026&month=3&after_offset=" + std::to_string(after), m_admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["data"];
    };
    EXPECT_EQ(next_missing(-1)["offset"], 2);
    EXPECT_TRUE(next_missing(2).is_null());
}

TEST_F(ReadingsGridTest, BatchImportRecomputesFromTheStoredIndexAndIsIdempotent)
{
    // With February at 120, apartment 10's March consumption must be counted from 120.
    index(m_meters[0], 2, 120);
    Json const rows = Json::array({
        // The client's old index and consumption are stale: the service counts from February's 120.
        { { "meter_id", m_meters[0] }, { "new_index", 130 }, { "old_index", 100 }, { "consumption", 30 } },
        { { "meter_id", m_meters[1] }, { "input_consumption", 4 }, { "old_index", 100 } },
        { { "meter_id", m_meters[2] }, { "new_index", 90 } }, // below its initial 100
        { { "meter_id", 999'999 }, { "new_index", 1 } },
    });
    // Errors are numbered from 1 by row. Row 3 falls below its meter's initial index and row 4
    // names an unknown meter; neither stops rows 1 and 2.
    auto first = import(rows);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json["data"]["imported"], 2);
    EXPECT_EQ(first.json["data"]["skipped"], 0);
    ASSERT_EQ(first.json["data"]["errors"].size(), 2U);
    EXPECT_EQ(first.json["data"]["errors"][0]["row"], 3);
    EXPECT_EQ(first.json["data"]["errors"][1]["row"], 4);

    // Importing the same values again changes nothing: both valid rows count as skipped rather
    // than imported twice.
    auto again = import(rows);
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json["data"]["imported"], 0);
    EXPECT_EQ(again.json["data"]["skipped"], 2);

    auto const row = page("limit=10")["data"];
    auto const cell = [&](std::string const& number) {
        for (auto const& item : row)
            if (item["number"] == number)
                return item["meters"][0];
        return Json();
    };
    // 130 − 120 = 10 from the stored index, and apartment 3's input consumption 4 on top of old
    // index 100 gives 104.
    EXPECT_EQ(cell("10")["consumption"], 10);
    EXPECT_EQ(cell("3")["index"], 104);
    // 10 + 4 = 14, the two imported consumptions.
    EXPECT_EQ(summary()["utilities"][0]["consumption"], 14);
}

}
}
