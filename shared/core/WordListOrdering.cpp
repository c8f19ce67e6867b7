#include "WordListOrdering.h"

#include "CrtRandom.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <string_view>

namespace WordListOrdering {

int compareKeys(QStringView a, QStringView b)
{
    // char16_t is unsigned, so the standard comparison is exactly code unit order.
    const std::u16string_view left(a.utf16(), static_cast<std::size_t>(a.size()));
    const std::u16string_view right(b.utf16(), static_cast<std::size_t>(b.size()));
    const int c = left.compare(right);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

constexpr std::size_t lowBit(std::size_t x) { return x & (~x + 1); }

// Sorts positions by key with the later old position first among equal keys; with that tie-break
// the order is total, so an unstable sort gives the one result the insertion gives.
template <typename Compare>
std::vector<std::size_t> sortedPositions(std::size_t n, Compare compare, Direction direction)
{
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const bool descending = direction == Direction::Descending;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = compare(a, b);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a > b;
    });
    return order;
}

} // namespace

std::vector<std::size_t> byNumber(std::span<const std::int32_t> keys, Direction direction)
{
    return sortedPositions(
        keys.size(),
        [keys](std::size_t a, std::size_t b) { return keys[a] < keys[b] ? -1 : (keys[b] < keys[a] ? 1 : 0); },
        direction);
}

std::vector<std::size_t> byText(std::span<const QStringView> keys, Direction direction)
{
    return sortedPositions(
        keys.size(), [keys](std::size_t a, std::size_t b) { return compareKeys(keys[a], keys[b]); }, direction);
}

std::vector<std::size_t> atRandom(std::size_t n, CrtRandom& random)
{
    if (n == 0)
        return {};

    // Drawn places, in the order the insertion draws them: rank[i] is where entry i lands among
    // entries 0..i at the moment it is inserted (0-based).
    std::vector<std::size_t> rank(n, 0);
    for (std::size_t i = 1; i < n; ++i)
        rank[i] = static_cast<std::size_t>(random.next()) % (i + 1);

    // Later insertions never change the relative order of earlier entries, so in the final order
    // entry i is still the rank[i]-th of entries 0..i. Placing entries from the last backwards,
    // the slots still free are exactly those of entries 0..i: entry i takes the rank[i]-th free
    // slot. A Fenwick tree over the free slots finds it; all free at first, each node counts the
    // slots it covers, its low bit.
    std::vector<std::size_t> tree(n + 1, 0);
    for (std::size_t slot = 1; slot <= n; ++slot)
        tree[slot] = lowBit(slot);
    const std::size_t topStep = std::bit_floor(n);

    std::vector<std::size_t> order(n);
    for (std::size_t i = n; i-- > 0;) {
        // Descend to the slot whose prefix count of free slots is rank[i] + 1.
        std::size_t remaining = rank[i] + 1;
        std::size_t slot = 0;
        for (std::size_t step = topStep; step != 0; step >>= 1) {
            const std::size_t next = slot + step;
            if (next <= n && tree[next] < remaining) {
                slot = next;
                remaining -= tree[next];
            }
        }
        ++slot; // 1-based slot found
        order[slot - 1] = i;
        for (std::size_t s = slot; s <= n; s += lowBit(s))
            tree[s] -= 1;
    }
    return order;
}

} // namespace WordListOrdering
