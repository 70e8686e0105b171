/*
 * Checks the residents endpoints of one apartment by sending HTTP requests through `m_client` and
 * reading the stored state back through the same API. Before every test the fixture creates an
 * association with a building, a staircase and an apartment, along with admin headers scoped to
 * that association. Results are checked by listing residents with `include_moved_out=1`, so people
 * who have moved out can still be found by id. The tests cover partial edits, the single primary
 * contact, validation errors, masking by role, isolation between associations, account mail,
 * co-owners and tenants, and moderation of pending people.
 */
#include "support/ServiceFixture.h"

#include <regex>

namespace treplinor::testing {
namespace {

// The service accepts this national ID. Tests compare it back verbatim, and the masked view is
// derived from it.
constexpr char const* VALID_CNP = "1960101123456";

class ResidentsTest : public ServiceFixture {
protected:
    // The base `SetUp` has to run first, because the fixture helpers and `m_client` depend on it.
    // Each parent record is created before the child that names it: building, then staircase, then
    // apartment, all in `m_tenant`.
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_tenant = add_tenant("Asociația Test");
        m_stairs = add_staircase(m_tenant, add_building(m_tenant, "Bloc A"), "Scara 1");
        m_apartment = add_apartment(m_tenant, m_stairs, "5");
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
    }

    // `tail` is appended verbatim, so callers pass either `"/<id>"` or a query string. For
    // example, apartment 7 with tail `"/3"` gives `/api/v1/apartments/7/residents/3`.
    std::string residents(std::int64_t apartment, std::string const& tail = "") const
    {
        return "/api/v1/apartments/" + std::to_string(apartment) + "/residents" + tail;
    }

    // Posts as admin to the fixture's apartment and returns the new id from `data.id`.
    std::int64_t add(Json const& body)
    {
        auto reply = m_client->post(residents(m_apartment), body, m_admin);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.json["data"]["id"].get<std::int64_t>();
    }

    // Lists residents as the caller given in `as`, so the same person can be viewed under
    // different roles. Returns JSON null when no row carries `id`.
    Json person(std::int64_t id, Headers const& as)
    {
        auto list = m_client->get(residents(m_apartment, "?include_moved_out=1"), as);
        EXPECT_EQ(list.status, 200) << list.body;
        for (auto const& row : list.json["data"])
            if (row["id"] == id)
                return row;
        return nullptr;
    }

    // Reads the apartment as admin. The tests expect `owner_name` as last name, a space, then
    // first name.
    std::string owner_name() const
    {
        return m_client->get("/api/v1/apartments/" + std::to_string(m_apartment), m_admin)
            .json["data"]["owner_name"]
            .get<std::string>();
    }

    // These stay zero until `SetUp` fills them with the created ids.
    std::int64_t m_tenant = 0, m_stairs = 0, m_apartment = 0;
    Headers m_admin;
};

// A PUT carrying one field must leave every other stored field as it was.
TEST_F(ResidentsTest, AnEditChangesOnlyTheFieldsItSends)
{
    auto const id = add({ { "first_name", "Maria" }, { "last_name", "Ionescu" }, { "quality", "family_member" },
        { "phone", "0722000111" }, { "cnp", VALID_CNP }, { "move_in_date", "2020-03-01" } });
    ASSERT_EQ(
        m_client->put(residents(m_apartment, "/" + std::to_string(id)), { { "phone_secondary", "0733" } }, m_admin)
            .status,
        200);
    auto row = person(id, m_admin);
    EXPECT_EQ(row["phone"], "0722000111");
    EXPECT_EQ(row["phone_secondary"], "0733");
    EXPECT_EQ(row["cnp"], VALID_CNP);
    EXPECT_EQ(row["quality"], "family_member");
    EXPECT_EQ(row["is_owner"], false);
    EXPECT_EQ(row["move_in_date"], "2020-03-01");

    // Null clears, and a quality sent alone brings ownership with it.
    ASSERT_EQ(m_client
                  ->put(residents(m_apartment, "/" + std::to_string(id)),
                      { { "phone", nullptr }, { "quality", "owner" } }, m_admin)
                  .status,
        200);
    // Re-read after the second PUT: the phone is cleared, and the apartment's owner name now comes
    // from this person.
    row = person(id, m_admin);
    EXPECT_TRUE(row["phone"].is_null());
    EXPECT_EQ(row["is_owner"], true);
    EXPECT_EQ(owner_name(), "Ionescu Maria");
}

// Sending `is_primary_contact` true on a new resident takes the flag from whoever held it in the
// same apartment.
TEST_F(ResidentsTest, OneUnitHasOnePrimaryContactAndMovingOutKeepsHistory)
{
    auto const first = add({ { "first_name", "Ana" }, { "last_name", "Pop" }, { "quality", "owner" },
        { "is_primary_contact", true }, { "move_in_date", "2019-01-01" } });
    auto const second = add({ { "first_name", "Dan" }, { "last_name", "Pop" }, { "quality", "owner" },
        { "is_primary_contact", true }, { "move_in_date", "2019-01-01" } });
    EXPECT_EQ(person(first, m_admin)["is_primary_contact"], false);
    EXPECT_EQ(person(second, m_admin)["is_primary_contact"], true);
    // The owner name follows the owner who is currently the primary contact.
    EXPECT_EQ(owner_name(), "Pop Dan");

    // The clock stands in November 2023: a move-out that day or earlier has happened.
    auto const path = residents(m_apartment, "/" + std::to_string(second));
    // With the existing comment's clock, this date is already past, so the person counts as moved
    // out.
    ASSERT_EQ(m_client->put(path, { { "move_out_date", "2023-11-01" } }, m_admin).status, 200);
    // Without `include_moved_out`, the list holds only people still living there, which leaves
    // just the first resident.
    auto const current = m_client->get(residents(m_apartment), m_admin).json["data"];
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0]["id"], first);
    auto const moved = person(second, m_admin);
    EXPECT_EQ(moved["move_out_date"], "2023-11-01");
    // Moving out also drops the primary-contact flag, and the owner name falls back to the
    // remaining owner.
    EXPECT_EQ(moved["is_primary_contact"], false);
    EXPECT_EQ(owner_name(), "Pop Ana");

    // Clearing `move_out_date` with null brings the person back into the default list.
    ASSERT_EQ(m_client->put(path, { { "move_out_date", nullptr } }, m_admin).status, 200);
    EXPECT_EQ(m_client->get(residents(m_apartment), m_admin).json["data"].size(), 2u);
}

// Each case is the base body plus one bad value. The reply must be 422 with an `errors` key naming
// the field.
TEST_F(ResidentsTest, RefusedValuesNameTheirFieldAndStoreNothing)
{
    struct Case {
        Json body;
        char const* field;
    };
    Json const base = { { "first_name", "Ion" }, { "last_name", "Pop" } };
    // `update` overwrites keys that are already in the copy, so `{"first_name": ""}` replaces the
    // base first name rather than adding a second one.
    auto with = [&base](Json extra) {
        auto body = base;
        body.update(extra);
        return body;
    };
    // The `create_account` case sends no email, so the error is reported under `email`, not under
    // the field that was sent.
    for (auto const& c : {
             Case { with({ { "cnp", "0960101123456" } }), "cnp" },
             Case { with({ { "cnp", "196010112345" } }), "cnp" },
             Case { with({ { "cnp", "1960101123457" } }), "cnp" }, // wrong check digit
             Case { with({ { "contact_email", "ion@local" } }), "contact_email" },
             Case { with({ { "quality", "vecin" } }), "quality" },
             Case { with({ { "first_name", "" } }), "first_name" },
             Case { with({ { "create_account", true } }), "email" },
         }) {
        auto reply = m_client->post(residents(m_apartment), c.body, m_admin);
        ASSERT_EQ(reply.status, 422) << c.body.dump();
        EXPECT_TRUE(reply.json["errors"].contains(c.field)) << reply.body;
    }
    // None of the refused posts stored anything, not even as a moved-out row.
    EXPECT_EQ(m_client->get(residents(m_apartment, "?include_moved_out=1"), m_admin).json["data"].size(), 0u);

    // A move-out date equal to the move-in date is refused; it must come strictly later.
    auto const id = add(with({ { "move_in_date", "2022-05-10" } }));
    auto reply = m_client->put(
        residents(m_apartment, "/" + std::to_string(id)), { { "move_out_date", "2022-05-10" } }, m_admin);
    ASSERT_EQ(reply.status, 422);
    EXPECT_EQ(reply.json["errors"]["move_out_date"][0], "Data plecării trebuie să fie după data mutării.");
}

// Admins see the full ID fields. The censor role sees the national ID masked down to its last four
// characters, gets a null `id_number`, and cannot add residents.
TEST_F(ResidentsTest, NationalIdIsShownOnlyToThoseWhoManageResidents)
{
    auto const id = add({ { "first_name", "Ion" }, { "last_name", "Pop" }, { "cnp", VALID_CNP }, { "id_series", "RX" },
        { "id_number", "123456" } });
    EXPECT_EQ(person(id, m_admin)["cnp"], VALID_CNP);
    EXPECT_EQ(person(id, m_admin)["id_number"], "123456");

    auto const censor = auth(member_token(m_tenant, "censor"), m_tenant);
    auto const seen = person(id, censor);
    EXPECT_EQ(seen["cnp"], "•••••••••3456");
    EXPECT_TRUE(seen["id_number"].is_null());
    EXPECT_EQ(m_client->post(residents(m_apartment), { { "first_name", "X" } }, censor).status, 403);
}

// An admin of another association gets 404 for the unit, for its people and for its ownership
// view.
TEST_F(ResidentsTest, AnotherAssociationSeesNeitherTheUnitNorItsPeople)
{
    auto const id = add({ { "first_name", "Ion" }, { "last_name", "Pop" } });
    auto const other = add_tenant("Asociația Vecină");
    auto const other_apartment = add_apartment(other, add_staircase(other, add_building(other, "Z"), "1"), "1");
    auto const stranger = auth(member_token(other, "admin"), other);

    EXPECT_EQ(m_client->get(residents(m_apartment), stranger).status, 404);
    EXPECT_EQ(
        m_client->put(residents(m_apartment, "/" + std::to_string(id)), { { "phone", "1" } }, stranger).status, 404);
    // The person exists, but not in the unit the path names.
    EXPECT_EQ(
        m_client->put(residents(other_apartment, "/" + std::to_string(id)), { { "phone", "1" } }, stranger).status,
        404);
    EXPECT_EQ(m_client->get("/api/v1/apartments/" + std::to_string(m_apartment) + "/ownership", stranger).status, 404);
    // The phone is still null, so none of the refused PUTs wrote anything.
    EXPECT_TRUE(person(id, m_admin)["phone"].is_null());
}

// Asking for an account links a user to the resident and mails exactly one message. The test pulls
// the 16-hex-digit password out of that mail and signs in with it.
TEST_F(ResidentsTest, AnAccountRequestedForAResidentMailsAPasswordThatSignsIn)
{
    auto const id = add({ { "first_name", "Elena" }, { "last_name", "Dinu" }, { "create_account", true },
        { "email", "elena.dinu@exemplu.test" } });
    EXPECT_FALSE(person(id, m_admin)["user_id"].is_null());

    auto const mails = outbox();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["to"], "elena.dinu@exemplu.test");
    std::smatch found;
    auto const body = mails[0]["body"].get<std::string>();
    ASSERT_TRUE(std::regex_search(body, found, std::regex("parola ([0-9a-f]{16})")));
    auto const token = sign_in("elena.dinu@exemplu.test", found[1]);
    // The new account's apartment list holds exactly this one apartment.
    auto const own = m_client->get("/api/v1/apartments", auth(token, m_tenant));
    ASSERT_EQ(own.status, 200) << own.body;
    ASSERT_EQ(own.json["data"].size(), 1u);
    EXPECT_EQ(own.json["data"][0]["id"], m_apartment);

    // An address that already has an account is linked, and no second password goes out.
    add({ { "first_name", "Elena" }, { "last_name", "Dinu" }, { "create_account", true },
        { "email", "Elena.Dinu@exemplu.test" } });
    EXPECT_EQ(outbox().size(), 1u);
}

// Co-owners and tenants are added under their own sub-paths, and the ownership view groups them
// separately.
TEST_F(ResidentsTest, CoOwnersWithSharesAndTenantsFormTheOwnership)
{
    auto const unit = "/api/v1/apartments/" + std::to_string(m_apartment);
    ASSERT_EQ(
        m_client
            ->post(unit + "/co-owners",
                { { "first_name", "Ana" }, { "last_name", "Pop" }, { "ownership_share", 33.5 }, { "phone", nullptr } },
                m_admin)
            .status,
        201);
    ASSERT_EQ(m_client
                  ->post(unit + "/tenants", { { "first_name", "Dan" }, { "last_name", "Ilie" }, { "phone", "0711" } },
                      m_admin)
                  .status,
        201);
    // A share of 150 is outside the 0–100 range and is refused with 422.
    auto refused = m_client->post(
        unit + "/co-owners", { { "first_name", "X" }, { "last_name", "Y" }, { "ownership_share", 150 } }, m_admin);
    ASSERT_EQ(refused.status, 422);
    EXPECT_EQ(refused.json["errors"]["ownership_share"][0], "Cota-parte trebuie să fie între 0 și 100%.");
    // A tenant sent without `last_name` is refused with an error under that key.
    EXPECT_EQ(m_client->post(unit + "/tenants", { { "first_name", "Dan" } }, m_admin).json["errors"]["last_name"][0],
        "Scrie numele de familie.");

    // The refused posts added nothing, so each group holds exactly one person.
    auto const ownership = m_client->get(unit + "/ownership", m_admin).json["data"];
    ASSERT_EQ(ownership["owners"].size(), 1u);
    EXPECT_EQ(ownership["owners"][0]["name"], "Pop Ana");
    EXPECT_EQ(ownership["owners"][0]["ownership_share"], 33.5);
    ASSERT_EQ(ownership["tenants"].size(), 1u);
    EXPECT_EQ(ownership["tenants"][0]["phone"], "0711");
}

// The pending row is inserted straight into the table. The inner scope releases the pool
// connection before any requests are made.
TEST_F(ResidentsTest, SelfDeclaredPersonsWaitForOneDecision)
{
    {
        auto db = m_app->context().pool.acquire();
        db->prepare("INSERT INTO apartment_people (tenant_id, apartment_id, first_name, last_name, status, created_at) "
                    "VALUES (?, ?, 'Vlad', 'Pop', 'pending', '2023-11-01')")
            .bind_all({ m_tenant, m_apartment })
            .run();
    }
    // The pending row is the only resident, so it is row 0 of the default list.
    auto const id = m_client->get(residents(m_apartment), m_admin).json["data"][0]["id"].get<std::int64_t>();
    auto const moderate = residents(m_apartment, "/" + std::to_string(id) + "/moderate");
    // An unknown action gets 422; after a reject, an approve gets 409, so only one decision is
    // accepted.
    EXPECT_EQ(m_client->post(moderate, { { "action", "maybe" } }, m_admin).status, 422);
    ASSERT_EQ(m_client->post(moderate, { { "action", "reject" } }, m_admin).status, 200);
    EXPECT_EQ(person(id, m_admin)["status"], "rejected");
    EXPECT_EQ(m_client->post(moderate, { { "action", "approve" } }, m_admin).status, 409);
}

}
}
