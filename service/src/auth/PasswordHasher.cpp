/*
 * Wraps libsodium's Argon2id string hashing. hash produces an encoded string that carries its own
 * parameters and salt, and verify reads them back from that string. The constructor prepares a
 * decoy hash, so verify_nothing costs about as much as a real check.
 */
#include "auth/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace treplinor::auth {

PasswordCost PasswordCost::interactive()
{
    return { crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE };
}

PasswordCost PasswordCost::minimal() { return { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN }; }

PasswordHasher::PasswordHasher(PasswordCost cost)
    : m_cost(cost)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium nu a putut fi inițializat");
    // Built after sodium_init and at the configured cost, so checking against the decoy takes as
    // long as checking a hash made at that cost.
    m_decoy_hash = hash("decoy password that matches nothing");
}

std::string PasswordHasher::hash(std::string const& password) const
{
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            out, password.data(), password.size(), m_cost.operations, m_cost.memory_bytes, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("hashing the password ran out of memory");
    // crypto_pwhash_str_alg writes a NUL-terminated string, which is copied into the returned
    // std::string.
    return out;
}

bool PasswordHasher::verify(std::string const& stored_hash, std::string const& password) const
{
    return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verify_nothing(std::string const& password) const { (void)verify(m_decoy_hash, password); }

}
