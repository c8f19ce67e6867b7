#pragma once

#include <cstddef>
#include <cstdint>
#include <QStringView>
#include <span>
#include <vector>

class CrtRandom;

// The word list's orderings as permutations: result[k] is the old 0-based position of the entry
// that goes k-th. They give exactly the order of inserting the old entries one by one from first
// to last, each before the first entry that does not precede it (so equal keys come out in
// reversed old order), but in O(n log n).
namespace WordListOrdering {

enum class Direction { Ascending, Descending };

// Ordinal order of UTF-16 code units taken as unsigned 16-bit values; a prefix comes first.
int compareKeys(QStringView a, QStringView b);

std::vector<std::size_t> byNumber(std::span<const std::int32_t> keys, Direction direction);
std::vector<std::size_t> byText(std::span<const QStringView> keys, Direction direction);
// The same with the keys in any order: keys[j] belongs to the entry at old position positions[j].
// A caller that holds its words in another order than the current one reads them in that order,
// which is much kinder to the cache.
std::vector<std::size_t> byText(
    std::span<const QStringView> keys, std::span<const std::uint32_t> positions, Direction direction);

// Each entry after the first draws one value r and becomes the b-th of the i already placed plus
// itself, b = r mod (i + 1) + 1: n - 1 draws in old order, as the insertion makes them.
std::vector<std::size_t> atRandom(std::size_t n, CrtRandom& random);

} // namespace WordListOrdering
