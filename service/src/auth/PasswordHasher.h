#pragma once

#include <cstddef>
#include <string>

namespace treplinor::auth {

// Argon2id work factors; the service default is the interactive profile, tests use the minimum.
struct PasswordCost {
    unsigned long long operations;
    std::size_t memory_bytes;

    static PasswordCost interactive();
    static PasswordCost minimal();
};

class PasswordHasher {
public:
    explicit PasswordHasher(PasswordCost cost);

    std::string hash(std::string const& password) const;
    bool verify(std::string const& stored_hash, std::string const& password) const;
    // Spends the same time as a real check, so an unknown e-mail cannot be told apart by timing.
    void verify_nothing(std::string const& password) const;

private:
    PasswordCost m_cost;
    std::string m_decoy_hash;
};

}
