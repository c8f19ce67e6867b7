#include "core/study/ChoiceSet.h"

#include "core/dictionary/WordList.h"
#include "core/platform/CrtRandom.h"

#include <algorithm>

namespace {

// A position the drawing accepts as a wrong choice for the word.
bool acceptable(const WordList& words, const WordEntry& asked, int position)
{
    return position != asked.number && words.entryAt(position).second != asked.baseForm;
}

// rand() mod n + 1 never exceeds 32768, so only those positions can come up; if none of
// them is acceptable the drawing would never end.
bool anyAcceptable(const WordList& words, const WordEntry& asked)
{
    const int reachable = std::min(words.count(), CrtRandom::kMax + 1);
    for (int k = 1; k <= reachable; ++k) {
        if (acceptable(words, asked, k))
            return true;
    }
    return false;
}

} // namespace

ChoiceSet::ChoiceSet()
{
    static const char16_t placeholder[] = u"正解はこの中から";
    for (int i = 0; i < kCount; ++i)
        texts[static_cast<std::size_t>(i)] = QChar(placeholder[i]);
}

QString ChoiceSet::text(int position) const
{
    if (position < 1 || position > kCount)
        return {};
    return texts[static_cast<std::size_t>(position - 1)];
}

std::optional<int> ChoiceSet::judge(int position) const
{
    if (!hasWord())
        return std::nullopt;
    return position == correctPosition ? 1 : 0;
}

ChoiceSet BuildChoiceSet(const WordList& words, CrtRandom& random)
{
    const int n = words.count();
    if (n == 0)
        return ChoiceSet();

    const WordEntry& asked = words.current();
    ChoiceSet set;
    set.correctPosition = random.next() % ChoiceSet::kCount + 1;
    if (anyAcceptable(words, asked)) {
        for (QString& slot : set.texts) {
            int k;
            do
                k = random.next() % n + 1;
            while (!acceptable(words, asked, k));
            slot = words.entryAt(k).first;
        }
    } else {
        set.texts.fill(QString());
    }
    set.texts[static_cast<std::size_t>(set.correctPosition - 1)] = asked.meaning;
    return set;
}
