// KDE's own reading of a KVTML file (libkeduvocdocument, Qt 5), printed for the tests to compare
// with ours: "title", "lang" lines (index, locale, name), then one "entry" line per entry with each
// language's text, comment, example and paraphrase. Cells escape TAB, LF, CR and backslash.
// Each file begins with a "file" line: its path and "opened", or "refused" and why.
#include <KEduVocDocument>
#include <KEduVocExpression>
#include <KEduVocIdentifier>
#include <KEduVocLesson>
#include <KEduVocTranslation>

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>

namespace {

QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else
            out += c;
    }
    return out;
}

void print(const QStringList& cells)
{
    QStringList out;
    for (const QString& cell : cells)
        out.append(escaped(cell));
    const QByteArray line = out.join(QLatin1Char('\t')).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvtml_oracle FILE...\n");
        return 64;
    }
    for (int f = 1; f < argc; ++f) {
        const QString path = QString::fromLocal8Bit(argv[f]);
        KEduVocDocument document;
        const auto result = document.open(QUrl::fromLocalFile(path), KEduVocDocument::FileOpenReadOnly);
        if (result != KEduVocDocument::NoError) {
            print({QStringLiteral("file"), path, QStringLiteral("refused"), KEduVocDocument::errorDescription(result)});
            continue;
        }
        print({QStringLiteral("file"), path, QStringLiteral("opened")});
        print({QStringLiteral("title"), document.title()});
        const int languages = document.identifierCount();
        for (int i = 0; i < languages; ++i)
            print({QStringLiteral("lang"), QString::number(i), document.identifier(i).locale(),
                document.identifier(i).name()});
        const QList<KEduVocExpression*> entries = document.lesson()->entries(KEduVocContainer::Recursive);
        for (KEduVocExpression* entry : entries) {
            QStringList cells{QStringLiteral("entry")};
            for (int i = 0; i < languages; ++i) {
                KEduVocTranslation* t = entry->translation(i);
                cells << (t ? t->text() : QString()) << (t ? t->comment() : QString()) << (t ? t->example() : QString())
                      << (t ? t->paraphrase() : QString());
            }
            print(cells);
        }
    }
    return 0;
}
