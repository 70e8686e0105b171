/*
 * Checks that money amounts read from JSON request bodies stay exact when summed, and that
 * malformed or out-of-range amounts get a message for that field. The fixture declares one public
 * POST route. Its handler reads the field through BodyReader, builds a Money with
 * Money::from_units, and adds it under a mutex to a running total that every request shares. One
 * test posts 0.01 a thousand times and expects the total to print as exactly 10. The other test
 * sends a table of raw bodies and compares either the echoed amount or the first error listed for
 * the field.
 */
#include "money/Scaled.h"
#include "support/ServiceFixture.h"
#include "validation/BodyReader.h"

#include <mutex>

namespace treplinor::testing {
namespace {

using money::Money;

// Money read from requests by the shared body reader and summed, as the billing routes will.
class ExactNumbersTest : public ServiceFixture {
protected:
    void declare_routes(routes::RouteRegistry& registry, app::ServiceContext&) override
    {
        registry.declare({ "POST", "/api/v1/test/amounts", "", routes::Access::public_route(),
            http::Handler([this](http::Request const& request, http::Response& response) {
                // Static, so the spec is built once and shared by every request the lambda
                // handles. Because it is marked required, the empty object in the table below gets
                // 422.
                static validation::FieldSpec const AMOUNT {
                    .name = "amount", .type = validation::FieldType::Money, .required = true
                };
                validation::BodyReader body(request);
                // value_or(0) only supplies a value to build Money from when integer() returns
                // none. The table still expects such bodies to end in 422 rather than in a zero
                // being added.
                auto const amount = Money::from_units(body.integer(AMOUNT).value_or(0));
                body.finish();
                // The lock covers both the addition and the read of m_total for the reply, so the
                // total sent back is the sum that includes this request.
                std::lock_guard lock(m_mutex);
                m_total += amount;
                response.json(200, { { "amount", amount.to_json() }, { "total", m_total.to_json() } });
            }) });
    }

    std::mutex m_mutex;
    // Starts from Money's default value and lasts for one test only, because GoogleTest builds a
    // new fixture for each test.
    Money m_total;
};

TEST_F(ExactNumbersTest, AThousandSharesOfOneBanAddUpToTenLeiExactly)
{
    Reply last;
    for (int i = 0; i < 1000; ++i)
        last = m_client->post("/api/v1/test/amounts", { { "amount", 0.01 } });
    ASSERT_EQ(last.status, 200) << last.body;
    // The dump must be "10" with no fractional digits. A thousand binary floating-point additions
    // of 0.01 would drift away from that.
    EXPECT_EQ(last.json["total"].dump(), "10");
}

TEST_F(ExactNumbersTest, MoneyEdgesRoundTripOrGetAFieldError)
{
    struct Case {
        std::string body;
        int status;
        std::string answer; // the amount sent back, or the field's message
    };
    for (auto const& c : {
             // "12,50" comes back as "12.5": a comma is accepted as the decimal mark in a string,
             // and the echoed amount drops trailing zeros.
             Case { R"({"amount": 1000000000})", 200, "1000000000" },
             Case { R"({"amount": 1000000000.01})", 200, "1000000000.01" },
             Case { R"({"amount": -0.01})", 200, "-0.01" },
             Case { R"({"amount": 0.1})", 200, "0.1" },
             Case { R"({"amount": "12,50"})", 200, "12.5" },
             Case { R"({"amount": 0.005})", 422, "Valoarea poate avea cel mult 2 zecimale." },
             Case { R"({"amount": -0.005})", 422, "Valoarea poate avea cel mult 2 zecimale." },
             Case { R"({"amount": 1e17})", 422, "Valoarea este în afara limitelor permise." },
             Case { R"({"amount": 99999999999999999999})", 422, "Valoarea este în afara limitelor permise." },
             Case { R"({"amount": "zece"})", 422, "Valoarea trebuie să fie un număr." },
             Case { R"({"amount": [1]})", 422, "Valoarea trebuie să fie un număr." },
             Case { R"({})", 422, "Câmpul este obligatoriu." },
         }) {
        auto const reply
            = m_client->raw("POST", "/api/v1/test/amounts", c.body, { { "Content-Type", "application/json" } });
        ASSERT_EQ(reply.status, c.status) << c.body << " " << reply.body;
        if (c.status == 200)
            EXPECT_EQ(reply.json["amount"].dump(), c.answer) << c.body;
        else
            EXPECT_EQ(reply.json["errors"]["amount"][0], c.answer) << c.body;
    }
}

}
}
