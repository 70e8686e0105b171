/*
 * Tests units added to a building that has no staircases. Such units share one unnamed staircase
 * per building, which staircase lists and the meter grid do not show. Buildings with staircases
 * still require one that belongs to them. A second fixture starts from the demo data and adds a
 * house with one unit. It then generates a month's bills again and checks that the unit gets only
 * association-wide expense lines and prints without a staircase.
 */
#include "support/PdfText.h"
#include "support/ServiceFixture.h"

#include <set>

namespace treplinor::testing {
namespace {

// "Bloc A" has staircases; "Casa 7" (a house split in units) has none.
class UnitsWithoutStaircaseTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Test");
        m_block = add_building(m_tenant, "Bloc A");
        m_stairs = add_staircase(m_tenant, m_block, "Scara 1");
        m_house = add_building(m_tenant, "Casa 7");
        // Headers for this admin with the tenant chosen; add_unit uses them for every request.
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
        // The neighbouring association's house and staircase give ids that exist but must be
        // treated as unknown here.
        auto const other_tenant = add_tenant("Asociația Vecină");
        m_other_house = add_building(other_tenant, "Casa Z");
        m_other_stairs = add_staircase(other_tenant, add_building(other_tenant, "Bloc Z"), "Scara Z");
    }

    Reply add_unit(Json body) { return m_client->post("/api/v1/apartments", body, m_admin); }

    std::int64_t m_tenant = 0, m_block = 0, m_stairs = 0, m_house = 0, m_other_house = 0, m_other_stairs = 0;
    Headers m_admin;
};

TEST_F(UnitsWithoutStaircaseTest, AUnitOfABuildingWithoutStaircasesSharesOneUnnamedStaircase)
{
    // The first unit of the house brings in the unnamed staircase. Its id is kept to check that
    // later units share it.
    auto first = add_unit({ { "building_id", m_house }, { "number", "1" } });
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(first.json["data"]["building"]["name"], "Casa 7");
    EXPECT_EQ(first.json["data"]["staircase"]["name"], "");
    auto const staircase = first.json["data"]["staircase_id"].get<std::int64_t>();

    // An explicit null staircase_id behaves like an absent one and reuses the same staircase.
    auto second = add_unit({ { "building_id", m_house }, { "staircase_id", nullptr }, { "number", "2" } });
    ASSERT_EQ(second.status, 201) << second.body;
    EXPECT_EQ(second.json["data"]["staircase_id"], staircase);
    // Sending the unnamed staircase back, as an edit form does, keeps the unit where it is.
    auto const path = "/api/v1/apartments/" + std::to_string(second.json["data"]["id"].get<std::int64_t>());
    auto edited = m_client->put(
        path, { { "building_id", m_house }, { "staircase_id", staircase }, { "person_count", 3 } }, m_admin);
    ASSERT_EQ(edited.status, 200) << edited.body;
    EXPECT_EQ(edited.json["data"]["staircase_id"], staircase);
    // A PATCH that nulls staircase_id also leaves the unit on the unnamed staircase.
    EXPECT_EQ(m_client->patch(path, { { "staircase_id", nullptr } }, m_admin).json["data"]["staircase_id"], staircase);

    // Number 1 again on the same unnamed staircase is refused on number.
    auto duplicate = add_unit({ { "building_id", m_house }, { "number", "1" } });
    ASSERT_EQ(duplicate.status, 422);
    EXPECT_TRUE(duplicate.json["errors"].contains("number")) << duplicate.body;

    EXPECT_EQ(m_client->get("/api/v1/apartments?building_id=" + std::to_string(m_house), m_admin).json["total"], 2);
    // The unnamed staircase is the service's own: no catalogue lists it.
    auto const listed = m_client->get("/api/v1/staircases", m_admin);
    // total must also count one row, so the unnamed staircase is left out of the count as well as
    // the page.
    ASSERT_EQ(listed.json["data"].size(), 1U) << listed.body;
    EXPECT_EQ(listed.json["data"][0]["name"], "Scara 1");
    EXPECT_EQ(listed.json["total"], 1);
    EXPECT_EQ(m_client->get("/api/v1/messages/staircases", m_admin).json["data"].size(), 1U);
    // In the meter grid the house lists no staircase, and the block lists its single named one.
    auto const grid = m_client->get("/api/v1/meters/grid/summary?year=2026&month=3", m_admin);
    ASSERT_EQ(grid.status, 200) << grid.body;
    for (auto const& building : grid.json["data"]["buildings"])
        EXPECT_EQ(building["staircases"].size(), building["name"] == "Casa 7" ? 0U : 1U) << grid.body;
}

TEST_F(UnitsWithoutStaircaseTest, StaircasesAreStillRequiredAndCheckedWhereABuildingHasThem)
{
    struct Case {
        char const* what;
        Json body;
        int status;
        char const* field;
        char const* message;
    };
    // Each case adds number 9 and must fail on the given field with that first message. Ids from
    // the other association get the same message as ids that do not exist.
    for (auto const& c : {
             Case { "no staircase in a building with staircases", { { "building_id", m_block } }, 422, "staircase_id",
                 "Alege scara." },
             Case { "a staircase of another building", { { "building_id", m_house }, { "staircase_id", m_stairs } },
                 422, "staircase_id", "Scara aleasă nu aparține blocului ales." },
             Case { "a staircase of another association",
                 { { "building_id", m_house }, { "staircase_id", m_other_stairs } }, 422, "staircase_id",
                 "Valoarea aleasă nu există." },
             Case { "a building of another association", { { "building_id", m_other_house } }, 422, "building_id",
                 "Valoarea aleasă nu există." },
             Case { "no building", Json::object(), 422, "building_id", "Câmpul este obligatoriu." },
         }) {
        auto body = c.body;
        body["number"] = "9";
        auto reply = add_unit(body);
        ASSERT_EQ(reply.status, c.status) << c.what << " " << reply.body;
        ASSERT_TRUE(reply.json["errors"].contains(c.field)) << c.what << " " << reply.body;
        EXPECT_EQ(reply.json["errors"][c.field][0], c.message) << c.what;
    }
    // A refused unit leaves no staircase behind, here or in the other association.
    auto db = m_app->context().pool.acquire();
    // The query has no tenant filter, so it shows that no refused request created an unnamed
    // staircase in either association.
    EXPECT_EQ(db->query_int("SELECT COUNT(*) FROM staircases WHERE name = ''"), 0);

    // Number 9 is still free, because every earlier attempt with it was refused.
    auto ok = add_unit({ { "building_id", m_block }, { "staircase_id", m_stairs }, { "number", "9" } });
    ASSERT_EQ(ok.status, 201) << ok.body;
    EXPECT_EQ(ok.json["data"]["staircase"]["name"], "Scara 1");
}

// The demo association with a house of one unit added: the month is generated again and the unit is billed for
// what the whole association shares, never for a staircase's expenses, and printed without a staircase.
class DemoUnitWithoutStaircaseTest : public ServiceFixture {
protected:
    void configure(app::ServiceConfig& config) override { seed_demo(config); }
};

TEST_F(DemoUnitWithoutStaircaseTest, TheMonthBillsAndPrintsTheUnit)
{
    auto db = m_app->context().pool.acquire();
    // The demo association is taken as the tenant with the lowest id.
    auto const tenant = *db->query_int("SELECT id FROM tenants ORDER BY id LIMIT 1");
    auto const admin = auth(sign_in("demo.admin@exemplu.test", "parola-demo-9"), tenant);
    auto const october = Json { { "year", 2023 }, { "month", 10 } };
    // bills reads the whole month in one page; per_page=999 keeps paging from hiding the new bill.
    auto bills = [&] {
        auto reply = m_client->get("/api/v1/bills/all?year=2023&month=10&per_page=999", admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json["data"];
    };
    auto const before = bills().size();

    auto house = m_client->post("/api/v1/buildings", { { "name", "Casa Lalelelor" } }, admin);
    ASSERT_EQ(house.status, 201) << house.body;
    auto unit = m_client->post("/api/v1/apartments",
        { { "building_id", house.json["data"]["id"] }, { "number", "1" }, { "surface_mp", "80" }, { "shares", "100" },
            { "person_count", 2 }, { "owner_name", "Ana Lalea" } },
        admin);
    ASSERT_EQ(unit.status, 201) << unit.body;
    auto const unit_id = unit.json["data"]["id"].get<std::int64_t>();

    // The existing month is deleted and generated again, so the new unit is included; exactly one
    // bill more than before must result.
    ASSERT_EQ(m_client->post("/api/v1/bills/delete-period", october, admin).status, 200);
    auto generated = m_client->post("/api/v1/bills/generate", october, admin);
    ASSERT_EQ(generated.status, 201) << generated.body;
    auto const month = bills();
    ASSERT_EQ(month.size(), before + 1);
    Json bill;
    for (auto const& row : month)
        if (row["apartment_id"] == unit_id)
            bill = row;
    ASSERT_TRUE(bill.is_object());
    EXPECT_EQ(bill["apartment"]["staircase"], "");
    std::set<std::string> columns;
    std::int64_t items = 0;
    for (auto const& item : bill["line_items"]) {
        columns.insert(item["category_name"].get<std::string>());
        // Amounts are summed as rounded hundredths, so float error cannot spoil the match with
        // total_due; 12.34 becomes 1234.
        items += std::llround(item["amount"].get<double>() * 100);
    }
    EXPECT_EQ(items, std::llround(bill["total_due"].get<double>() * 100));
    EXPECT_TRUE(columns.contains("Administrare")) << bill.dump();
    EXPECT_TRUE(columns.contains("Salubritate")) << bill.dump();
    // The lift and the stair lighting are split over named staircases only.
    EXPECT_FALSE(columns.contains("Lift")) << bill.dump();
    EXPECT_FALSE(columns.contains("Energie electrică scară")) << bill.dump();

    auto pdf = m_client->get("/api/v1/bills/" + std::to_string(bill["id"].get<std::int64_t>()) + "/pdf", admin);
    ASSERT_EQ(pdf.status, 200) << pdf.body;
    auto const text = flat(pdf_text(m_dir, pdf.body));
    // The bill PDF names the unit with its building only, and no staircase label appears anywhere
    // in it.
    EXPECT_NE(text.find("Ap. 1 · Casa Lalelelor"), std::string::npos) << text;
    EXPECT_EQ(text.find("sc."), std::string::npos) << text;

    auto list = m_client->get("/api/v1/bills/cheltuieli-pdf?year=2023&month=10&draft=0", admin);
    ASSERT_EQ(list.status, 200) << list.body;
    auto const sheet = flat(pdf_text(m_dir, list.body));
    // The expense sheet totals the house by building alone, while a demo staircase keeps its
    // building and staircase total.
    EXPECT_NE(sheet.find("Total Casa Lalelelor"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("Casa Lalelelor ·"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("Total Bloc M5 · Scara A"), std::string::npos) << sheet;
}

}
}
