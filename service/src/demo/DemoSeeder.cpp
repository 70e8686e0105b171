/*
 * Builds the whole demo dataset inside one transaction on a database with no users and no
 * associations. It first creates the demo accounts, all sharing one password hash. It then creates
 * two associations from fixed plans, each with buildings, staircases, apartments and expense
 * columns. Memberships, apartment links, residents, bills and receipts come last. The first plan
 * in ASSOCIATIONS is the main association: only it gets invoices, meters, bills, receipts and
 * every account's membership, while the admin alone joins the second. A name index shared across
 * both plans keeps owner names running on instead of repeating.
 */
#include "demo/DemoSeeder.h"

#include "auth/Accounts.h"
#include "demo/DemoBills.h"
#include "demo/DemoInvoices.h"
#include "demo/DemoMeters.h"
#include "demo/DemoReceipts.h"
#include "demo/DemoResidents.h"

#include <array>
#include <map>

namespace treplinor::demo {

namespace {

// Owner names step through these pools with different strides, so first and last names pair up in
// many combinations.
constexpr std::array FIRST_NAMES { "Ion", "Maria", "Gheorghe", "Elena", "Vasile", "Ana", "Constantin", "Ioana",
    "Dumitru", "Mihaela", "Nicolae", "Cristina", "Alexandru", "Andreea", "Florin", "Gabriela", "Ștefan", "Daniela",
    "Bogdan", "Larisa", "Răzvan", "Simona", "Tudor", "Oana", "Cătălin", "Irina", "Marius", "Roxana", "Sorin", "Adriana",
    "Petru" };
constexpr std::array LAST_NAMES { "Popescu", "Ionescu", "Popa", "Pop", "Radu", "Dumitrescu", "Stan", "Stoica",
    "Gheorghe", "Matei", "Ciobanu", "Rusu", "Munteanu", "Constantinescu", "Marin", "Florea", "Ene", "Lungu", "Tănase",
    "Moldovan", "Niculescu", "Dobre", "Bălan", "Șerban", "Toma", "Cristea", "Ursu", "Mihăilescu", "Vlad", "Nistor",
    "Preda", "Costache", "Manole" };

// Surfaces of the four apartments on a floor: 2, 3, 1 and 4 rooms.
// Surfaces in thousandths of m².
constexpr std::array<std::int64_t, 4> FLOOR_LAYOUT { 54'300, 68'750, 36'400, 82'100 };

// Staircases naming the same building share one buildings row. Each floor holds the four
// FLOOR_LAYOUT apartments, so 10 floors give 40 apartments.
struct StaircasePlan {
    char const* building;
    char const* staircase;
    int floors; // ground floor included
};

// What the association's documents print about it; the IBANs carry valid check digits.
struct IdentityPlan {
    char const* fiscal_code;
    char const* address;
    char const* city;
    char const* county;
    char const* iban;
    char const* bank_name;
};

struct AssociationPlan {
    char const* name;
    char const* slug;
    std::vector<StaircasePlan> staircases;
    IdentityPlan identity;
};

// The first plan is the main association: 10 + 6 + 4 floors give 80 apartments across two
// buildings. The second plan has 12 apartments in one building.
std::vector<AssociationPlan> const ASSOCIATIONS {
    { "Asociația de Proprietari Bloc M5 Demo", "bloc-m5-demo",
        { { "Bloc M5", "Scara A", 10 }, { "Bloc M5", "Scara B", 6 }, { "Bloc M6", "Scara 1", 4 } },
        { "RO12345678", "Str. Exemplului nr. 7", "București", "Sector 3", "RO16BTRLRONCRT0123456701",
            "Banca Transilvania" } },
    { "Asociația de Proprietari Bloc C3 Demo", "bloc-c3-demo", { { "Bloc C3", "Scara 1", 3 } },
        { "23456789", "Aleea Demonstrației nr. 3", "Cluj-Napoca", "Cluj", "RO92RNCB0082004512340001", "BCR" } },
};

// Ownerships match a main-association apartment by staircase name and number together, since
// apartment numbers restart on each staircase.
struct Ownership {
    char const* local_part;
    char const* staircase;
    char const* number;
};

// Demo accounts that also live in the main association, so that the apartment switcher has something to switch.
constexpr std::array OWNERSHIPS {
    Ownership { "demo.locatar", "Scara A", "12" },
    Ownership { "demo.locatar", "Scara 1", "3" },
    Ownership { "demo.presedinte", "Scara A", "1" },
};

// Returns the new row's id as reported by last_insert_id right after the insert.
std::int64_t insert(db::Connection& db, std::string const& sql, std::vector<db::Value> const& values)
{
    db.prepare(sql).bind_all(values).run();
    return db.last_insert_id();
}

// Last and first names are picked with strides 7 and 5 from offsets 3 and 1, so index 0 gives 'Pop
// Maria'. The result is in the 'Last First' order that seed_demo_residents splits on.
std::string owner_name(std::size_t index)
{
    return std::string(LAST_NAMES[(index * 7 + 3) % LAST_NAMES.size()]) + " "
        + FIRST_NAMES[(index * 5 + 1) % FIRST_NAMES.size()];
}

// Most units are paid up; every seventh owes and every eleventh has paid ahead, so the list shows all three.
// In bani.
std::int64_t demo_balance(std::size_t index)
{
    // Index 3 owes 12'000 + 3·8'745 = 38'235 bani, and index 5 is ahead by −3'550 − 2·1'225 =
    // −6'000. An index matching both rules, such as 38, takes the debt. The index counts
    // apartments within one association.
    auto const step = static_cast<std::int64_t>(index);
    if (index % 7 == 3)
        return 12'000 + step % 5 * 8'745;
    if (index % 11 == 5)
        return -3'550 - step % 3 * 1'225;
    return 0;
}

// utility must name exactly one of the utility types that seed_expense_columns creates, because it
// is resolved with map::at.
struct DemoExpenseColumn {
    char const* name;
    char const* method;
    char const* utility; // utility type name, or nullptr
    char const* group;
    bool is_fund;
    bool penalizable;
};

// The columns of a typical Romanian payment list, in their usual order.
constexpr std::array DEMO_EXPENSE_COLUMNS {
    DemoExpenseColumn { "Apă rece", "per_consumption", "Apă rece", "Utilități", false, true },
    DemoExpenseColumn { "Apă caldă", "per_consumption", "Apă caldă", "Utilități", false, true },
    DemoExpenseColumn { "Canalizare", "per_consumption", "Apă rece", "Utilități", false, true },
    DemoExpenseColumn { "Salubritate", "per_person", nullptr, "Utilități", false, true },
    DemoExpenseColumn { "Energie electrică scară", "per_apartment", nullptr, "Utilități", false, true },
    DemoExpenseColumn { "Lift", "per_person", nullptr, "Întreținere", false, true },
    DemoExpenseColumn { "Curățenie", "per_apartment", nullptr, "Întreținere", false, true },
    DemoExpenseColumn { "Administrare", "per_apartment", nullptr, "Întreținere", false, true },
    DemoExpenseColumn { "Fond de reparații", "per_quota", nullptr, "Fonduri", true, false },
    DemoExpenseColumn { "Fond de rulment", "per_quota", nullptr, "Fonduri", true, false },
};

// Creates four utility types, then one expense category per DEMO_EXPENSE_COLUMNS entry, with
// display order 1, 2, … in array order. A column tied to a utility stores that utility's new id,
// and the rest store NULL. Canalizare reuses the cold-water type.
void seed_expense_columns(db::Connection& db, std::int64_t tenant_id, std::string const& now)
{
    std::map<std::string, std::int64_t> utilities;
    for (auto const& [name, unit] : { std::pair { "Apă rece", "mc" }, std::pair { "Apă caldă", "mc" },
             std::pair { "Gaz", "mc" }, std::pair { "Energie termică", "kWh" } })
        utilities[name] = insert(db,
            "INSERT INTO utility_types (tenant_id, name, unit, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
            { tenant_id, std::string(name), std::string(unit), now, now });
    std::int64_t order = 1;
    for (auto const& column : DEMO_EXPENSE_COLUMNS) {
        db::Value utility = nullptr;
        // utilities.at throws if a column names a utility that was not created above, which aborts
        // the whole seeding.
        if (column.utility)
            utility = utilities.at(column.utility);
        insert(db,
            "INSERT INTO expense_categories (tenant_id, name, distribution_method, utility_type_id, display_order, "
            "group_name, "
            "is_fund, penalizable, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            { tenant_id, std::string(column.name), std::string(column.method), utility, order++,
                std::string(column.group), std::int64_t { column.is_fund }, std::int64_t { column.penalizable }, now,
                now });
    }
}

// Only what OWNERSHIPS matching needs is kept for each created apartment.
struct SeededApartment {
    std::int64_t id;
    std::string staircase;
    std::string number;
};

// Works in two passes. It first drafts every apartment with its surface and persons, so each
// building's total surface is known. It then derives shares from those totals and inserts the
// apartments. name_index is the caller's, so owner names continue across plans, while balances use
// the index within this plan.
std::vector<SeededApartment> seed_apartments(db::Connection& db, std::int64_t tenant_id, AssociationPlan const& plan,
    std::string const& now, std::size_t& name_index)
{
    struct Draft {
        std::int64_t building_id, staircase_id;
        std::string staircase, number;
        int floor;
        std::int64_t surface; // thousandths of m²
        int persons;
    };
    std::map<std::string, std::int64_t> buildings;
    std::vector<Draft> drafts;
    for (auto const& staircase : plan.staircases) {
        // Only the first staircase of a building inserts the buildings row. The address number is
        // the building count so far times 7, so the second building gets nr. 14.
        auto [it, added] = buildings.try_emplace(staircase.building, 0);
        if (added) {
            it->second = insert(db,
                "INSERT INTO buildings (tenant_id, name, address, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
                { tenant_id, std::string(staircase.building),
                    "Str. Exemplului nr. " + std::to_string(buildings.size() * 7), now, now });
        }
        auto const staircase_id = insert(db,
            "INSERT INTO staircases (tenant_id, building_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)",
            { tenant_id, it->second, std::string(staircase.staircase), now, now });
        // Numbers restart at 1 on every staircase and run floor by floor, four per floor.
        int number = 1;
        for (int floor = 0; floor < staircase.floors; ++floor) {
            // For example, floor 0 slot 1 (apartment 2) gets 68'750 + 1'850 + (2 % 3)·350 = 71'300
            // thousandths, i.e. 71.3 m².
            for (std::size_t slot = 0; slot < FLOOR_LAYOUT.size(); ++slot, ++number) {
                // Ground-floor apartments are a little larger; the sizes stay realistic and varied.
                std::int64_t const surface
                    = FLOOR_LAYOUT[slot] + (floor == 0 ? 1'850 : 0) + std::int64_t { number % 3 } * 350;
                // Persons cycle with slot and floor. Slot 2, the smallest flat, gets 0–3 and the
                // others 1–4. Floor 0 slot 0 gives 1 % 4 + 1 = 2, and floor 1 slot 2 gives (2+1+1)
                // % 4 + 0 = 0.
                int const persons
                    = static_cast<int>((slot + 1 + static_cast<std::size_t>(floor)) % 4) + (slot == 2 ? 0 : 1);
                drafts.push_back(
                    { it->second, staircase_id, staircase.staircase, std::to_string(number), floor, surface, persons });
            }
        }
    }

    // Shares (ten-thousandths of a percent) follow the surfaces and add up to exactly 100% in each building; the
    // rounding rest goes to the building's last apartment.
    std::map<std::int64_t, std::int64_t> total_surface;
    // After the loop, this map holds each building's highest draft index, which marks the
    // apartment that takes the rounding rest.
    std::map<std::int64_t, std::size_t> last_of_building;
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        total_surface[drafts[i].building_id] += drafts[i].surface;
        last_of_building[drafts[i].building_id] = i;
    }
    // 100% in ten-thousandths of a percent is 1'000'000.
    constexpr std::int64_t WHOLE = std::int64_t { 100 } * 10'000;
    std::map<std::int64_t, std::int64_t> assigned;
    std::vector<SeededApartment> seeded;
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        auto const& draft = drafts[i];
        auto const building_surface = total_surface[draft.building_id];
        // Rounds surface·WHOLE / building_surface half up by doubling both numerator and
        // denominator. With surface 2 in a total of 3, (4'000'000 + 3) / 6 = 666'667 instead of
        // the truncated 666'666.
        std::int64_t share = (draft.surface * WHOLE * 2 + building_surface) / (building_surface * 2);
        // The building's last apartment takes whatever is left, so the shares sum to exactly WHOLE
        // per building whatever the rounding did.
        if (i == last_of_building[draft.building_id])
            share = WHOLE - assigned[draft.building_id];
        assigned[draft.building_id] += share;
        // Rooms are derived from the surface alone: one under 45 m², two under 60 m², otherwise
        // three.
        auto const id = insert(db,
            "INSERT INTO apartments (tenant_id, building_id, staircase_id, number, floor, rooms, surface_mp, shares, "
            "person_count, "
            "owner_name, balance, is_active, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)",
            { tenant_id, draft.building_id, draft.staircase_id, draft.number, std::int64_t { draft.floor },
                std::int64_t { draft.surface < 45'000 ? 1
                        : draft.surface < 60'000      ? 2
                                                      : 3 },
                draft.surface, share, std::int64_t { draft.persons }, owner_name(name_index++), demo_balance(i), now,
                now });
        seeded.push_back({ id, draft.staircase, draft.number });
    }
    return seeded;
}

}

std::vector<DemoAccount> const& demo_accounts()
{
    static std::vector<DemoAccount> const ACCOUNTS {
        { "demo.admin", "Andreea Ionescu", "admin" },
        { "demo.presedinte", "Mihai Popescu", "president" },
        { "demo.vicepresedinte", "Elena Dumitrescu", "vice_president" },
        { "demo.secretar", "Ioana Stan", "secretary" },
        { "demo.trezorier", "Gabriel Munteanu", "treasurer" },
        { "demo.cenzor", "Cristina Ene", "censor" },
        { "demo.comitet", "Vlad Marin", "committee_member" },
        { "demo.contabil", "Raluca Constantin", "accountant", true },
        { "demo.locatar", "Ștefan Georgescu", "resident" },
        { "demo.platforma", "Echipa Treplinor", "admin", false, true },
    };
    return ACCOUNTS;
}

// Seeding and the sign-in page both build addresses here, so they only agree when given the same
// settings.
std::string demo_email(DemoAccount const& account, DemoSettings const& settings)
{
    return account.local_part + "@" + settings.domain;
}

bool seed_demo(
    db::Connection& db, auth::PasswordHasher const& hasher, DemoSettings const& settings, std::string const& now)
{
    db::Transaction transaction(db);
    // The check runs inside the transaction before anything is written. Any existing user or
    // association turns the call into a no-op returning false.
    if (db.query_int("SELECT (SELECT COUNT(*) FROM users) + (SELECT COUNT(*) FROM tenants)").value_or(0) > 0)
        return false;

    // One hash serves every demo account: they share the documented demo password anyway.
    auto const password_hash = hasher.hash(settings.password);
    std::map<std::string, std::int64_t> users;
    for (auto const& account : demo_accounts()) {
        // Later steps look users up here by local part, so every local part used in OWNERSHIPS or
        // below must be one of demo_accounts.
        users[account.local_part] = auth::create_user(db,
            { .name = account.name,
                .email = demo_email(account, settings),
                .password_hash = password_hash,
                .two_factor_enabled = account.two_factor,
                .privacy_accepted = true,
                .is_platform_admin = account.platform_admin },
            now);
    }

    // This index keeps running across both plans, so the second association's owners continue from
    // where the first stopped.
    std::size_t name_index = 0;
    std::vector<std::int64_t> tenant_ids;
    std::vector<SeededApartment> main_apartments;
    for (auto const& plan : ASSOCIATIONS) {
        auto const& identity = plan.identity;
        auto const tenant_id = insert(db,
            "INSERT INTO tenants (name, slug, created_at, fiscal_code, address, city, county, iban, bank_name) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            { std::string(plan.name), std::string(plan.slug), now, std::string(identity.fiscal_code),
                std::string(identity.address), std::string(identity.city), std::string(identity.county),
                std::string(identity.iban), std::string(identity.bank_name) });
        auto apartments = seed_apartments(db, tenant_id, plan, now, name_index);
        seed_expense_columns(db, tenant_id, now);
        // Only the first plan's apartments are kept for OWNERSHIPS. Only that plan gets invoices
        // and meters, seeded once its apartments and expense columns exist.
        if (tenant_ids.empty()) {
            main_apartments = std::move(apartments);
            seed_demo_invoices(db, tenant_id, now);
            seed_demo_meters(db, tenant_id, now);
        }
        tenant_ids.push_back(tenant_id);
    }

    auto const add_member = [&](std::int64_t tenant_id, std::int64_t user_id, std::string const& role) {
        db.prepare("INSERT INTO tenant_users (tenant_id, user_id, role) VALUES (?, ?, ?)")
            .bind_all({ tenant_id, user_id, role })
            .run();
    };
    // Every account, the platform one included, joins the main association with its listed role.
    for (auto const& account : demo_accounts())
        add_member(tenant_ids[0], users[account.local_part], account.role);
    // The administrator also runs the second association, to show switching between associations.
    add_member(tenant_ids[1], users["demo.admin"], "president");
    // The second association has e-invoicing disabled and the polls section hidden from residents.
    db.prepare("INSERT INTO tenant_features (tenant_id, feature, enabled) VALUES (?, 'efactura', 0)")
        .bind_all({ tenant_ids[1] })
        .run();
    db.prepare("INSERT INTO resident_sections (tenant_id, section, enabled) VALUES (?, 'polls', 0)")
        .bind_all({ tenant_ids[1] })
        .run();

    // Each ownership links its account to the matching main apartment and replaces owner_name with
    // that user's name. This runs before seed_demo_residents, which reads owner_name to create the
    // primary contact.
    for (auto const& ownership : OWNERSHIPS) {
        for (auto const& apartment : main_apartments) {
            if (apartment.staircase != ownership.staircase || apartment.number != ownership.number)
                continue;
            auto const user_id = users[ownership.local_part];
            db.prepare("INSERT INTO apartment_residents (apartment_id, user_id, tenant_id) VALUES (?, ?, ?)")
                .bind_all({ apartment.id, user_id, tenant_ids[0] })
                .run();
            db.prepare("UPDATE apartments SET owner_name = (SELECT name FROM users WHERE id = ?) WHERE id = ?")
                .bind_all({ user_id, apartment.id })
                .run();
        }
    }
    for (auto const tenant_id : tenant_ids)
        seed_demo_residents(db, tenant_id, now);
    // Bills must exist before receipts, because seed_demo_receipts pays the current bills it
    // finds.
    seed_demo_bills(db, tenant_ids[0], users["demo.admin"], now);
    seed_demo_receipts(db, tenant_ids[0], users["demo.admin"], now);
    transaction.commit();
    return true;
}

}
