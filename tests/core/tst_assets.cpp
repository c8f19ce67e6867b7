// The pictures and sounds the programs load from their own folder, and the pictures compiled in
// through art.qrc. The core tests link no Qt Gui, so image sizes and sound formats are read from the
// file headers by hand.

#include "support/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSize>
#include <QtEndian>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

quint32 be32(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}
quint16 be16(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}
quint32 le32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

std::optional<QSize> pngSize(const QByteArray& b)
{
    if (b.size() < 24 || !b.startsWith("\x89PNG\r\n\x1a\n") || b.mid(12, 4) != "IHDR")
        return std::nullopt;
    return QSize(int(be32(b, 16)), int(be32(b, 20)));
}

// Walks the marker segments up to the first start-of-frame.
std::optional<QSize> jpegSize(const QByteArray& b)
{
    if (!b.startsWith("\xff\xd8"))
        return std::nullopt;
    qsizetype at = 2;
    while (at + 9 <= b.size()) {
        if (quint8(b[at]) != 0xff)
            return std::nullopt;
        const quint8 marker = quint8(b[at + 1]);
        const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8
                                  && marker != 0xcc;
        if (startOfFrame)
            return QSize(be16(b, at + 7), be16(b, at + 5));
        at += 2 + be16(b, at + 2);
    }
    return std::nullopt;
}

struct Wave
{
    quint16 format = 0;
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
    QByteArray data;
};

std::optional<Wave> parseWave(const QByteArray& b)
{
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wave wave;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = le32(b, at + 4);
        const qsizetype body = at + 8;
        if (body + size > b.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            wave.format = le16(b, body);
            wave.channels = le16(b, body + 2);
            wave.rate = le32(b, body + 4);
            wave.blockAlign = le16(b, body + 12);
            wave.bits = le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wave.data = b.mid(body, size);
        }
        at = body + size + (size & 1);
    }
    if (!haveFormat || wave.data.isEmpty())
        return std::nullopt;
    return wave;
}

// Byte fixtures with embedded zeros, taking their length from the literal.
template <qsizetype N> QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QString binFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace

class TestAssets final : public QObject
{
    Q_OBJECT

private slots:
    void headerReaders_data();
    void headerReaders();
    void wallpaperCoversTheForm();
    void sounds_data();
    void sounds();
    void compiledInPictures_data();
    void compiledInPictures();
};

// The readers decide every verdict below, so they must refuse what is not a picture or a sound.
void TestAssets::headerReaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("png");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<bool>("wave");

    const QByteArray png = bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x18");
    const QByteArray jpeg = bytes("\xff\xd8\xff\xe0\0\x04xx\xff\xc0\0\x11\x08\0\x18\0\x30");
    const QByteArray wave = bytes("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0"
                                  "data\x02\0\0\0\0\0");
    QTest::addRow("png") << png << true << false << false;
    QTest::addRow("jpeg") << jpeg << false << true << false;
    QTest::addRow("wave") << wave << false << false << true;
    QTest::addRow("empty") << QByteArray() << false << false << false;
    QTest::addRow("png cut short") << png.left(20) << false << false << false;
    QTest::addRow("wave chunk longer than the file") << wave.left(44) << false << false << false;
    QTest::addRow("wave without data") << wave.left(36) << false << false << false;
}

void TestAssets::headerReaders()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, png);
    QFETCH(bool, jpeg);
    QFETCH(bool, wave);
    QCOMPARE(pngSize(bytes).has_value(), png);
    QCOMPARE(jpegSize(bytes).has_value(), jpeg);
    QCOMPARE(parseWave(bytes).has_value(), wave);
    if (png)
        QCOMPARE(*pngSize(bytes), QSize(48, 24));
    if (jpeg)
        QCOMPARE(*jpegSize(bytes), QSize(48, 24));
    if (wave)
        QCOMPARE(parseWave(bytes)->rate, 44100u);
}

// The study view draws the default wallpaper unscaled at its top-left corner, under a frame of fixed
// width 1044 and a form some 660 pixels high: anything smaller leaves a bare strip.
void TestAssets::wallpaperCoversTheForm()
{
    const QString path = binFolder() + u"/Pic/SummerSea01.jpg"_s;
    const std::optional<QSize> size = jpegSize(fileBytes(path));
    QVERIFY2(size, qPrintable(path + u" is missing or no JPEG"_s));
    QVERIFY2(size->width() >= 1044 && size->height() >= 660,
        qPrintable(u"%1 x %2"_s.arg(size->width()).arg(size->height())));
}

void TestAssets::sounds_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Quiz_Right01.wav", "Quiz_False01.wav", "beep.wav"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void TestAssets::sounds()
{
    QFETCH(QString, name);
    const QString path = binFolder() + u"/BGM/"_s + name;
    const std::optional<Wave> wave = parseWave(fileBytes(path));
    QVERIFY2(wave, qPrintable(path + u" is missing or no WAV file"_s));
    QCOMPARE(wave->format, quint16(1)); // plain PCM, which every player opens
    QCOMPARE(wave->channels, quint16(1));
    QCOMPARE(wave->rate, 44100u);
    QCOMPARE(wave->bits, quint16(16));
    QCOMPARE(wave->blockAlign, quint16(2));
    QCOMPARE(wave->data.size() % 2, 0);

    const qsizetype samples = wave->data.size() / 2;
    QVERIFY2(samples < 44100, qPrintable(u"%1 samples"_s.arg(samples)));
    auto sample = [&](qsizetype i) { return qint16(le16(wave->data, i * 2)); };
    int peak = 0;
    for (qsizetype i = 0; i < samples; ++i)
        peak = std::max(peak, std::abs(int(sample(i))));
    QVERIFY2(peak > 3000, "the sound is (nearly) silent");
    // Starting or stopping away from zero is what makes a click.
    QVERIFY2(std::abs(sample(0)) < 300, qPrintable(u"first sample %1"_s.arg(sample(0))));
    QVERIFY2(std::abs(sample(samples - 1)) < 300, qPrintable(u"last sample %1"_s.arg(sample(samples - 1))));
}

void TestAssets::compiledInPictures_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QSize>("size");

    for (const char* state : {"normal", "pressed", "focused", "disabled"})
        QTest::addRow("speak_%s", state) << u"speak_%1.png"_s.arg(QLatin1StringView(state)) << QSize(48, 24);
    QTest::addRow("ring") << u"ring.png"_s << QSize(128, 128);
    QTest::addRow("plaster") << u"plaster.png"_s << QSize(128, 128);
    QTest::addRow("registration background") << u"userrec_bg.png"_s << QSize(650, 520);
    // Every button of both programs' toolbars (the viewer's user choice is 32774).
    for (int command : {32777, 32778, 32779, 32780, 32789, 32790, 32830, 32832, 32781, 32791, 32793, 32798, 32796,
             32801, 32784, 32786, 57607, 57664, 32772, 32774}) {
        QTest::addRow("tb_%d", command) << u"tb_%1.png"_s.arg(command) << QSize(16, 16);
        QTest::addRow("tb24_%d", command) << u"tb24_%1.png"_s.arg(command) << QSize(24, 24);
    }
    for (int size : {32, 48}) {
        QTest::addRow("lexfolio_%d", size) << u"lexfolio_%1.png"_s.arg(size) << QSize(size, size);
        QTest::addRow("markscope_%d", size) << u"markscope_%1.png"_s.arg(size) << QSize(size, size);
    }
    for (int n = 1; n <= 10; ++n)
        QTest::addRow("ball_%d", n) << u"ball_%1.png"_s.arg(n) << QSize(16, 16);
    // The search list's image lists: ten 16 x 16 balls, four 32 x 32 pictures.
    QTest::addRow("bitmap 312") << u"bitmap_312.png"_s << QSize(160, 16);
    QTest::addRow("bitmap 311") << u"bitmap_311.png"_s << QSize(128, 32);
}

// The programs ask for these by their resource names; a name missing from art.qrc or a picture of
// the wrong size shows up only as an empty or misplaced image at run time.
void TestAssets::compiledInPictures()
{
    QFETCH(QString, alias);
    QFETCH(QSize, size);
    const QString qrc = QFINDTESTDATA("../../assets/art/art.qrc");
    QVERIFY2(!qrc.isEmpty(), "art.qrc not found");
    const QString text = QString::fromUtf8(fileBytes(qrc));
    QVERIFY(text.contains(u"<qresource prefix=\"/art\">"_s));
    const QRegularExpression entry(u"<file alias=\"%1\">([^<]+)</file>"_s.arg(QRegularExpression::escape(alias)));
    const QRegularExpressionMatch match = entry.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(alias + u" is not in art.qrc"_s));
    const QString file = QFileInfo(qrc).absolutePath() + u'/' + match.captured(1);
    const std::optional<QSize> found = pngSize(fileBytes(file));
    QVERIFY2(found, qPrintable(file + u" is missing or no PNG"_s));
    QCOMPARE(*found, size);
}

QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"
