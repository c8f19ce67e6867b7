#include "core/study/MemoryModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;
const auto& w = MemoryModel::kWeights;

double clampTo(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

double decay()
{
    return -w[20];
}

double factor()
{
    static const double f = MemoryModel::round8(std::exp(1.0 / decay() * std::log(0.9)) - 1);
    return f;
}

// Unclamped: the mean reversion pulls towards D0(Easy), which lies below 1.
double initialDifficulty(MemoryModel::Grade grade)
{
    return MemoryModel::round8(w[4] - std::exp((static_cast<int>(grade) - 1) * w[5]) + 1);
}

double nextDifficulty(double d, MemoryModel::Grade grade)
{
    static const double easyInitial = initialDifficulty(static_cast<MemoryModel::Grade>(4));
    // Good moves nothing before the mean reversion (the rounded step is zero).
    const double delta = -w[6] * (static_cast<int>(grade) - 3);
    const double nextD = grade == MemoryModel::Grade::Good ? d : d + MemoryModel::round8(delta * (10 - d) / 9);
    return clampTo(MemoryModel::round8(w[7] * easyInitial + (1 - w[7]) * nextD), 1, 10);
}

} // namespace

double MemoryModel::round8(double x)
{
    const double scaled = x * 1e8;
    // Every value rounded here is far below 2^63 / 1e8, so the cast floors exactly (and is much
    // quicker than a call of floor on the base instruction set).
    auto whole = static_cast<double>(static_cast<std::int64_t>(scaled));
    if (whole > scaled)
        whole -= 1;
    if (scaled - whole >= 0.5)
        whole += 1;
    return whole / 1e8;
}

MemoryModel::State MemoryModel::initial(Grade grade)
{
    const int g = static_cast<int>(grade);
    return {std::max(w[static_cast<std::size_t>(g - 1)], 0.1), clampTo(initialDifficulty(grade), 1, 10)};
}

double MemoryModel::retrievability(double elapsedDays, double stability)
{
    return round8(std::pow(1 + factor() * elapsedDays / stability, decay()));
}

namespace {

// Factors of the weights alone, the same values each review would compute again.
struct Constants
{
    double recallScale = std::exp(w[8]);
    double lapseFloor = std::exp(w[17] * w[18]);
    double sameDayAgain = std::exp(w[17] * (1 - 3 + w[18]));
    double sameDayGood = std::exp(w[17] * (3 - 3 + w[18]));
};

const Constants& constants()
{
    static const Constants c;
    return c;
}

} // namespace

MemoryModel::State MemoryModel::next(const State& state, int elapsedDays, Grade grade)
{
    const Constants& c = constants();
    const double s = state.stability;
    const double d = state.difficulty;
    const int g = static_cast<int>(grade);
    double newS = 0;
    if (elapsedDays <= 0) {
        // Short-term: a second look on the same day moves stability by the grade alone.
        const double sinc = std::pow(s, -w[19]) * (grade == Grade::Good ? c.sameDayGood : c.sameDayAgain);
        const double masked = g >= 2 ? std::max(sinc, 1.0) : sinc;
        newS = round8(clampTo(s * masked, kMinStability, kMaxStability));
    } else {
        const double r = retrievability(elapsedDays, s);
        if (grade == Grade::Again) {
            const double afterFail = round8(
                clampTo(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp((1 - r) * w[14]),
                    kMinStability, kMaxStability));
            newS = clampTo(round8(s / c.lapseFloor), kMinStability, afterFail);
        } else {
            newS = round8(
                clampTo(s * (1 + c.recallScale * (11 - d) * std::pow(s, -w[9]) * (std::exp((1 - r) * w[10]) - 1)),
                    kMinStability, kMaxStability));
        }
    }
    return {newS, nextDifficulty(d, grade)};
}

int MemoryModel::elapsedCalendarDays(std::int64_t from, std::int64_t to)
{
    const auto day = [](std::int64_t t) {
        return t >= 0 ? t / kSecondsPerDay : -((-t + kSecondsPerDay - 1) / kSecondsPerDay);
    };
    return static_cast<int>(std::max<std::int64_t>(0, day(to) - day(from)));
}

double MemoryModel::retrievabilityAt(const State& state, std::int64_t lastReview, std::int64_t now)
{
    const std::int64_t days = now > lastReview ? (now - lastReview) / kSecondsPerDay : 0;
    return retrievability(static_cast<double>(days), round8(state.stability));
}
