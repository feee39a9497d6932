// Texts between the tag and the boxes: one byte a character, a box ending at
// a zero byte, the track number that Save works out, and the characters a
// box refuses.
#include "app/BoxText.h"
#include "app/Latin1Validator.h"
#include "tag/format/Text.h"

#include "Fixtures.h"

#include <QTest>

class BoxTextTest : public QObject {
    Q_OBJECT
private slots:
    void boxTakesTextUpToFirstZeroByte_data();
    void boxTakesTextUpToFirstZeroByte();
    void everyNonZeroByteComesBackUnchanged();
    void trackNumber_data();
    void trackNumber();
    void validator_data();
    void validator();
};

void BoxTextTest::boxTakesTextUpToFirstZeroByte_data()
{
    QTest::addColumn<QByteArray>("tagText");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QByteArray("Song") << QStringLiteral("Song");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("zero inside") << QByteArray("AB\0CD", 5) << QStringLiteral("AB");
    QTest::newRow("zero first") << QByteArray("\0abc", 4) << QString();
    QTest::newRow("comment with description") << QByteArray("Desc\0The comment", 16) << QStringLiteral("Desc");
    QTest::newRow("Latin-1 bytes") << QByteArray("\xE9t\xE9 \xA9", 5) << QStringLiteral(u"été ©");
    QTest::newRow("byte 255") << QByteArray("\xFF") << QStringLiteral(u"ÿ");
}

void BoxTextTest::boxTakesTextUpToFirstZeroByte()
{
    QFETCH(QByteArray, tagText);
    QFETCH(QString, shown);
    QCOMPARE(BoxText(Bytes(tagText)), shown);
}

void BoxTextTest::everyNonZeroByteComesBackUnchanged()
{
    std::string all;
    for (int byte = 1; byte <= 255; ++byte)
        all.push_back(static_cast<char>(byte));
    const QString shown = BoxText(all);
    QCOMPARE(shown.size(), qsizetype(255));
    QCOMPARE(shown.at(232), QChar(0xE9));  // byte 233, é
    QCOMPARE(TagText(shown), all);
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
    QTest::newRow("dollar hex") << QStringLiteral("$1A") << 26;
    QTest::newRow("0x hex") << QStringLiteral("0x1A") << 26;
    QTest::newRow("X hex") << QStringLiteral("XFF") << 255;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("negative") << QStringLiteral("-3") << 0;
    QTest::newRow("word") << QStringLiteral("seven") << 0;
    QTest::newRow("trailing space") << QStringLiteral("12 ") << 0;
    QTest::newRow("slash") << QStringLiteral("3/12") << 0;
    QTest::newRow("tab before") << QStringLiteral("\t5") << 0;
    // Above 255 there is no track, not the low eight bits (256 -> 0, 300 -> 44).
    QTest::newRow("256") << QStringLiteral("256") << 0;
    QTest::newRow("300") << QStringLiteral("300") << 0;
    QTest::newRow("hex 100") << QStringLiteral("$100") << 0;
    QTest::newRow("largest int") << QStringLiteral("2147483647") << 0;
    QTest::newRow("beyond int") << QStringLiteral("2147483648") << 0;
    QTest::newRow("hex pattern negative") << QStringLiteral("$FFFFFFFF") << 0;
}

void BoxTextTest::trackNumber()
{
    QFETCH(QString, box);
    QFETCH(int, track);
    // What Save makes of the track box.
    QCOMPARE(int(ID3v2::TrackFromText(TagText(box))), track);
}

void BoxTextTest::validator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("ASCII") << QStringLiteral("Morning Song") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("Latin-1 letters") << QStringLiteral(u"Café Müller ß") << true;
    QTest::newRow("U+00FF") << QStringLiteral(u"ÿ") << true;
    QTest::newRow("U+0100") << QStringLiteral(u"Ā") << false;
    QTest::newRow("euro sign") << QStringLiteral(u"5 €") << false;
    QTest::newRow("Cyrillic") << QStringLiteral(u"Песня") << false;
    QTest::newRow("outside the BMP") << QStringLiteral(u"🎵") << false;
    QTest::newRow("zero character") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false;
}

void BoxTextTest::validator()
{
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    const TLatin1Validator validator;
    int pos = 0;
    QCOMPARE(validator.validate(input, pos) == QValidator::Acceptable, accepted);
    QCOMPARE(validator.validate(input, pos) == QValidator::Invalid, !accepted);
}

QTEST_GUILESS_MAIN(BoxTextTest)
#include "BoxTextTest.moc"
