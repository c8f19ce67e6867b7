#include "core/dictionary/WordListOrdering.h"

#include "core/platform/CrtRandom.h"

#include <algorithm>
#include <bit>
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

// Equal keys: the later old position comes first. With that tie-break every order is total, so
// an unstable sort gives the one result the insertion gives.
constexpr std::uint32_t laterFirst(std::size_t position)
{
    return 0xFFFFFFFFu - static_cast<std::uint32_t>(position);
}

// The first four code units packed so that comparing the numbers compares those units in order;
// a shorter key is padded with 0, which sorts it before any longer key it begins.
std::uint64_t leadingUnits(QStringView key)
{
    std::uint64_t packed = 0;
    for (qsizetype i = 0; i < 4; ++i)
        packed = (packed << 16) | (i < key.size() ? key[i].unicode() : 0u);
    return packed;
}

} // namespace

std::vector<std::size_t> byNumber(std::span<const std::int32_t> keys, Direction direction)
{
    // Key and tie-break in one 64-bit number, sorted ascending.
    std::vector<std::uint64_t> sorted;
    sorted.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::uint32_t key = static_cast<std::uint32_t>(keys[i]) ^ 0x80000000u; // signed order
        if (direction == Direction::Descending)
            key = ~key;
        sorted.push_back((std::uint64_t{key} << 32) | laterFirst(i));
    }
    std::sort(sorted.begin(), sorted.end());

    std::vector<std::size_t> order;
    order.reserve(sorted.size());
    for (std::uint64_t value : sorted)
        order.push_back(0xFFFFFFFFu - static_cast<std::uint32_t>(value));
    return order;
}

std::vector<std::size_t> byText(std::span<const QStringView> keys, Direction direction)
{
    // The leading units settle most comparisons without touching the texts.
    struct Item
    {
        std::uint64_t leading;
        QStringView key;
        std::size_t position;
    };
    std::vector<Item> items;
    items.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        items.push_back({leadingUnits(keys[i]), keys[i], i});

    const bool descending = direction == Direction::Descending;
    std::sort(items.begin(), items.end(), [descending](const Item& a, const Item& b) {
        int c = a.leading < b.leading ? -1 : (a.leading > b.leading ? 1 : 0);
        if (c == 0)
            c = compareKeys(a.key, b.key);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a.position > b.position;
    });

    std::vector<std::size_t> order;
    order.reserve(items.size());
    for (const Item& item : items)
        order.push_back(item.position);
    return order;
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
