#pragma once

#include "support/ServiceFixture.h"

#include <string>
#include <vector>

namespace treplinor::testing {

// An association with two staircases (apartments 1, 2 and 10 on the first, 3 on the second), a water meter type,
// and the clock in March 2026.
class MeterFixture : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        // 2026-03-15: conventions and histories are measured from the current month.
        m_clock.advance(1'773'532'800 - m_clock.now());
        m_tenant = add_tenant("Asociația Contoare");
        auto const building = add_building(m_tenant, "Bloc A");
        m_stair_a = add_staircase(m_tenant, building, "Scara 1");
        m_stair_b = add_staircase(m_tenant, building, "Scara 2");
        // Created out of order, so that the grid's order cannot come from the ids.
        m_apartments = { add_apartment(m_tenant, m_stair_a, "10"), add_apartment(m_tenant, m_stair_b, "3"),
            add_apartment(m_tenant, m_stair_a, "2"), add_apartment(m_tenant, m_stair_a, "1") };
        m_admin = auth(member_token(m_tenant, "admin"), m_tenant);
        m_water = created("/api/v1/utility-types", { { "name", "Apă rece" }, { "unit", "mc" } });
    }

    std::int64_t created(std::string const& path, Json const& body)
    {
        auto reply = m_client->post(path, body, m_admin);
        EXPECT_EQ(reply.status, 201) << path << " " << reply.body;
        return reply.json["data"].value("id", std::int64_t { 0 });
    }

    std::int64_t add_meter(
        std::int64_t apartment, std::string const& serial, Json const& initial_index = 0, std::int64_t utility = 0)
    {
        return created("/api/v1/meters",
            { { "apartment_id", apartment }, { "utility_type_id", utility ? utility : m_water },
                { "serial_number", serial }, { "initial_index", initial_index } });
    }

    Reply read(std::int64_t meter, int month, Json body, int year = 2026)
    {
        body["year"] = year;
        body["month"] = month;
        return m_client->post("/api/v1/meters/" + std::to_string(meter) + "/readings", body, m_admin);
    }

    // Posts the index and expects it stored.
    void index(std::int64_t meter, int month, Json const& value, int year = 2026)
    {
        auto reply = read(meter, month, { { "index_value", value } }, year);
        ASSERT_LT(reply.status, 300) << reply.body;
    }

    void close_month(int year, int month)
    {
        auto db = m_app->context().pool.acquire();
        db->prepare("INSERT INTO closed_months (tenant_id, period_year, period_month, closed_at) VALUES (?, ?, ?, ?)")
            .bind_all({ m_tenant, std::int64_t { year }, std::int64_t { month }, "2026-04-05T10:00:00Z" })
            .run();
    }

    std::int64_t m_tenant = 0, m_stair_a = 0, m_stair_b = 0, m_water = 0;
    // Apartments 10, 3, 2, 1 in creation order.
    std::vector<std::int64_t> m_apartments;
    Headers m_admin;
};

}
