/*
 * Fills apartment_people and person_declarations for one association, walking its apartments in id
 * order with a running index that picks the rare variations. Each apartment gets its owner, split
 * out of owner_name, as the approved primary contact. Relatives are then added until the apartment
 * reaches its person_count. One person-count declaration is written for the year and month of
 * `now`. On certain indices the apartment also gets a tenant, a pending newcomer or an earlier
 * owner who has moved out.
 */
#include "demo/DemoResidents.h"

#include <array>
#include <string_view>

namespace treplinor::demo {

namespace {

// Relatives are picked by apartment index plus relative number, so neighbouring apartments get
// different names.
constexpr std::array<std::string_view, 6> RELATIVES { "Andrei", "Ioana", "Mihai", "Elena", "Radu", "Cristina" };

// is_owner is derived from the quality, so only rows with quality 'owner' count as owners.
// created_at and updated_at both take `now`.
void add_person(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, std::string const& first,
    std::string const& last, std::string_view quality, bool primary, std::string const& move_in,
    std::string const& status, std::string const& now)
{
    db.prepare("INSERT INTO apartment_people (tenant_id, apartment_id, first_name, last_name, quality, is_owner, "
               "is_primary_contact, move_in_date, status, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?)")
        .bind_all({ tenant_id, apartment_id, first, last, std::string(quality), std::int64_t { quality == "owner" },
            std::int64_t { primary }, move_in, status, now, now })
        .run();
}

}

void seed_demo_residents(db::Connection& db, std::int64_t tenant_id, std::string const& now)
{
    auto units = db.prepare("SELECT id, COALESCE(owner_name, ''), person_count FROM apartments WHERE tenant_id = ? "
                            "ORDER BY id");
    units.bind_all({ tenant_id });
    // `now` must be ISO-like: the year is read from the first four characters and the month from
    // characters six and seven. std::stoi throws on anything non-numeric.
    int const year = std::stoi(now.substr(0, 4));
    int const month = std::stoi(now.substr(5, 2));
    for (int index = 0; units.step(); ++index) {
        auto const apartment_id = units.int64(0);
        auto const owner = units.text(1);
        auto const persons = units.int64(2);
        // Owner names are seeded as "Last First".
        auto const blank = owner.find(' ');
        // A name without a space is taken whole as the last name, with 'Maria' as the first name.
        // An empty owner_name yields an empty last name.
        auto const last = blank == std::string::npos ? owner : owner.substr(0, blank);
        auto const first = blank == std::string::npos ? std::string("Maria") : owner.substr(blank + 1);
        // The move-in date cycles years 2010–2021 and months 1–9 by index. The month never reaches
        // 10, so the literal '-0' keeps it two digits wide. For example, index 13 gives
        // 2011-05-15.
        std::string const since = std::to_string(2010 + index % 12) + "-0" + std::to_string(1 + index % 9) + "-15";
        add_person(db, tenant_id, apartment_id, first, last, "owner", true, since, "approved", now);
        // The owner is one of person_count, so relatives run from 1 to person_count − 1, and a
        // count of 0 or 1 adds none. On indices 4, 13, 22… the first relative is a tenant instead
        // of family.
        for (std::int64_t relative = 1; relative < persons; ++relative)
            add_person(db, tenant_id, apartment_id, std::string(RELATIVES[(index + relative) % RELATIVES.size()]), last,
                index % 9 == 4 && relative == 1 ? "tenant" : "family_member", false, since, "approved", now);
        // Indices 6, 19, 32… also get a person dated today whose status is still pending.
        if (index % 13 == 6)
            add_person(db, tenant_id, apartment_id, "Sorin", "Vlad", "family_member", false, now.substr(0, 10),
                "pending", now);
        if (index % 17 == 3) {
            // Indices 3, 20, 37… record a former owner. last_insert_id, read right after this
            // insert, picks that row so that it alone gets the move-out date.
            add_person(db, tenant_id, apartment_id, "Gheorghe", "Marin", "owner", false, "2004-05-01", "approved", now);
            db.prepare("UPDATE apartment_people SET move_out_date = '2009-12-31' WHERE id = ?")
                .bind_all({ db.last_insert_id() })
                .run();
        }
        db.prepare("INSERT INTO person_declarations (tenant_id, apartment_id, persons_count, year, month, created_at) "
                   "VALUES (?, ?, ?, ?, ?, ?)")
            .bind_all({ tenant_id, apartment_id, persons, std::int64_t { year }, std::int64_t { month }, now })
            .run();
    }
}

}
