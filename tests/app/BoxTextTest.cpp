// Texts between the tag and the boxes: UTF-8 both ways, a box ending at a
// zero byte, and the track number that Save works out.
#include "app/window/BoxText.h"
#include "tag/format/Text.h"

#include "Fixtures.h"

#include <QTest>

class BoxTextTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a function once for each row that its _data partner adds, and names the row in
    // a failure.
    void boxTakesTextUpToFirstZeroByte_data();
    void boxTakesTextUpToFirstZeroByte();
    void everyCharacterComesBackUnchanged();
    void trackNumber_data();
    void trackNumber();
};

void BoxTextTest::boxTakesTextUpToFirstZeroByte_data()
{
    QTest::addColumn<QByteArray>("tagText");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QByteArray("Song") << QStringLiteral("Song");
    QTest::newRow("empty") << QByteArray() << QString();
    // The length is given because a QByteArray made from a plain literal ends at the first zero
    // byte.
    QTest::newRow("zero inside") << QByteArray("AB\0CD", 5) << QStringLiteral("AB");
    QTest::newRow("zero first") << QByteArray("\0abc", 4) << QString();
    // 4 + 1 + 11 bytes. Only the description in front of the zero shows, not the comment behind
    // it.
    QTest::newRow("comment with description") << QByteArray("Desc\0The comment", 16) << QStringLiteral("Desc");
    QTest::newRow("Latin-1 letters") << QByteArray("\xC3\xA9t\xC3\xA9 \xC2\xA9") << QStringLiteral(u"été ©");
    QTest::newRow("Cyrillic") << QByteArray("\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE") << QStringLiteral(u"Кино");
    QTest::newRow("Japanese") << QByteArray("\xE6\x9D\xB1\xE4\xBA\xAC") << QStringLiteral(u"東京");
    // One character of four UTF-8 bytes, which a QString holds as two UTF-16 units.
    QTest::newRow("above U+FFFF") << QByteArray("a\xF0\x9F\x8E\xB5") << QStringLiteral(u"a🎵");
    // The bytes are D0 9A 00 78: \0 ends before the x, which is a letter of its own.
    QTest::newRow("zero after a character beyond ASCII") << QByteArray("\xD0\x9A\0x", 4) << QStringLiteral(u"К");
}

void BoxTextTest::boxTakesTextUpToFirstZeroByte()
{
    QFETCH(QByteArray, tagText);
    QFETCH(QString, shown);
    QCOMPARE(BoxText(Bytes(tagText)), shown);
}

void BoxTextTest::everyCharacterComesBackUnchanged()
{
    // Characters of one to four UTF-8 bytes, with a control character at the end: only a zero byte
    // ends a box.
    const QString shown = QStringLiteral(u"ÿ Łódź — Группа крови 東京 עברית 🎵\u0001");
    const std::string tagText = TagText(shown);
    const QByteArray utf8 = shown.toUtf8();
    // Compared with Qt's own conversion before the way back is tried, so that two mistakes that
    // cancel out cannot pass.
    QCOMPARE(tagText, std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    QCOMPARE(BoxText(tagText), shown);
}

void BoxTextTest::trackNumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("track");

    QTest::newRow("7") << QStringLiteral("7") << 7;
    QTest::newRow("1") << QStringLiteral("1") << 1;
    QTest::newRow("255") << QStringLiteral("255") << 255;
    QTest::newRow("leading spaces") << QStringLiteral("  12") << 12;
    QTest::newRow("plus sign") << QStringLiteral("+9") << 9;
    QTest::newRow("leading zero") << QStringLiteral("007") << 7;
    // 1 * 16 + 10 = 26, the same for each hexadecimal prefix.
    QTest::newRow("dollar hex") << QStringLiteral("$1A") << 26;
    QTest::newRow("0x hex") << QStringLiteral("0x1A") << 26;
    QTest::newRow("X hex") << QStringLiteral("XFF") << 255;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    // 0 is the answer for every text that gives no track from 1 to 255.
    QTest::newRow("negative") << QStringLiteral("-3") << 0;
    QTest::newRow("word") << QStringLiteral("seven") << 0;
    // Spaces are allowed in front of the number but not behind it.
    QTest::newRow("trailing space") << QStringLiteral("12 ") << 0;
    QTest::newRow("slash") << QStringLiteral("3/12") << 0;
    QTest::newRow("tab before") << QStringLiteral("\t5") << 0;
    // Above 255 there is no track, not the low eight bits (256 -> 0, 300 -> 44).
    QTest::newRow("256") << QStringLiteral("256") << 0;
    QTest::newRow("300") << QStringLiteral("300") << 0;
    QTest::newRow("hex 100") << QStringLiteral("$100") << 0;
    QTest::newRow("largest int") << QStringLiteral("2147483647") << 0;
    // One more than a 32-bit int holds; it must not wrap round to another number.
    QTest::newRow("beyond int") << QStringLiteral("2147483648") << 0;
    // Its low eight bits are 255, so cutting the value down before checking its range would give a
    // track.
    QTest::newRow("hex pattern negative") << QStringLiteral("$FFFFFFFF") << 0;
}

void BoxTextTest::trackNumber()
{
    QFETCH(QString, box);
    QFETCH(int, track);
    // What Save makes of the track box.
    QCOMPARE(int(ID3v2::TrackFromText(TagText(box))), track);
}

// Only strings are converted here, so the test runs without a display.
QTEST_GUILESS_MAIN(BoxTextTest)
#include "BoxTextTest.moc"
