#pragma once

#include <array>
#include <cstdint>

// FSRS-6 with its published default weights, computed as the reference scheduler ts-fsrs 5
// computes it with its default settings (short-term steps on, no fuzz): every intermediate value
// is rounded to eight decimals where the reference rounds it, so that the two agree to the last
// printed digit.
class MemoryModel
{
public:
    // A recorded answer is right (Good) or wrong, also a time-out (Again).
    enum class Grade { Again = 1, Good = 3 };

    struct State
    {
        double stability = 0; // days until retrievability falls to 0.9
        double difficulty = 0; // 1 to 10
    };

    static constexpr std::array<double, 21> kWeights = {0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,
        1.8722, 0.1666, 0.796, 1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    // Below this retrievability a word is due for review.
    static constexpr double kDesiredRetention = 0.9;
    static constexpr std::int64_t kSecondsPerDay = 86400;

    // The state after the first review of a word.
    static State initial(Grade grade);
    // The state after a review elapsedDays calendar days after the previous one (0: the same day).
    static State next(const State& state, int elapsedDays, Grade grade);
    // The forgetting curve: retrievability elapsedDays after the last review.
    static double retrievability(double elapsedDays, double stability);

    // Calendar days (UTC) from one review to the next, as the scheduler counts them; a clock that
    // went back counts as the same day.
    static int elapsedCalendarDays(std::int64_t from, std::int64_t to);
    // Retrievability at now of a word last reviewed at lastReview: whole 24-hour periods since,
    // as the reference's own retrievability reading counts them.
    static double retrievabilityAt(const State& state, std::int64_t lastReview, std::int64_t now);

    // Math.round(x * 1e8) / 1e8: halves go up, as in the reference.
    static double round8(double x);
};
