/*
 * Fills Qt's application-wide font substitution table from a local list that pairs family names
 * with replacement faces in order of preference.
 */
#include "gui/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

using namespace Qt::StringLiterals;

void registerFontSubstitutes()
{
    const QStringList pMincho{u"IPAPMincho"_s, u"Noto Serif CJK JP"_s};
    const QStringList mincho{u"IPAMincho"_s, u"Noto Serif CJK JP"_s};
    const QStringList pGothic{u"IPAPGothic"_s, u"Noto Sans CJK JP"_s};
    const QStringList gothic{u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s, u"Noto Sans CJK JP"_s};

    const struct
    {
        QString family;
        // A reference, so that several spellings share one list; the lists above have to outlive
        // the table.
        const QStringList& faces;
    } table[] = {
        {u"ＭＳ Ｐ明朝"_s, pMincho},
        {u"MS PMincho"_s, pMincho},
        {u"ＭＳ 明朝"_s, mincho},
        {u"MS Mincho"_s, mincho},
        {u"MS UI Gothic"_s, pGothic},
        {u"ＭＳ Ｐゴシック"_s, pGothic},
        {u"MS PGothic"_s, pGothic},
        {u"MS Shell Dlg"_s, pGothic},
        {u"ＭＳ ゴシック"_s, gothic},
        {u"MS Gothic"_s, gothic},
    };
    for (const auto& entry : table) {
        // Replace rather than add, so a second call leaves the same order.
        QFont::removeSubstitutions(entry.family);
        // Qt tries the faces in list order, so the preferred face has to stand first in its list.
        QFont::insertSubstitutions(entry.family, entry.faces);
    }
}
