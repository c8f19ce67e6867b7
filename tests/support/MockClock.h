#pragma once

#include "core/platform/Clock.h"

// A clock that stands still until a test advances it. Installs itself for its lifetime.
class MockClock final : public Clock
{
public:
    explicit MockClock(const QDateTime& start)
        : m_now(start)
    {
        Clock::install(this);
    }
    ~MockClock() override { Clock::install(nullptr); }
    MockClock(const MockClock&) = delete;
    MockClock& operator=(const MockClock&) = delete;

    QDateTime now() const override { return m_now; }
    std::int64_t steadyMs() const override { return m_steady; }

    void advanceMs(std::int64_t ms)
    {
        m_steady += ms;
        m_now = m_now.addMSecs(ms);
    }
    void set(const QDateTime& t) { m_now = t; }

private:
    QDateTime m_now;
    std::int64_t m_steady = 0;
};
