/*
 * Drives the apartments API over HTTP through the base fixture's client, covering the create,
 * change and deactivate lifecycle, the validation message for each field, paging, search and sort,
 * access by role, refused deletes and the kept list answers. SetUp gives every test one
 * association with one building and one staircase, plus admin headers for that association. The
 * helpers build a valid apartment body and pull the unit numbers out of a list reply in order. The
 * last test also reaches past HTTP into m_app->context(), writing to the database directly and
 * calling writes.bump to show when a kept answer is reused.
 */
#include "support/ServiceFixture.h"

namespace treplinor::testing {
namespace {

class CollectionsTest : public ServiceFixture {
protected:
    // The base SetUp runs first, then the shared rows are added. m_admin carries an admin member's
    // token bound to m_tenant, and nearly every request below is sent with it.
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Test");
        m_building = add_building(m_tenant, "Bloc A");
        m_stairs = add_staircase(m_tenant, m_building, "Scara 1");
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
    }

    // Every value is within its limit, so a validation case can overwrite one field and expect an
    // error on that field alone. For example, shares 1.2346 has exactly the four decimals the
    // validation cases allow.
    Json apartment(std::string const& number)
    {
        return { { "building_id", m_building }, { "staircase_id", m_stairs }, { "number", number }, { "floor", 2 },
            { "surface_mp", 54.3 }, { "shares", 1.2346 }, { "person_count", 3 }, { "owner_name", "Maria Ionescu" } };
    }

    // Keeps the order of the reply's "data" array, so comparing against a vector checks sort order
    // as well as which rows came back.
    std::vector<std::string> numbers(Reply const& reply)
    {
        std::vector<std::string> out;
        for (auto const& row : reply.json["data"])
            out.push_back(row["number"]);
        return out;
    }

    // Ids of the rows made in SetUp; they stay zero until SetUp has run.
    std::int64_t m_tenant = 0, m_building = 0, m_stairs = 0;
    Headers m_admin;
};

TEST_F(CollectionsTest, ApartmentLifecycle)
{
    auto created = m_client->post("/api/v1/apartments", apartment("12A"), m_admin);
    ASSERT_EQ(created.status, 201) << created.body;
    auto const& row = created.json["data"];
    EXPECT_EQ(row["number"], "12A");
    EXPECT_EQ(row["surface_mp"], 54.3);
    EXPECT_EQ(row["shares"], 1.2346);
    EXPECT_EQ(row["is_active"], true); // default
    EXPECT_EQ(row["building"]["name"], "Bloc A");
    EXPECT_EQ(row["staircase"]["name"], "Scara 1");
    // The id comes from the create reply, so the later patch, put, get and delete all target the
    // same row.
    auto const path = "/api/v1/apartments/" + std::to_string(row["id"].get<std::int64_t>());

    // Only two fields are sent; the number check below shows the other fields keep their values.
    auto patched = m_client->patch(path, { { "person_count", 4 }, { "is_active", false } }, m_admin);
    ASSERT_EQ(patched.status, 200) << patched.body;
    EXPECT_EQ(patched.json["data"]["person_count"], 4);
    EXPECT_EQ(patched.json["data"]["number"], "12A"); // untouched fields stay

    // This PUT sends only owner_name, yet the follow-up GET still reads person_count 4, so PUT
    // also leaves unsent fields as they were.
    auto put = m_client->put(path, { { "owner_name", "Ion Pop" } }, m_admin);
    EXPECT_EQ(put.json["data"]["owner_name"], "Ion Pop");
    EXPECT_EQ(m_client->get(path, m_admin).json["data"]["person_count"], 4);

    // Deleting only deactivates: the unit leaves the list but keeps its history.
    EXPECT_EQ(m_client->del(path, m_admin).status, 204);
    // The row still answers 200 after the delete, with is_active false and its other values kept.
    auto const kept = m_client->get(path, m_admin);
    ASSERT_EQ(kept.status, 200);
    EXPECT_EQ(kept.json["data"]["is_active"], false);
    EXPECT_EQ(kept.json["data"]["person_count"], 4);
    // The default list leaves out inactive units, so total is 0, while is_active=0 lists the
    // deactivated one.
    EXPECT_EQ(m_client->get("/api/v1/apartments", m_admin).json["total"], 0);
    EXPECT_EQ(m_client->get("/api/v1/apartments?is_active=0", m_admin).json["total"], 1);
    EXPECT_EQ(m_client->del("/api/v1/apartments/999999", m_admin).status, 404);
}

TEST_F(CollectionsTest, InvalidFieldsGetRomanianMessagesPerField)
{
    // m_stairs belongs to "Bloc A", so pairing it with this second building breaks the
    // staircase–building match.
    auto const other_building = add_building(m_tenant, "Bloc B");
    // Unit "7" already exists on m_stairs, so the " 7 " case only fails as a duplicate if the
    // value is trimmed before the uniqueness check.
    add_apartment(m_tenant, m_stairs, "7");
    struct Case {
        char const* field;
        Json value;
        char const* message;
    };
    // Decimal limits by field: "54,3001" has four decimals where surface_mp allows three, and
    // 1.23456 has five where shares allows four. The two parsed integers lie one past the largest
    // unsigned 64-bit value and one below the smallest signed 64-bit value.
    for (auto const& c : {
             Case { "number", "", "Câmpul este obligatoriu." },
             Case { "number", nullptr, "Câmpul este obligatoriu." },
             Case { "number", std::string(21, '9'), "Textul poate avea cel mult 20 de caractere." },
             Case { "number", " 7 ", "Există deja apartamentul 7 pe această scară." },
             Case { "surface_mp", "mult", "Valoarea trebuie să fie un număr." },
             Case { "surface_mp", -1, "Valoarea trebuie să fie cel puțin 0." },
             Case { "surface_mp", 10000, "Valoarea trebuie să fie cel mult 9999,99." },
             Case { "shares", 100.5, "Valoarea trebuie să fie cel mult 100." },
             Case { "shares", 1.23456, "Valoarea poate avea cel mult 4 zecimale." },
             Case { "surface_mp", "54,3001", "Valoarea poate avea cel mult 3 zecimale." },
             Case { "surface_mp", 1e300, "Valoarea este în afara limitelor permise." },
             Case { "person_count", 2.5, "Valoarea trebuie să fie un număr întreg." },
             Case { "person_count", 51, "Valoarea trebuie să fie cel mult 50." },
             Case { "floor", -6, "Valoarea trebuie să fie cel puțin -5." },
             Case { "rooms", 21, "Valoarea trebuie să fie cel mult 20." },
             Case { "type", "garaj", "Valoarea aleasă nu este permisă." },
             Case { "exempt_reason", std::string(501, 'x'), "Textul poate avea cel mult 500 de caractere." },
             Case { "is_active", "poate", "Valoarea trebuie să fie da sau nu." },
             Case { "owner_name", Json::array(), "Valoarea trebuie să fie un text." },
             // A number is not silently stored as text, and text carries no control characters.
             Case { "number", 7, "Valoarea trebuie să fie un text." },
             Case { "owner_name", std::string("Ion\0Pop", 7), "Textul nu poate conține caractere de control." },
             Case { "owner_name", "Ion\x1B[31m", "Textul nu poate conține caractere de control." },
             Case { "owner_name", "Ion\nPop", "Textul nu poate conține caractere de control." },
             Case { "owner_name", "Ion\xC2\x85Pop", "Textul nu poate conține caractere de control." },
             // Spaces that show nothing make no number.
             Case { "number", "\xE2\x80\x8B\xC2\xA0 \xE3\x80\x80", "Câmpul este obligatoriu." },
             Case { "person_count", Json::parse("18446744073709551616"), "Valoarea este în afara limitelor permise." },
             Case { "person_count", Json::parse("-9223372036854775809"), "Valoarea este în afara limitelor permise." },
             Case { "staircase_id", 9999, "Valoarea aleasă nu există." },
             Case { "building_id", other_building, "Scara aleasă nu aparține blocului ales." },
         }) {
        // The base number "99" clashes with no unit, so only the field under test can cause the
        // 422.
        auto body = apartment("99");
        body[c.field] = c.value;
        auto reply = m_client->post("/api/v1/apartments", body, m_admin);
        // ASSERT stops at the first case that fails and prints the field, the value it was given
        // and the reply body.
        ASSERT_EQ(reply.status, 422) << c.field << " " << c.value.dump() << " " << reply.body;
        EXPECT_FALSE(reply.json.value("message", "").empty());
        auto const& errors = reply.json["errors"];
        // A building that does not hold the chosen staircase is reported under staircase_id, not
        // building_id.
        auto const field = std::string(c.field) == "building_id" ? "staircase_id" : c.field;
        ASSERT_TRUE(errors.contains(field)) << reply.body;
        // Only the first message listed for the field is compared.
        EXPECT_EQ(errors[field][0], c.message) << c.field;
    }
    // Numeric text from a form is accepted; Romanian decimal comma too.
    auto body = apartment("99");
    // Text with a decimal comma is read as a number: "61,25" is stored as 61.25.
    body["surface_mp"] = "61,25";
    body["person_count"] = "2";
    // Newline and tab are accepted in exempt_reason, although a newline in owner_name is rejected
    // above.
    body["exempt_reason"] = "Rând 1\n\tRând 2";
    auto reply = m_client->post("/api/v1/apartments", body, m_admin);
    ASSERT_EQ(reply.status, 201) << reply.body;
    EXPECT_EQ(reply.json["data"]["surface_mp"], 61.25);
    EXPECT_EQ(reply.json["data"]["exempt_reason"], "Rând 1\n\tRând 2");
}

TEST_F(CollectionsTest, PagingShapeAndBounds)
{
    for (int i = 1; i <= 5; ++i)
        add_apartment(m_tenant, m_stairs, std::to_string(i));

    // Five rows at two per page give last_page 3, and page 3 holds only the fifth row, "5".
    auto page = m_client->get("/api/v1/apartments?per_page=2&page=3", m_admin);
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.json["current_page"], 3);
    EXPECT_EQ(page.json["last_page"], 3);
    EXPECT_EQ(page.json["per_page"], 2);
    EXPECT_EQ(page.json["total"], 5);
    EXPECT_EQ(numbers(page), std::vector<std::string> { "5" });

    // A page past the end gives empty data but still reports the full total.
    auto beyond = m_client->get("/api/v1/apartments?per_page=2&page=9", m_admin);
    EXPECT_TRUE(beyond.json["data"].empty());
    EXPECT_EQ(beyond.json["total"], 5);

    // per_page is kept between 1 and 1000: 999 stays, 100000 becomes 1000, and 0 becomes 1.
    EXPECT_EQ(m_client->get("/api/v1/apartments?per_page=999", m_admin).json["per_page"], 999);
    EXPECT_EQ(m_client->get("/api/v1/apartments?per_page=100000", m_admin).json["per_page"], 1000);
    EXPECT_EQ(m_client->get("/api/v1/apartments?per_page=0", m_admin).json["per_page"], 1);

    // A page value that is not numeric is refused with 422 rather than falling back to a default.
    auto bad = m_client->get("/api/v1/apartments?page=doi", m_admin);
    EXPECT_EQ(bad.status, 422);
    EXPECT_TRUE(bad.json["errors"].contains("page"));
}

TEST_F(CollectionsTest, SearchFilterAndSort)
{
    add_apartment(m_tenant, m_stairs, "10", "Ștefan Țugui");
    add_apartment(m_tenant, m_stairs, "2", "Ana Pop");
    add_apartment(m_tenant, m_stairs, "10A", "Ion Stan");
    auto const other_stairs = add_staircase(m_tenant, m_building, "Scara 2");
    add_apartment(m_tenant, other_stairs, "1", "Ion 100%_Stan");

    // The search matches regardless of letter case and of the diacritics in the stored name.
    EXPECT_EQ(
        numbers(m_client->get("/api/v1/apartments?search=stefan%20tugui", m_admin)), std::vector<std::string> { "10" });
    // LIKE wildcards typed by the user are plain characters.
    EXPECT_EQ(numbers(m_client->get("/api/v1/apartments?search=100%25_", m_admin)), std::vector<std::string> { "1" });
    // q works like search; the staircase filter then drops the unit on Scara 2, whose owner name
    // also contains "Stan".
    EXPECT_EQ(numbers(m_client->get("/api/v1/apartments?q=STAN&staircase_id=" + std::to_string(m_stairs), m_admin)),
        std::vector<std::string> { "10A" });
    // The default order puts "2" before "10" and "10A", which plain string ordering would not.
    EXPECT_EQ(numbers(m_client->get("/api/v1/apartments?staircase_id=" + std::to_string(m_stairs), m_admin)),
        (std::vector<std::string> { "2", "10", "10A" }));
    // A leading '-' reverses the order, here by owner name.
    EXPECT_EQ(
        numbers(m_client->get("/api/v1/apartments?sort=-owner_name&staircase_id=" + std::to_string(m_stairs), m_admin)),
        (std::vector<std::string> { "10", "10A", "2" }));

    // A sort column outside the allowed set gives 422 with an error under "sort".
    auto bad_sort = m_client->get("/api/v1/apartments?sort=password_hash", m_admin);
    EXPECT_EQ(bad_sort.status, 422);
    EXPECT_TRUE(bad_sort.json["errors"].contains("sort"));
    // A filter value that is not a plain id is refused with 422.
    auto bad_filter = m_client->get("/api/v1/apartments?staircase_id=1%20OR%20true", m_admin);
    EXPECT_EQ(bad_filter.status, 422);
}

TEST_F(CollectionsTest, AccessFollowsTheModuleGrade)
{
    auto const apartment_id = add_apartment(m_tenant, m_stairs, "1");
    auto const other_id = add_apartment(m_tenant, m_stairs, "2");

    // The secretary role may list units but not create or delete them, and the refusal message is
    // fixed.
    auto secretary = auth(member_token(m_tenant, "secretary"), m_tenant);
    EXPECT_EQ(m_client->get("/api/v1/apartments", secretary).json["total"], 2);
    auto refused = m_client->post("/api/v1/apartments", apartment("3"), secretary);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.json["message"], "Nu ai dreptul pentru această acțiune (rolul tău nu o permite).");
    EXPECT_EQ(m_client->del("/api/v1/apartments/" + std::to_string(apartment_id), secretary).status, 403);

    // A resident sees the apartments they live in, for the apartment switcher, and nothing else.
    auto const resident_id = add_user("locatar@exemplu.ro");
    // The resident is a member with the resident role and is linked to apartment_id only.
    add_member(m_tenant, resident_id, "resident");
    add_resident(apartment_id, resident_id);
    auto resident = auth(sign_in("locatar@exemplu.ro"), m_tenant);
    // per_page=999 keeps paging from hiding rows, so the single row is the whole visible set.
    auto own = m_client->get("/api/v1/apartments?per_page=999", resident);
    ASSERT_EQ(own.status, 200);
    EXPECT_EQ(numbers(own), std::vector<std::string> { "1" });
    // A unit the resident does not live in answers 404, not 403.
    EXPECT_EQ(m_client->get("/api/v1/apartments/" + std::to_string(other_id), resident).status, 404);
    // Buildings are closed to residents altogether, and changing their own unit is refused as
    // well.
    EXPECT_EQ(m_client->get("/api/v1/buildings", resident).status, 403);
    EXPECT_EQ(m_client->patch("/api/v1/apartments/" + std::to_string(apartment_id), { { "person_count", 9 } }, resident)
                  .status,
        403);
}

TEST_F(CollectionsTest, RowsInUseCannotBeDeleted)
{
    add_apartment(m_tenant, m_stairs, "1");
    // A building that still has an apartment cannot be deleted and answers 409 with a message.
    auto reply = m_client->del("/api/v1/buildings/" + std::to_string(m_building), m_admin);
    EXPECT_EQ(reply.status, 409);
    EXPECT_FALSE(reply.json.value("message", "").empty());
    // The refused delete leaves the building readable.
    EXPECT_EQ(m_client->get("/api/v1/buildings/" + std::to_string(m_building), m_admin).status, 200);
}

// A list is answered from what was kept until a write reaches the association; what was kept for one caller, query
// or association is never another's answer.
TEST_F(CollectionsTest, KeptListAnswersFollowWritesAndStayWithTheirCaller)
{
    using Numbers = std::vector<std::string>;
    // Lists apartments for one caller and query, checks for 200 and returns the unit numbers in
    // reply order.
    auto const list = [this](Headers const& who, std::string const& query = "") {
        auto const reply = m_client->get("/api/v1/apartments" + query, who);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return numbers(reply);
    };
    // The first unit's id is kept so a resident can be linked to it later.
    auto const first = add_apartment(m_tenant, m_stairs, "1");
    add_apartment(m_tenant, m_stairs, "2", "Ana Marin");
    EXPECT_EQ(list(m_admin), (Numbers { "1", "2" }));

    auto const created = m_client->post("/api/v1/apartments", apartment("3"), m_admin);
    ASSERT_EQ(created.status, 201) << created.body;
    // Each write made through the API shows up in the very next list: create, rename, then delete.
    EXPECT_EQ(list(m_admin), (Numbers { "1", "2", "3" }));
    auto const third = "/api/v1/apartments/" + std::to_string(created.json["data"]["id"].get<std::int64_t>());
    ASSERT_EQ(m_client->patch(third, { { "number", "4" } }, m_admin).status, 200);
    EXPECT_EQ(list(m_admin), (Numbers { "1", "2", "4" }));
    ASSERT_EQ(m_client->del(third, m_admin).status, 204);
    EXPECT_EQ(list(m_admin), (Numbers { "1", "2" }));
    // Search and paging queries made after those writes also reflect the current rows.
    EXPECT_EQ(list(m_admin, "?search=marin"), (Numbers { "2" }));
    EXPECT_EQ(list(m_admin, "?per_page=1&page=2"), (Numbers { "2" }));

    // A change that reached the file without a request is not seen: the answer really is the kept one.
    m_app->context().pool.acquire()->exec("UPDATE apartments SET number = '9' WHERE number = '1'");
    // The direct UPDATE is not seen yet; the list still answers from what was kept.
    EXPECT_EQ(list(m_admin), (Numbers { "1", "2" }));
    // Marking m_tenant as written makes the next list read fresh rows, now ordered "2", "9".
    m_app->context().writes.bump(m_tenant);
    EXPECT_EQ(list(m_admin), (Numbers { "2", "9" }));

    // Same path, another caller: a resident sees only the unit they live in, in this association; in another,
    // where they administer, that association's units.
    auto const other = add_tenant("Asociația Vecină");
    auto const other_stairs = add_staircase(other, add_building(other, "Bloc V"), "Scara V");
    add_apartment(other, other_stairs, "70");
    auto const resident_id = add_user("locatar@exemplu.ro");
    add_member(m_tenant, resident_id, "resident");
    add_resident(first, resident_id);
    add_member(other, resident_id, "admin");
    auto const token = sign_in("locatar@exemplu.ro");
    // The same token gives different lists depending on the association passed to auth.
    EXPECT_EQ(list(auth(token, m_tenant)), (Numbers { "9" }));
    EXPECT_EQ(list(auth(token, other)), (Numbers { "70" }));
    // The admin's kept list is unaffected by the resident's requests.
    EXPECT_EQ(list(m_admin), (Numbers { "2", "9" }));

    // A role changed without a request still changes what the member may see.
    m_app->context().pool.acquire()->exec("UPDATE tenant_users SET role = 'admin' WHERE user_id = "
        + std::to_string(resident_id) + " AND tenant_id = " + std::to_string(m_tenant));
    // A role changed directly in the database still widens the list at once, with no bump.
    EXPECT_EQ(list(auth(token, m_tenant)), (Numbers { "2", "9" }));

    // Signing out refuses the very next request, kept answer or not.
    ASSERT_EQ(m_client->post("/api/v1/logout", nullptr, auth(token)).status, 204);
    // Logout uses headers without an association; right after it, even a list request is refused
    // with 401.
    EXPECT_EQ(m_client->get("/api/v1/apartments", auth(token, m_tenant)).status, 401);
}

}
}
