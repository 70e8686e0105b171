/*
 * Exercises the apartment, resident, paperless and expense-column endpoints through the fixture's
 * HTTP client. Each test builds its data through the API or fixture helpers, then checks status
 * codes, JSON bodies and follow-up reads. SetUp creates two independent associations, each with
 * one building, staircase, apartment and admin session, so a test can also replay a request from
 * outside and expect 404. Refused requests are usually followed by a read that shows nothing was
 * written. The apartment_path and column helpers keep request paths and column bodies uniform
 * across cases.
 */
#include "support/ServiceFixture.h"

namespace treplinor::testing {
namespace {

// The primary tenant carries the tests proper; the second tenant's ids serve only as foreign ids
// for isolation checks.
class BillingEndpointsTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Test");
        auto const building = add_building(m_tenant, "Bloc A");
        m_stairs = add_staircase(m_tenant, building, "Scara 1");
        m_apartment = add_apartment(m_tenant, m_stairs, "5");
        // The admin headers are bound to their own tenant. m_other_admin mirrors them for the
        // second association, so the same request can be sent from the neighbour's side.
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);

        m_other_tenant = add_tenant("Asociația Vecină");
        auto const other_building = add_building(m_other_tenant, "Bloc Z");
        m_other_stairs = add_staircase(m_other_tenant, other_building, "Scara Z");
        m_other_apartment = add_apartment(m_other_tenant, m_other_stairs, "1");
        m_other_admin = auth(member_token(m_other_tenant, "admin"), m_other_tenant);
    }

    // Builds an apartment URL with an optional suffix. For example, id 7 with "/paperless" gives
    // "/api/v1/apartments/7/paperless", and an empty tail gives the unit's own resource.
    std::string apartment_path(std::int64_t id, std::string const& tail = "") const
    {
        return "/api/v1/apartments/" + std::to_string(id) + tail;
    }

    // Gives a minimal valid expense-column body. Tests merge extra keys into it with Json::update,
    // which overwrites matching keys, so each case changes only what it sends. display_order stays
    // 1 unless a test overrides it.
    Json column(std::string const& name, std::string const& method = "per_apartment") const
    {
        return { { "name", name }, { "distribution_method", method }, { "display_order", 1 } };
    }

    // All ids start at zero and are filled in SetUp; the m_other_ ones belong to the second
    // association.
    std::int64_t m_tenant = 0, m_stairs = 0, m_apartment = 0, m_other_tenant = 0, m_other_stairs = 0,
                 m_other_apartment = 0;
    Headers m_admin, m_other_admin;
};

// A declaration is accepted with 201 and written into the unit's person_count. The final read
// shows that none of the refused values changed the stored 4.
TEST_F(BillingEndpointsTest, PersonDeclarationUpdatesTheUnitAndRefusesOutOfRange)
{
    auto declared
        = m_client->post(apartment_path(m_apartment, "/person-declaration"), { { "persons_count", 4 } }, m_admin);
    ASSERT_EQ(declared.status, 201) << declared.body;
    EXPECT_EQ(m_client->get(apartment_path(m_apartment), m_admin).json["data"]["person_count"], 4);

    // The bad values are one above the accepted range (51), a negative, a fraction, a non-numeric
    // string and null. Each must be rejected with an error keyed on persons_count.
    for (auto const& bad : { Json(51), Json(-1), Json(2.5), Json("trei"), Json(nullptr) }) {
        auto reply
            = m_client->post(apartment_path(m_apartment, "/person-declaration"), { { "persons_count", bad } }, m_admin);
        ASSERT_EQ(reply.status, 422) << bad.dump();
        EXPECT_TRUE(reply.json["errors"].contains("persons_count"));
    }
    EXPECT_EQ(m_client->get(apartment_path(m_apartment), m_admin).json["data"]["person_count"], 4);
}

TEST_F(BillingEndpointsTest, InitialOwnerBecomesTheUnitsOwnerAndIsValidated)
{
    // The first name has spaces around it, and the owner_name check expects it trimmed and placed
    // after the last name.
    Json owner = { { "first_name", " Maria " }, { "last_name", "Ionescu" }, { "is_owner", true },
        { "is_primary_contact", true }, { "quality", "owner" }, { "move_in_date", "2026-01-05" } };
    ASSERT_EQ(m_client->post(apartment_path(m_apartment, "/residents"), owner, m_admin).status, 201);
    EXPECT_EQ(m_client->get(apartment_path(m_apartment), m_admin).json["data"]["owner_name"], "Ionescu Maria");

    // Each case pairs a request body with the field that must carry the error. The cases cover a
    // missing first name, one of 101 characters, and two malformed emails that are checked because
    // create_account is set.
    struct Case {
        Json body;
        char const* field;
    };
    for (auto const& c : {
             Case { { { "last_name", "Pop" } }, "first_name" },
             Case { { { "first_name", std::string(101, 'a') } }, "first_name" },
             Case { { { "first_name", "Ion" }, { "create_account", true }, { "email", "fara-arond" } }, "email" },
             Case { { { "first_name", "Ion" }, { "create_account", true }, { "email", "ion@local" } }, "email" },
         }) {
        auto reply = m_client->post(apartment_path(m_apartment, "/residents"), c.body, m_admin);
        ASSERT_EQ(reply.status, 422) << c.body.dump();
        EXPECT_TRUE(reply.json["errors"].contains(c.field)) << reply.body;
    }
}

TEST_F(BillingEndpointsTest, PaperlessSwitchFeedsTheSummaryOfActiveUnits)
{
    auto const second = add_apartment(m_tenant, m_stairs, "6");
    // Both units are switched on. The string value on the next line is refused with 422, and the
    // summary of 2 below shows it left the second unit's flag as it was.
    ASSERT_EQ(m_client->put(apartment_path(m_apartment, "/paperless"), { { "paperless", true } }, m_admin).status, 200);
    ASSERT_EQ(m_client->put(apartment_path(second, "/paperless"), { { "paperless", true } }, m_admin).status, 200);
    EXPECT_EQ(m_client->put(apartment_path(second, "/paperless"), { { "paperless", "da" } }, m_admin).status, 422);
    EXPECT_EQ(m_client->get(apartment_path(m_apartment), m_admin).json["data"]["paperless_slips"], true);

    // The summary counts paperless units among the association's units, two of two here.
    auto summary = m_client->get("/api/v1/paperless/summary", m_admin);
    EXPECT_EQ(summary.json["data"], Json({ { "paperless", 2 }, { "total", 2 } })) << summary.body;

    // A deactivated unit leaves the count, and the flag is not writable through the plain update.
    ASSERT_EQ(m_client->del(apartment_path(second), m_admin).status, 204);
    // This plain update sends the paperless flag and a balance, and it answers 200. Yet the checks
    // below still show paperless 1 and balance 0, so that route ignores both fields.
    ASSERT_EQ(
        m_client->put(apartment_path(m_apartment), { { "paperless_slips", false }, { "balance", 99 } }, m_admin).status,
        200);
    // After the delete, the second unit is gone from both counts, giving 1 of 1.
    summary = m_client->get("/api/v1/paperless/summary", m_admin);
    EXPECT_EQ(summary.json["data"], Json({ { "paperless", 1 }, { "total", 1 } }));
    EXPECT_EQ(m_client->get(apartment_path(m_apartment), m_admin).json["data"]["balance"], 0.0);
}

TEST_F(BillingEndpointsTest, DuplicateNumberOnlyOnTheSameStaircase)
{
    // The building id is read back from the unit, because SetUp keeps it only in a local variable.
    auto const building
        = m_client->get(apartment_path(m_apartment), m_admin).json["data"]["building_id"].get<std::int64_t>();
    auto const other_stairs = add_staircase(m_tenant, building, "Scara 2");
    Json unit = { { "building_id", building }, { "staircase_id", m_stairs }, { "number", "5" } };
    // Number 5 already exists on m_stairs, so the same number there is refused with the message on
    // number. The same body moved to another staircase of the same building is accepted.
    auto refused = m_client->post("/api/v1/apartments", unit, m_admin);
    ASSERT_EQ(refused.status, 422);
    EXPECT_EQ(refused.json["errors"]["number"][0], "Există deja apartamentul 5 pe această scară.");
    unit["staircase_id"] = other_stairs;
    EXPECT_EQ(m_client->post("/api/v1/apartments", unit, m_admin).status, 201);
}

TEST_F(BillingEndpointsTest, BlankFiguresOfAUnitStandForZero)
{
    auto const building = m_client->get(apartment_path(m_apartment), m_admin).json["data"]["building_id"];
    // Null surface and floor and an empty-string shares value all count as blank. The numeric
    // figures come back as 0.0, while floor stays null.
    Json unit = { { "building_id", building }, { "staircase_id", m_stairs }, { "number", "7" },
        { "surface_mp", nullptr }, { "shares", "" }, { "floor", nullptr } };
    auto created = m_client->post("/api/v1/apartments", unit, m_admin);
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(created.json["data"]["surface_mp"], 0.0);
    EXPECT_EQ(created.json["data"]["shares"], 0.0);
    EXPECT_TRUE(created.json["data"]["floor"].is_null());

    auto const id = created.json["data"]["id"].get<std::int64_t>();
    ASSERT_EQ(m_client->put(apartment_path(id), { { "surface_mp", 52.5 } }, m_admin).status, 200);
    // Clearing a surface that was set to 52.5, by sending null on update, also stores 0.0, as
    // creation does.
    auto cleared = m_client->put(apartment_path(id), { { "surface_mp", nullptr } }, m_admin);
    ASSERT_EQ(cleared.status, 200) << cleared.body;
    EXPECT_EQ(cleared.json["data"]["surface_mp"], 0.0);
}

TEST_F(BillingEndpointsTest, ReadersCannotWriteAndAssociationsStaySeparate)
{
    // The "censor" role acts as a read-only member here: both list routes answer 200, and every
    // write route below answers 403.
    auto const reader = auth(member_token(m_tenant, "censor"), m_tenant);
    EXPECT_EQ(m_client->get("/api/v1/apartments", reader).status, 200);
    EXPECT_EQ(m_client->get("/api/v1/messages/staircases", reader).status, 200);
    EXPECT_EQ(
        m_client->post(apartment_path(m_apartment, "/person-declaration"), { { "persons_count", 1 } }, reader).status,
        403);
    EXPECT_EQ(m_client->put(apartment_path(m_apartment, "/paperless"), { { "paperless", true } }, reader).status, 403);
    EXPECT_EQ(
        m_client->post(apartment_path(m_apartment, "/residents"), { { "first_name", "Ion" } }, reader).status, 403);
    EXPECT_EQ(m_client->del(apartment_path(m_apartment), reader).status, 403);

    // Another association's unit does not exist for this one.
    EXPECT_EQ(
        m_client->post(apartment_path(m_other_apartment, "/person-declaration"), { { "persons_count", 1 } }, m_admin)
            .status,
        404);
    EXPECT_EQ(
        m_client->put(apartment_path(m_other_apartment, "/paperless"), { { "paperless", true } }, m_admin).status, 404);
    EXPECT_EQ(
        m_client->post(apartment_path(m_other_apartment, "/residents"), { { "first_name", "Ion" } }, m_admin).status,
        404);
    // Only this association's single staircase is listed, with its building name joined in; the
    // neighbour's staircase is absent.
    auto staircases = m_client->get("/api/v1/messages/staircases", m_admin);
    ASSERT_EQ(staircases.json["data"].size(), 1u);
    EXPECT_EQ(
        staircases.json["data"][0], Json({ { "id", m_stairs }, { "name", "Scara 1" }, { "building_name", "Bloc A" } }));
    // The neighbour's summary counts only its own single unit, so this tenant's units do not
    // appear in it.
    EXPECT_EQ(m_client->get("/api/v1/paperless/summary", m_other_admin).json["data"]["total"], 1);
}

TEST_F(BillingEndpointsTest, ExpenseColumnValidation)
{
    // This meter type is used by the successful column at the end. foreign_utility is created by
    // the other admin, so it can be offered as an id from another association.
    auto const utility = m_client->post("/api/v1/utility-types", { { "name", "Apă rece" }, { "unit", "mc" } }, m_admin);
    ASSERT_EQ(utility.status, 201) << utility.body;
    auto const foreign_utility
        = m_client->post("/api/v1/utility-types", { { "name", "Gaz" } }, m_other_admin).json["data"]["id"];
    // Meter types take only their declared fields.
    auto const stray = m_client->post("/api/v1/utility-types", { { "name", "Gaz" }, { "culoare", "roșu" } }, m_admin);
    // An unknown field fails the whole request, with the error keyed on that field's name.
    ASSERT_EQ(stray.status, 422) << stray.body;
    EXPECT_EQ(stray.json["errors"]["culoare"][0], "Câmpul nu este cunoscut.");
    // The existing "Salubritate" column is what makes the duplicate case fail. columns_before lets
    // the test confirm afterwards that no case created a row.
    ASSERT_EQ(m_client->post("/api/v1/expense-categories", column("Salubritate"), m_admin).status, 201);
    auto const columns_before = m_client->get("/api/v1/expense-categories", m_admin).json["total"];

    // note labels failure output, patch is merged into a valid body, and field and message are the
    // error key and its first message.
    struct Case {
        char const* note;
        Json patch;
        char const* field;
        char const* message;
    };
    for (auto const& c : {
             Case { "blank name", { { "name", " " } }, "name", "Câmpul este obligatoriu." },
             Case { "duplicate", { { "name", "Salubritate" } }, "name", "Există deja o coloană „Salubritate”." },
             Case { "meter method", { { "distribution_method", "per_consumption" } }, "utility_type_id",
                 "Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi." },
             Case { "meter count method", { { "distribution_method", "per_meter_count" } }, "utility_type_id",
                 "Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi." },
             Case { "unknown method", { { "distribution_method", "per_luck" } }, "distribution_method",
                 "Valoarea aleasă nu este permisă." },
             Case { "negative tariff", { { "tariff", -1 } }, "tariff", "Valoarea trebuie să fie cel puțin 0." },
             Case { "tariff past its decimals", { { "tariff", "3,14159" } }, "tariff",
                 "Valoarea poate avea cel mult 4 zecimale." },
             Case { "tariff too large", { { "tariff", 1000000.0001 } }, "tariff",
                 "Valoarea trebuie să fie cel mult 1000000." },
             Case { "other association's meter", { { "utility_type_id", foreign_utility } }, "utility_type_id",
                 "Valoarea aleasă nu există." },
             Case { "ids not a list", { { "staircase_ids", "1,2" } }, "staircase_ids",
                 "Valoarea trebuie să fie o listă de identificatori." },
             Case { "negative id", { { "excluded_apartment_ids", { 3, -1 } } }, "excluded_apartment_ids",
                 "Valoarea trebuie să fie o listă de identificatori." },
             Case { "scope", { { "default_scope_type", "galaxy" } }, "default_scope_type",
                 "Valoarea aleasă nu este permisă." },
             Case { "other association's staircase", { { "staircase_ids", { m_stairs, m_other_stairs } } },
                 "staircase_ids", "Unele elemente alese nu există." },
             Case { "other association's unit", { { "excluded_apartment_ids", { m_other_apartment } } },
                 "excluded_apartment_ids", "Unele elemente alese nu există." },
         }) {
        // Each case starts from the valid column "Apă" and overrides only the keys in patch, so
        // exactly one rule is broken per request.
        auto body = column("Apă");
        body.update(c.patch);
        auto reply = m_client->post("/api/v1/expense-categories", body, m_admin);
        ASSERT_EQ(reply.status, 422) << c.note << " " << reply.body;
        ASSERT_TRUE(reply.json["errors"].contains(c.field)) << c.note << " " << reply.body;
        EXPECT_EQ(reply.json["errors"][c.field][0], c.message) << c.note;
    }
    // The total still equals the count taken before the loop, so every refusal wrote nothing.
    EXPECT_EQ(m_client->get("/api/v1/expense-categories", m_admin).json["total"], columns_before);

    auto body = column("Apă rece", "per_consumption");
    auto const second_stairs = add_staircase(m_tenant, add_building(m_tenant, "Bloc B"), "Scara 2");
    // The tariff uses a decimal comma, and the staircase list repeats second_stairs and puts it
    // first. The reply gives 12.5 and each id once, with m_stairs first.
    body.update({ { "utility_type_id", utility.json["data"]["id"] }, { "tariff", "12,50" },
        { "staircase_ids", { second_stairs, m_stairs, second_stairs } } });
    auto created = m_client->post("/api/v1/expense-categories", body, m_admin);
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(created.json["data"]["tariff"], 12.5);
    EXPECT_EQ(created.json["data"]["staircase_ids"], Json({ m_stairs, second_stairs }));
    // Omitted exclusions default to an empty array. The meter type is returned embedded, with its
    // id, name and unit.
    EXPECT_EQ(created.json["data"]["excluded_apartment_ids"], Json::array());
    EXPECT_EQ(created.json["data"]["utility_type"],
        Json({ { "id", utility.json["data"]["id"] }, { "name", "Apă rece" }, { "unit", "mc" } }));
}

TEST_F(BillingEndpointsTest, ExpenseColumnPartialUpdatesChangeOnlyWhatIsSent)
{
    auto const passing_stairs = add_staircase(m_tenant, add_building(m_tenant, "Bloc B"), "Scara 2");
    auto body = column("Apă rece");
    body.update({ { "tariff", 3.2 }, { "staircase_ids", { m_stairs, passing_stairs } },
        { "excluded_apartment_ids", { m_apartment } }, { "group_name", "Utilități" } });
    auto const created = m_client->post("/api/v1/expense-categories", body, m_admin);
    ASSERT_EQ(created.status, 201) << created.body;
    // dump() of an integer id gives its digits, so the path names the created column.
    auto const path = "/api/v1/expense-categories/" + created.json["data"]["id"].dump();
    // A staircase removed after it was chosen must not block reordering or hiding the column.
    m_app->context().pool.acquire()->exec("DELETE FROM staircases WHERE id = " + std::to_string(passing_stairs));

    // Each update sends a single field. The checks on the second reply show that the first update
    // and every untouched field survived, including the deleted staircase's id in staircase_ids.
    auto moved = m_client->put(path, { { "display_order", 7 } }, m_admin);
    ASSERT_EQ(moved.status, 200) << moved.body;
    auto hidden = m_client->put(path, { { "is_active", false } }, m_admin);
    ASSERT_EQ(hidden.status, 200) << hidden.body;
    auto const row = hidden.json["data"];
    EXPECT_EQ(row["display_order"], 7);
    EXPECT_EQ(row["is_active"], false);
    EXPECT_EQ(row["tariff"], 3.2);
    EXPECT_EQ(row["staircase_ids"], Json({ m_stairs, passing_stairs }));
    EXPECT_EQ(row["excluded_apartment_ids"], Json({ m_apartment }));
    EXPECT_EQ(row["group_name"], "Utilități");

    // Switching to a meter method needs a meter type, whichever of the two methods it is.
    for (auto const* method : { "per_consumption", "per_meter_count" }) {
        // The column has no meter type stored, so either meter method is refused. The later read
        // confirms the method stayed as created.
        auto switched = m_client->put(path, { { "distribution_method", method } }, m_admin);
        ASSERT_EQ(switched.status, 422) << method << " " << switched.body;
        EXPECT_TRUE(switched.json["errors"].contains("utility_type_id")) << method;
    }
    EXPECT_EQ(m_client->get(path, m_admin).json["data"]["distribution_method"], row["distribution_method"]);

    // Sending null for tariff clears it; an omitted tariff is left as it was.
    auto cleared = m_client->put(path, { { "tariff", nullptr } }, m_admin);
    ASSERT_EQ(cleared.status, 200) << cleared.body;
    EXPECT_TRUE(cleared.json["data"]["tariff"].is_null());
    // The neighbour's admin gets 404 for both update and delete, not 403.
    EXPECT_EQ(m_client->put(path, { { "display_order", 1 } }, m_other_admin).status, 404);
    EXPECT_EQ(m_client->del(path, m_other_admin).status, 404);
}

TEST_F(BillingEndpointsTest, ExpenseColumnsListInOrderAndRemovalOnlyHides)
{
    // "Lift" gets display_order 1 and "Apă" gets 0. The neighbour adds a column of its own, which
    // must not appear in this list.
    auto const first
        = m_client->post("/api/v1/expense-categories", column("Lift"), m_admin).json["data"]["id"].get<std::int64_t>();
    auto second = column("Apă");
    second["display_order"] = 0;
    ASSERT_EQ(m_client->post("/api/v1/expense-categories", second, m_admin).status, 201);
    ASSERT_EQ(m_client->post("/api/v1/expense-categories", column("Gunoi"), m_other_admin).status, 201);

    auto const path = "/api/v1/expense-categories/" + std::to_string(first);
    // The delete answers 204, yet the list still holds the column, marked inactive. Order follows
    // display_order, so "Apă" (0) comes before "Lift" (1).
    ASSERT_EQ(m_client->del(path, m_admin).status, 204);
    // per_page=999 keeps every row on one page for the index checks.
    auto list = m_client->get("/api/v1/expense-categories?per_page=999", m_admin);
    ASSERT_EQ(list.json["data"].size(), 2u);
    EXPECT_EQ(list.json["data"][0]["name"], "Apă");
    EXPECT_EQ(list.json["data"][1]["name"], "Lift");
    EXPECT_EQ(list.json["data"][1]["is_active"], false);
    EXPECT_EQ(m_client->get(path, m_other_admin).status, 404);

    // Roles that only read the columns may not change them.
    auto const reader = auth(member_token(m_tenant, "committee_member"), m_tenant);
    // The committee_member role may list columns (200), but an update from it is refused with 403.
    EXPECT_EQ(m_client->get("/api/v1/expense-categories", reader).status, 200);
    EXPECT_EQ(m_client->put(path, { { "is_active", true } }, reader).status, 403);
}

}
}
