/*
 * Tests that each association (tenant) keeps its data, members and permissions apart from the
 * others. The fixture builds two associations, each with a building, staircase, apartment and
 * admin member. This lets every check set a request in one association against the same request
 * aimed at the other. Requests choose the association through the X-Tenant-ID header set by auth.
 * The tests cover refusals for a missing, foreign or malformed header, the role-to-permission
 * mapping over HTTP and through the module grade tables, and field-by-field validation of the
 * association record.
 */
#include "support/ServiceFixture.h"

#include "tenancy/ModuleGrades.h"
#include "tenancy/PermissionSnapshot.h"
#include "tenancy/Roles.h"

#include <algorithm>
#include <sstream>

namespace treplinor::testing {
namespace {

class TenancyTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        m_north = add_tenant("Asociația Nord");
        m_south = add_tenant("Asociația Sud");
        auto const north_stairs = add_staircase(m_north, add_building(m_north, "Bloc N1"), "Scara 1");
        m_south_building = add_building(m_south, "Bloc S1");
        auto const south_stairs = add_staircase(m_south, m_south_building, "Scara 1");
        m_north_apartment = add_apartment(m_north, north_stairs, "1", "Proprietar Nord");
        m_south_apartment = add_apartment(m_south, south_stairs, "1", "Proprietar Sud");
        m_north_admin = member_token(m_north, "admin");
        // The other association has a member too, so a membership lookup that ignores the user cannot pass.
        m_south_admin = member_token(m_south, "admin");
    }

    // Row ids filled in SetUp. m_south_building lets a north admin try to attach a staircase to
    // the other association's building.
    std::int64_t m_north = 0, m_south = 0, m_north_apartment = 0, m_south_apartment = 0, m_south_building = 0;
    std::string m_north_admin;
    std::string m_south_admin;
};

TEST_F(TenancyTest, TenantsMineListsOnlyTheUsersAssociationsWithRoles)
{
    // One user belongs to both associations with different roles. /tenants/mine must list both,
    // north (created first) first, each with that membership's role.
    auto const id = add_user("dublu@exemplu.ro");
    add_member(m_north, id, "president");
    add_member(m_south, id, "resident");
    auto reply = m_client->get("/api/v1/tenants/mine", auth(sign_in("dublu@exemplu.ro")));
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.json["data"].size(), 2u);
    EXPECT_EQ(reply.json["data"][0]["name"], "Asociația Nord");
    EXPECT_EQ(reply.json["data"][0]["role"], "president");
    EXPECT_EQ(reply.json["data"][1]["role"], "resident");

    // The north admin from SetUp belongs only to north, so only one association is listed.
    auto mine = m_client->get("/api/v1/tenants/mine", auth(m_north_admin));
    EXPECT_EQ(mine.json["data"].size(), 1u);
}

TEST_F(TenancyTest, PermissionSnapshotFollowsTheTenantHeader)
{
    // With billing switched off, the snapshot must show billing false while other features such as
    // meters stay true.
    set_feature(m_north, "billing", false);
    auto snapshot = m_client->get("/api/v1/me/permissions", auth(m_north_admin, m_north));
    ASSERT_EQ(snapshot.status, 200);
    auto const& data = snapshot.json["data"];
    EXPECT_EQ(data["tenant_id"], m_north);
    EXPECT_EQ(data["tenant_name"], "Asociația Nord");
    EXPECT_EQ(data["role"], "admin");
    EXPECT_EQ(data["is_platform_admin"], false);
    EXPECT_EQ(data["features"]["billing"], false);
    EXPECT_EQ(data["features"]["meters"], true);
    // An admin holds every known permission key.
    EXPECT_EQ(data["permissions"].size(), tenancy::all_permission_keys().size());

    // Without the tenant header the call still succeeds, but carries no association and an empty
    // permission list.
    auto none = m_client->get("/api/v1/me/permissions", auth(m_north_admin));
    EXPECT_EQ(none.status, 200);
    EXPECT_TRUE(none.json["data"]["tenant_id"].is_null());
    EXPECT_TRUE(none.json["data"]["permissions"].empty());

    // A foreign association, a non-numeric id and an id of no association are each answered with
    // 403 and a message.
    for (auto const& header : { std::to_string(m_south), std::string("abc"), std::string("999") }) {
        auto refused = m_client->get(
            "/api/v1/me/permissions", { { "Authorization", "Bearer " + m_north_admin }, { "X-Tenant-ID", header } });
        EXPECT_EQ(refused.status, 403) << header;
        EXPECT_FALSE(refused.json.value("message", "").empty());
    }
}

TEST_F(TenancyTest, RolesHoldTheKeysTheirGradesImply)
{
    struct Case {
        char const* role;
        char const* key;
        bool held;
    };
    // Each case signs in a new north member with the role and checks one key. Residents hold none
    // of the staff keys listed here.
    for (auto const& c : {
             Case { "admin", "users.manage", true },
             Case { "president", "users.manage", true },
             Case { "accountant", "users.manage", false },
             Case { "accountant", "bills.generate", true },
             Case { "accountant", "meters.manage", true },
             Case { "treasurer", "payments.record_cash", true },
             Case { "secretary", "payments.record_cash", false },
             Case { "censor", "audit.view", true },
             Case { "censor", "declarations.manage", false },
             Case { "committee_member", "efactura.view", false },
             Case { "vice_president", "accounting.close_period", false },
             Case { "resident", "bills.view", false },
             Case { "accountant", "bills.view", true },
             Case { "resident", "apartments.view", false },
             Case { "resident", "apartments.manage", false },
             Case { "resident", "meetings.view", false },
         }) {
        auto const snapshot = m_client->get("/api/v1/me/permissions", auth(member_token(m_north, c.role), m_north));
        auto const& keys = snapshot.json["data"]["permissions"];
        // keys is a JSON array, so the search compares against a Json built from the key string.
        bool const held = std::ranges::find(keys, Json(c.key)) != keys.end();
        EXPECT_EQ(held, c.held) << c.role << " / " << c.key;
        EXPECT_EQ(snapshot.json["data"]["role"], c.role);
    }
}

// A role that may open a module (its grade is not "-") must pass that module's permission gate,
// otherwise the UI would show the menu entry and then refuse the page.
TEST(PermissionKeys, EveryModuleARoleMayOpenHasItsGateKeys)
{
    // For every role, each module whose grade is not '-' must have all its space-separated access
    // keys in that role's key set. Residents are checked only on modules of the Principal group.
    for (auto role : tenancy::ROLES) {
        auto const keys = tenancy::permission_keys_for(role, false);
        for (auto const& module : tenancy::module_grades()) {
            if (tenancy::grade_of(module, role) == '-'
                || (role == "resident" && module.group != tenancy::ModuleGroup::Principal))
                continue;
            std::istringstream gate { std::string(module.access_keys) };
            std::string key;
            while (gate >> key)
                EXPECT_TRUE(keys.contains(key)) << role << " opens " << module.id << " but lacks " << key;
        }
    }
    // The names Administrator and cenzor resolve to the same keys as admin and censor, and an
    // unknown name gives an empty set.
    EXPECT_EQ(tenancy::permission_keys_for("Administrator", false), tenancy::permission_keys_for("admin", false));
    EXPECT_EQ(tenancy::permission_keys_for("cenzor", false), tenancy::permission_keys_for("censor", false));
    EXPECT_TRUE(tenancy::permission_keys_for("necunoscut", false).empty());
}

TEST_F(TenancyTest, NoDataCrossesAssociations)
{
    auto const headers = auth(m_north_admin, m_north);
    auto const south_path = "/api/v1/apartments/" + std::to_string(m_south_apartment);

    // Naming the south association in the header is refused with 403 before any row is looked up.
    EXPECT_EQ(m_client->get("/api/v1/apartments", auth(m_north_admin, m_south)).status, 403);
    EXPECT_EQ(m_client->get(south_path, auth(m_north_admin, m_south)).status, 403);

    auto list = m_client->get("/api/v1/apartments", headers);
    ASSERT_EQ(list.status, 200);
    ASSERT_EQ(list.json["total"], 1);
    EXPECT_EQ(list.json["data"][0]["owner_name"], "Proprietar Nord");

    // With the caller's own tenant header, a south row gets 404 for read, update and delete, the
    // same as a row that does not exist.
    EXPECT_EQ(m_client->get(south_path, headers).status, 404);
    EXPECT_EQ(m_client->patch(south_path, { { "owner_name", "Furat" } }, headers).status, 404);
    EXPECT_EQ(m_client->del(south_path, headers).status, 404);

    // Nor can a row of this association point at another association's building.
    auto stairs
        = m_client->post("/api/v1/staircases", { { "building_id", m_south_building }, { "name", "Scara X" } }, headers);
    // The foreign building is reported as a 422 validation error on building_id, not as 404.
    EXPECT_EQ(stairs.status, 422);
    EXPECT_TRUE(stairs.json["errors"].contains("building_id"));

    // The south row is unchanged and still readable by its own admin.
    auto south = m_client->get(south_path, auth(m_south_admin, m_south));
    ASSERT_EQ(south.status, 200);
    EXPECT_EQ(south.json["data"]["owner_name"], "Proprietar Sud");
}

// The association's identity is a partial record: each field is checked on its own, one refusal writes nothing,
// and only the caller's own association can be read or changed.
TEST_F(TenancyTest, TheAssociationRecordKeepsItsIdentityFieldByField)
{
    auto const admin = auth(m_north_admin, m_north);
    auto const path = "/api/v1/tenants/" + std::to_string(m_north);
    // identity reads the seven fields again on each call, so comparisons see what was stored
    // rather than what a write replied.
    auto identity = [&] {
        auto reply = m_client->get(path, admin);
        EXPECT_EQ(reply.status, 200) << reply.body;
        Json fields;
        for (auto const* key : { "name", "fiscal_code", "address", "city", "county", "iban", "bank_name" })
            fields[key] = reply.json["data"][key];
        return fields;
    };
    // A new association has only its name; every other identity field reads as an empty string.
    EXPECT_EQ(identity(),
        Json({ { "name", "Asociația Nord" }, { "fiscal_code", "" }, { "address", "" }, { "city", "" }, { "county", "" },
            { "iban", "" }, { "bank_name", "" } }));

    // Surrounding blanks are trimmed from each field. The IBAN also loses its inner spaces and tab
    // and is upper-cased, so it is stored as RO49AAAA1B31007593840000.
    auto saved = m_client->put(path,
        { { "name", "  Asociația Nord Bloc 4  " }, { "fiscal_code", " RO12345678 " }, { "address", "Str. Lungă nr. 4" },
            { "city", "Iași" }, { "county", "Iași" }, { "iban", " ro49 aaaa 1b31\t0075 9384 0000 " },
            { "bank_name", "Banca Transilvania" } },
        admin);
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(saved.json["data"]["message"], "Datele asociației au fost salvate.");
    Json const stored = { { "name", "Asociația Nord Bloc 4" }, { "fiscal_code", "RO12345678" },
        { "address", "Str. Lungă nr. 4" }, { "city", "Iași" }, { "county", "Iași" },
        { "iban", "RO49AAAA1B31007593840000" }, { "bank_name", "Banca Transilvania" } };
    EXPECT_EQ(identity(), stored);

    std::string const iban_form = "IBAN-ul trebuie să înceapă cu două litere și două cifre, apoi cifre și litere "
                                  "(ex.: RO49AAAA1B31007593840000).";
    struct Case {
        Json body;
        char const* field;
        std::string message;
    };
    // Each case must give 422 with exactly one message under its field. The cases are: a blank or
    // null name, limits exceeded by one (256 for name, 21 for fiscal code, 501 for address, 35 for
    // IBAN), an IBAN of the wrong form, and a nested settings value reported under its dotted
    // path.
    for (auto const& c : std::vector<Case> {
             { { { "name", "   " } }, "name", "Numele asociației este obligatoriu." },
             { { { "name", nullptr } }, "name", "Numele asociației este obligatoriu." },
             { { { "name", std::string(256, 'a') } }, "name", "Numele nu poate depăși 255 de caractere." },
             { { { "fiscal_code", std::string(21, '1') } }, "fiscal_code", "CUI-ul nu poate depăși 20 de caractere." },
             { { { "address", std::string(501, 'a') } }, "address", "Adresa nu poate depăși 500 de caractere." },
             { { { "iban", "RO49 AAAA" } }, "iban", iban_form },
             { { { "iban", "4949AAAA1B31007593840000" } }, "iban", iban_form },
             { { { "iban", "RO4AAAAA1B31007593840000" } }, "iban", iban_form },
             { { { "iban", "RO49AAAA1B3100759384000-" } }, "iban", iban_form },
             { { { "iban", "RO49" + std::string(31, '1') } }, "iban", "IBAN-ul nu poate depăși 34 de caractere." },
             // A valid field beside a refused one is not written either.
             { { { "city", "Cluj" }, { "iban", "RO" } }, "iban", iban_form },
             { { { "county", "Cluj" }, { "settings", { { "penalties", { { "daily_rate", 1 } } } } } },
                 "settings.penalties.daily_rate", "Cota zilnică trebuie să fie între 0 și 0,2%." },
         }) {
        auto reply = m_client->put(path, c.body, admin);
        EXPECT_EQ(reply.status, 422) << c.body.dump() << " " << reply.body;
        EXPECT_EQ(reply.json["errors"][c.field], Json::array({ c.message })) << c.body.dump() << " " << reply.body;
    }
    // After all refusals the record is unchanged, including the valid city and county that were
    // sent beside a refused field.
    EXPECT_EQ(identity(), stored);

    // The limits hold at their edge; what is not sent stays, null clears.
    auto edge = m_client->put(path,
        { { "fiscal_code", "  " + std::string(20, '9') + " " }, { "iban", "RO49" + std::string(30, '1') } }, admin);
    // A fiscal code of 20 characters after trimming and an IBAN of 34 characters are exactly at
    // the limits and are accepted.
    EXPECT_EQ(edge.status, 200) << edge.body;
    // null clears iban and bank_name to empty strings and an empty string clears city, while
    // fields that are not sent keep their values.
    auto cleared = m_client->put(path, { { "iban", nullptr }, { "bank_name", nullptr }, { "city", "" } }, admin);
    ASSERT_EQ(cleared.status, 200) << cleared.body;
    auto expected = stored;
    expected["fiscal_code"] = std::string(20, '9');
    expected["iban"] = "";
    expected["bank_name"] = "";
    expected["city"] = "";
    EXPECT_EQ(identity(), expected);
    // settings.penalties.enabled still reads true after the refused daily_rate.
    EXPECT_EQ(m_client->get(path, admin).json["data"]["settings"]["penalties"]["enabled"], true);

    // Another association's record is unknown and stays as it was; a resident may not write.
    auto const south_path = "/api/v1/tenants/" + std::to_string(m_south);
    // To this admin, the other association's record answers 404 for both read and write.
    EXPECT_EQ(m_client->get(south_path, admin).status, 404);
    EXPECT_EQ(m_client->put(south_path, { { "name", "Preluată" } }, admin).status, 404);
    auto south = m_client->get(south_path, auth(m_south_admin, m_south));
    EXPECT_EQ(south.json["data"]["name"], "Asociația Sud") << south.body;
    // A resident of the same association gets 403, and the name stays as last saved.
    EXPECT_EQ(
        m_client->put(path, { { "name", "Alt nume" } }, auth(member_token(m_north, "resident"), m_north)).status, 403);
    EXPECT_EQ(identity()["name"], "Asociația Nord Bloc 4");
}

TEST_F(TenancyTest, TenantScopedCallsNeedSignInAndTheHeader)
{
    // No token gives 401 even with a tenant header, an unknown 64-character token gives 401, and a
    // valid token without the header gives 400 with a message.
    auto anonymous = m_client->get("/api/v1/apartments", { { "X-Tenant-ID", std::to_string(m_north) } });
    EXPECT_EQ(anonymous.status, 401);
    auto bad_token = m_client->get("/api/v1/apartments", auth(std::string(64, 'a'), m_north));
    EXPECT_EQ(bad_token.status, 401);
    auto no_tenant = m_client->get("/api/v1/apartments", auth(m_north_admin));
    EXPECT_EQ(no_tenant.status, 400);
    EXPECT_FALSE(no_tenant.json.value("message", "").empty());
}

TEST_F(TenancyTest, ResidentSectionsDefaultOnAndFollowTheAssociation)
{
    {
        // One section is switched off by writing its row directly; the scope returns the
        // connection to the pool before the request. Sections without a row must read as enabled.
        auto db = m_app->context().pool.acquire();
        db->prepare("INSERT INTO resident_sections (tenant_id, section, enabled) VALUES (?, 'polls', 0)")
            .bind_all({ m_north })
            .run();
    }
    auto reply = m_client->get("/api/v1/resident/sections", auth(member_token(m_north, "resident"), m_north));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json["data"],
        Json({ { "messages", true }, { "interventions", true }, { "emergencies", true }, { "documents", true },
            { "polls", false } }));
}

}
}
