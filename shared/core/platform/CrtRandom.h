#pragma once

#include <cstdint>

// The C runtime's rand()/srand() sequence, reproduced so that a seed gives the same orderings
// and choices on every platform. One shared generator is seeded once per run.
class CrtRandom
{
public:
    static constexpr int kMax = 0x7FFF;

    explicit CrtRandom(std::uint32_t seed = 1)
        : m_state(seed)
    {
    }

    void seed(std::uint32_t seed) { m_state = seed; }
    // 0 to 32767, as rand().
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }
    std::uint32_t state() const { return m_state; }

    // The program's one generator.
    static CrtRandom& shared();

private:
    std::uint32_t m_state;
};
