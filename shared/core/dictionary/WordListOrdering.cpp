#include "core/dictionary/WordListOrdering.h"

#include "core/platform/CrtRandom.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>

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

constexpr std::size_t lowBit(std::size_t x)
{
    return x & (~x + 1);
}

// The first twelve code units packed in three numbers so that comparing them compares those
// units in order; a shorter key is padded with 0, and its length settles what the padding leaves
// open. Nearly all words differ within twelve units, so the texts themselves are rarely read.
constexpr qsizetype kPackedWords = 3;
constexpr qsizetype kPackedUnits = 4 * kPackedWords;

struct PackedKey
{
    std::uint64_t units[kPackedWords];
    std::uint32_t position; // of the key in the keys given
    std::uint32_t length;
};

PackedKey packKey(QStringView key, std::size_t position)
{
    const char16_t* units = key.utf16();
    const qsizetype n = key.size();
    PackedKey packed{
        {}, static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(std::min<qsizetype>(n, 0xFFFFFFFF))};
    for (qsizetype w = 0; w < kPackedWords; ++w) {
        std::uint64_t word = 0;
        for (qsizetype i = 4 * w; i < 4 * w + 4; ++i)
            word = (word << 16) | (i < n ? units[i] : 0u);
        packed.units[w] = word;
    }
    return packed;
}

} // namespace

std::vector<std::size_t> byNumber(std::span<const std::int32_t> keys, Direction direction)
{
    // A stable two-pass radix sort on the key, fed in reversed old order: equal keys then come
    // out later position first, as the insertion places them.
    const std::size_t n = keys.size();
    std::vector<std::uint32_t> value(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t key = static_cast<std::uint32_t>(keys[i]) ^ 0x80000000u; // signed order
        value[i] = direction == Direction::Descending ? ~key : key;
    }
    std::vector<std::size_t> order(n);
    for (std::size_t k = 0; k < n; ++k)
        order[k] = n - 1 - k;
    std::vector<std::size_t> scratch(n);
    std::vector<std::size_t> counts(1u << 16);
    for (const unsigned shift : {0u, 16u}) {
        std::fill(counts.begin(), counts.end(), 0);
        for (std::size_t i = 0; i < n; ++i)
            ++counts[(value[i] >> shift) & 0xFFFFu];
        std::size_t start = 0;
        for (std::size_t& count : counts)
            start += std::exchange(count, start);
        for (const std::size_t position : order)
            scratch[counts[(value[position] >> shift) & 0xFFFFu]++] = position;
        order.swap(scratch);
    }
    return order;
}

std::vector<std::size_t> byText(std::span<const QStringView> keys, Direction direction)
{
    std::vector<std::uint32_t> positions(keys.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<std::uint32_t>(i);
    return byText(keys, positions, direction);
}

std::vector<std::size_t> byText(
    std::span<const QStringView> keys, std::span<const std::uint32_t> positions, Direction direction)
{
    // The packed leading units settle nearly every comparison without touching the texts.
    std::vector<PackedKey> items;
    items.reserve(keys.size());
    for (std::size_t j = 0; j < keys.size(); ++j)
        items.push_back(packKey(keys[j], j));

    const bool descending = direction == Direction::Descending;
    std::sort(items.begin(), items.end(), [descending, keys, positions](const PackedKey& a, const PackedKey& b) {
        int c = 0;
        for (qsizetype w = 0; c == 0 && w < kPackedWords; ++w)
            c = a.units[w] < b.units[w] ? -1 : (a.units[w] > b.units[w] ? 1 : 0);
        if (c != 0)
            ;
        else if (std::min<qsizetype>(a.length, b.length) <= kPackedUnits)
            c = a.length < b.length ? -1 : (a.length > b.length ? 1 : 0); // a prefix comes first
        else
            c = compareKeys(keys[a.position].sliced(kPackedUnits), keys[b.position].sliced(kPackedUnits));
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return positions[a.position] > positions[b.position];
    });

    std::vector<std::size_t> order;
    order.reserve(items.size());
    for (const PackedKey& item : items)
        order.push_back(positions[item.position]);
    return order;
}

std::vector<std::size_t> atRandom(std::size_t n, CrtRandom& random)
{
    if (n == 0)
        return {};

    // Drawn places, in the order the insertion draws them: rank[i] is where entry i lands among
    // entries 0..i at the moment it is inserted (0-based).
    std::vector<std::uint32_t> rank(n, 0);
    for (std::size_t i = 1; i < n; ++i)
        rank[i] = static_cast<std::uint32_t>(static_cast<std::size_t>(random.next()) % (i + 1));

    // Later insertions never change the relative order of earlier entries, so in the final order
    // entry i is still the rank[i]-th of entries 0..i. Placing entries from the last backwards,
    // the slots still free are exactly those of entries 0..i: entry i takes the rank[i]-th free
    // slot. A Fenwick tree over the free slots finds it; all free at first, each node counts the
    // slots it covers, its low bit (32-bit counts: half the cache lines to walk).
    std::vector<std::uint32_t> tree(n + 1, 0);
    for (std::size_t slot = 1; slot <= n; ++slot)
        tree[slot] = static_cast<std::uint32_t>(lowBit(slot));
    const std::size_t topStep = std::bit_floor(n);

    std::vector<std::size_t> order(n);
    for (std::size_t i = n; i-- > 0;) {
        // Descend to the slot whose prefix count of free slots is rank[i] + 1.
        std::uint32_t remaining = rank[i] + 1;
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
