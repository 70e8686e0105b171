/*
 * Tests the person-count declarations over the HTTP API. The fixture holds one association with
 * two apartments on one staircase, an admin header for it, and a foreign apartment in a second
 * association. The tests cover bulk recording with per-item results, and whole-request 422
 * validation keyed by field. They also check how a late declaration for an earlier month affects
 * the current count and the parameter history. The last two check that import history is scoped to
 * its association and that scanned uploads are refused.
 */
#include "support/ServiceFixture.h"

namespace treplinor::testing {
namespace {

class DeclarationsTest : public ServiceFixture {
protected:
    // The base fixture is set up before any association or apartment is added through its helpers.
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Test");
        m_building = add_building(m_tenant, "Bloc A");
        auto const stairs = add_staircase(m_tenant, m_building, "Scara 1");
        m_first = add_apartment(m_tenant, stairs, "1");
        m_second = add_apartment(m_tenant, stairs, "2");
        // m_admin carries an admin token bound to m_tenant, so every request below acts inside
        // that association.
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
        auto const other = add_tenant("Asociația Vecină");
        // m_foreign lives in another association, so writes to it through m_admin must not land.
        m_foreign = add_apartment(other, add_staircase(other, add_building(other, "Z"), "1"), "1");
    }

    // Reads the apartment's current person_count as the admin sees it over GET.
    Json persons(std::int64_t apartment)
    {
        return m_client->get("/api/v1/apartments/" + std::to_string(apartment), m_admin).json["data"]["person_count"];
    }

    static constexpr char const* BULK = "/api/v1/apartments/person-declaration/bulk";
    std::int64_t m_tenant = 0, m_building = 0, m_first = 0, m_second = 0, m_foreign = 0;
    Headers m_admin;
};

TEST_F(DeclarationsTest, BulkRecordsEachGoodItemAndReportsEachBadOne)
{
    // Baselines are read first, so unchanged counts are checked without assuming what the fixture
    // stored.
    auto const second_before = persons(m_second);
    // The foreign apartment is read straight from the database, because the admin's requests are
    // bound to m_tenant.
    auto const foreign_count = [this] {
        auto db = m_app->context().pool.acquire();
        return db->query_int("SELECT person_count FROM apartments WHERE id = ?", { m_foreign });
    };
    auto const foreign_before = foreign_count();
    // One valid item, one count of 51 (above the 0–50 limit in the error text) and one apartment
    // of the other association.
    Json items = Json::array({
        { { "apartment_id", m_first }, { "persons_count", 3 } },
        { { "apartment_id", m_second }, { "persons_count", 51 } },
        { { "apartment_id", m_foreign }, { "persons_count", 2 } },
    });
    auto reply = m_client->post(BULK, { { "year", 2023 }, { "month", 11 }, { "items", items } }, m_admin);
    // Item failures still give status 200. Each outcome sits in results at the same index as its
    // item.
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto const& results = reply.json["data"]["results"];
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0]["ok"], true);
    EXPECT_EQ(results[1]["ok"], false);
    EXPECT_EQ(results[1]["error"], "Numărul de persoane trebuie să fie un întreg între 0 și 50.");
    EXPECT_EQ(results[2]["ok"], false);
    // Only the valid item was applied; the rejected ones left both counts as they were.
    EXPECT_EQ(persons(m_first), 3);
    EXPECT_EQ(persons(m_second), second_before);
    EXPECT_EQ(foreign_count(), foreign_before);

    struct Case {
        Json body;
        char const* field;
    };
    Json const one = Json::array({ { { "apartment_id", m_first }, { "persons_count", 1 } } });
    // Each body breaks one field: no year, month 13, an empty items array or 51 items. The whole
    // request is refused with 422 and an error under that field.
    for (auto const& c : {
             Case { { { "month", 11 }, { "items", one } }, "year" },
             Case { { { "year", 2023 }, { "month", 13 }, { "items", one } }, "month" },
             Case { { { "year", 2023 }, { "month", 11 }, { "items", Json::array() } }, "items" },
             Case { { { "year", 2023 }, { "month", 11 }, { "items", Json(std::vector<Json>(51, one[0])) } }, "items" },
         }) {
        auto refused = m_client->post(BULK, c.body, m_admin);
        ASSERT_EQ(refused.status, 422) << c.body.dump();
        EXPECT_TRUE(refused.json["errors"].contains(c.field)) << refused.body;
    }
    // The refused requests wrote nothing, so the count from the bulk call still holds.
    EXPECT_EQ(persons(m_first), 3);
}

TEST_F(DeclarationsTest, ALateDeclarationForAnEarlierMonthKeepsTheLatestCountInTheRegister)
{
    auto const path = "/api/v1/apartments/" + std::to_string(m_first) + "/person-declaration";
    // November is declared first, then September arrives late.
    ASSERT_EQ(m_client->post(path, { { "persons_count", 4 }, { "year", 2023 }, { "month", 11 } }, m_admin).status, 201);
    ASSERT_EQ(m_client->post(path, { { "persons_count", 2 }, { "year", 2023 }, { "month", 9 } }, m_admin).status, 201);
    // The register keeps November's 4, because it belongs to the later month even though September
    // was posted after it.
    EXPECT_EQ(persons(m_first), 4);

    auto const history
        = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/person-declarations", m_admin).json["data"];
    // The declaration list comes back newest month first: November at index 0, September's count 2
    // at index 1.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["month"], 11);
    EXPECT_EQ(history[1]["persons_count"], 2);

    // Distributions read persons from the parameter history: each declared month holds from its first day, and
    // the late September value ends where November's begins.
    auto const parameters
        = m_client->get("/api/v1/apartments/" + std::to_string(m_first) + "/parameters/history", m_admin).json;
    Json persons_parameter = Json::array();
    // Only the persons key is kept, as [valid_from, valid_until, value] triples, to compare the
    // periods at once.
    for (auto const& item : parameters["data"])
        if (item["param_key"] == "persons")
            persons_parameter.push_back({ item["valid_from"], item["valid_until"], item["value"] });
    // September closes on 2023-10-31, the day before November opens, and the open November period
    // has a null end.
    EXPECT_EQ(persons_parameter, Json::parse(R"([["2023-09-01", "2023-10-31", 2], ["2023-11-01", null, 4]])"));
}

TEST_F(DeclarationsTest, ImportHistoryBelongsToItsAssociation)
{
    auto const path = "/api/v1/apartments/person-declaration/history";
    Json record = { { "source", "xlsx" }, { "file_name", "persoane.xlsx" }, { "year", 2023 }, { "month", 11 },
        { "rows", 12 }, { "applied", 10 }, { "failed", 2 }, { "residents_added", 0 } };
    ASSERT_EQ(m_client->post(path, record, m_admin).status, 201);
    // A 151-character file name is rejected with an error under file_name.
    record["file_name"] = std::string(151, 'a');
    EXPECT_TRUE(m_client->post(path, record, m_admin).json["errors"].contains("file_name"));

    auto const history = m_client->get(path, m_admin).json["data"];
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["applied"], 10);
    // A fresh association with its own admin sees none of the first association's records.
    auto const other = add_tenant("A treia");
    EXPECT_EQ(m_client->get(path, auth(member_token(other, "admin"), other)).json["data"].size(), 0u);
}

TEST_F(DeclarationsTest, ScansAreRefusedWithAMessageUntilTextRecognitionExists)
{
    // A raw PDF body sent to the scan endpoint gets 422, with the reason under the file field.
    auto reply = m_client->raw("POST", "/api/v1/apartments/person-declaration/ocr", "%PDF-1.4", m_admin);
    ASSERT_EQ(reply.status, 422) << reply.body;
    EXPECT_NE(reply.json["errors"]["file"][0].get<std::string>().find("nu este disponibilă"), std::string::npos);
}

}
}
