// The window and the ID3v1 tag at the end of a file, and the window and a
// read-only file: what is shown, what is asked, what the file holds after.
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TagFixtures.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

// The defaults matter to the expected values: genre 17 is shown as "Rock", and track 0 as an empty
// box.
QByteArray Id3v1(const char* title, int track = 0, int genre = 17)
{
    return QtBytes(fixtures::Id3v1Tag(title, "Artist", "Album", "1999", "Comment", track, genre));
}

// Only a title, so that empty artist and album boxes show that nothing was filled in from the
// ID3v1 tag.
const QByteArray kV2 = TagOf(3, TextFrame("TIT2", "Title"));

// The exact wording expected both as tool tip and as accessible description, for a file whose only
// tag is at its end. The next text is for a file with both tags.
const QString kAboutOnly = QStringLiteral(
    "The fields come from the ID3v1 tag at the end of the file. A Save writes them as an ID3v2.3 tag, and keeps "
    "the ID3v1 tag in step.");
const QString kAboutBoth = QStringLiteral(
    "The file also ends with an ID3v1 tag, which follows each Save and Remove: a Save writes it anew from the seven "
    "fields, a Remove removes it.");

// Masks out the kind of the file and keeps the permission bits: a regular file of mode 0100444
// gives 0444.
mode_t ModeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

}  // namespace

class MainFormId3v1Test : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row, so each starts with a fresh folder.
    void init() { QVERIFY(folder_.Renew()); }
    void cleanup() { folder_.Remove(); }

    void theTagInformationTellsOfTheId3v1Tag_data();
    void theTagInformationTellsOfTheId3v1Tag();
    void aFileWithOnlyAnId3v1TagIsShownAndSaved();
    void removeNamesWhatGoes_data();
    void removeNamesWhatGoes();
    void aReadOnlyFileIsAskedFor_data();
    void aReadOnlyFileIsAskedFor();

private:
    TestFolder folder_;
};

void MainFormId3v1Test::theTagInformationTellsOfTheId3v1Tag_data()
{
    // The whole content of the file. The boxes are listed as the window shows them: tag exists,
    // version, size, title, artist, album, track, year, genre, comment.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("about");  // the tool tip and accessible description
    // "Tag exists" says "No" although the fields are filled, because that box and the two beside
    // it speak of the ID3v2 tag alone.
    QTest::newRow("only an ID3v1 tag")
        << Audio() + Id3v1("Old", 4, 17)
        << QStringList{"No", "", "", "Old", "Artist", "Album", "4", "1999", "Rock", "Comment"} << kAboutOnly;
    // The two tags are not merged. The ID3v1 tag here has an artist and an album, yet those boxes
    // stay empty because the tag at the start has none.
    QTest::newRow("both: the fields of the tag at the start")
        << kV2 + Audio() + Id3v1("Old")
        << QStringList{"Yes", "2.3", QString::number(kV2.size()) + " bytes", "Title", "", "", "", "", "", ""}
        << kAboutBoth;
    QTest::newRow("neither") << Audio() << NoTagBoxes() << QString();
}

void MainFormId3v1Test::theTagInformationTellsOfTheId3v1Tag()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, boxes);
    QFETCH(QString, about);
    WriteFile(folder_.PathOf("a.mp3"), file);
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("a.mp3");
    QCOMPARE(window.Boxes(), boxes);
    QCOMPARE(window.Box("TagExistsValue")->toolTip(), about);
    QCOMPARE(window.Box("TagExistsValue")->accessibleDescription(), about);
    QCOMPARE(catcher.Texts(), QStringList());
}

// Saved, the fields go into an ID3v2.3 tag at the start, and the ID3v1 tag
// at the end follows them.
void MainFormId3v1Test::aFileWithOnlyAnId3v1TagIsShownAndSaved()
{
    WriteFile(folder_.PathOf("a.mp3"), Audio() + Id3v1("Old"));
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("a.mp3");
    window.Type("TitleEdit", QStringLiteral("New"));
    window.ClickButton("SaveButton");

    QCOMPARE(catcher.Texts(), QStringList());
    // No track frame is expected, since the ID3v1 tag has track 0. The comment frame needs its
    // length given because of the zero bytes in it: 1 for the encoding, 3 for the language, 1
    // ending an empty description and 7 for "Comment" make 12.
    const QByteArray v2 = TagOf(3, TextFrame("TIT2", "New") + TextFrame("TPE1", "Artist") +
                                       TextFrame("TALB", "Album") + TextFrame("TYER", "1999") +
                                       TextFrame("TCON", "Rock") + Frame("COMM", QByteArray("\0eng\0Comment", 12)));
    // Compares the file from end to end: the new tag in front, the audio once and unchanged, and a
    // single ID3v1 tag that differs from the old one only in its title.
    QCOMPARE(ReadFile(folder_.PathOf("a.mp3")), v2 + Audio() + Id3v1("New"));
    QCOMPARE(window.Boxes(), (QStringList{"Yes", "2.3", QString::number(v2.size()) + " bytes", "New", "Artist",
                                          "Album", "", "1999", "Rock", "Comment"}));
    // The text changes with the file: after the save it has both tags.
    QCOMPARE(window.Box("TagExistsValue")->toolTip(), kAboutBoth);
}

void MainFormId3v1Test::removeNamesWhatGoes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("audio");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("remove");
    // Both questions end in a newline because the test appends the path of the file to them.
    const QString both = QStringLiteral(
        "Remove the whole tag of this file, and its ID3v1 tag at the end? Its seven fields and every other frame "
        "(cover art, lyrics) are deleted.\n");
    const QString only = QStringLiteral("Remove the ID3v1 tag at the end of this file? Its fields are deleted.\n");
    for (const bool remove : {true, false}) {
        const char* answer = remove ? ", Remove" : ", Cancel";
        QTest::newRow(qPrintable(QStringLiteral("both") + answer))
            << kV2 + Audio() + Id3v1("Old") << Audio() << both << remove;
        QTest::newRow(qPrintable(QStringLiteral("only an ID3v1 tag") + answer))
            << Audio() + Id3v1("Old") << Audio() << only << remove;
    }
}

void MainFormId3v1Test::removeNamesWhatGoes()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, audio);
    QFETCH(QString, question);
    QFETCH(bool, remove);
    WriteFile(folder_.PathOf("a.mp3"), file);
    WindowDriver window(folder_.Path());
    // Escape answers whatever has no named answer, so the Cancel rows need nothing more. The other
    // rows name the button "Remove".
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Escape);
    if (remove)
        catcher.AnswerQuestionsWith(QStringLiteral("Remove"));
    window.ClickFile("a.mp3");
    window.ClickButton("RemoveButton");

    QCOMPARE(catcher.Texts(), QStringList{question + folder_.PathOf("a.mp3")});
    VerifyQuestionBox(catcher.Boxes()[0], {"Remove", "Cancel"}, "Cancel", "Cancel");
    // Remove leaves the audio alone, with neither tag. Cancel leaves each byte as it was.
    QCOMPARE(ReadFile(folder_.PathOf("a.mp3")), remove ? audio : file);
    if (remove) {
        QCOMPARE(window.Boxes(), NoTagBoxes());
        QCOMPARE(window.Box("TagExistsValue")->toolTip(), QString());
    }
}

void MainFormId3v1Test::aReadOnlyFileIsAskedFor_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("changed");
    // The first letter tells the rows apart: 'S' of "Save" means the file changes, 'C' of "Cancel"
    // that it does not. The removal rows below do the same with 'R'.
    for (const char* answer : {"Save", "Cancel"})
        QTest::newRow(qPrintable(QStringLiteral("Save, ") + answer))
            << "SaveButton" << "The file is read-only. Save the tag anyway?" << answer << (answer[0] == 'S');
    for (const char* answer : {"Remove", "Cancel"})
        QTest::newRow(qPrintable(QStringLiteral("Remove, ") + answer))
            << "RemoveButton" << "The file is read-only. Remove the tag anyway?" << answer << (answer[0] == 'R');
}

// Asked first, Cancel the default; once saved or removed, the file is as
// read-only as before.
void MainFormId3v1Test::aReadOnlyFileIsAskedFor()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(bool, changed);
    const QString path = folder_.PathOf("a.mp3");
    const QByteArray file = kV2 + Audio();
    WriteFile(path, file);
    // The permissions are taken away only after the file is written, as writing it needs them.
    // What remains is mode 0444.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Escape);
    // The removal's own question comes after, and is answered the same way.
    catcher.AnswerQuestionsWith(answer);
    window.ClickFile("a.mp3");
    const bool save = button == QStringLiteral("SaveButton");
    if (save)
        window.Type("TitleEdit", QStringLiteral("New"));
    window.ClickButton(qPrintable(button));

    // Checked first, because the next lines index into the lists.
    QVERIFY(!catcher.Boxes().empty());
    QCOMPARE(catcher.Texts()[0], question + QLatin1Char('\n') + path);
    VerifyQuestionBox(catcher.Boxes()[0], {save ? "Save" : "Remove", "Cancel"}, "Cancel", "Cancel");
    // Two boxes only when a removal is confirmed: the read-only question, then the removal's own.
    // A confirmed save shows one, and a Cancel stops at the first.
    QCOMPARE(catcher.Boxes().size(), std::size_t(changed && !save ? 2 : 1));
    // A save replaces the tag by one with the typed title, and a removal leaves the audio. The old
    // tag had only a title, so no other frame is expected.
    const QByteArray after = save ? TagOf(3, TextFrame("TIT2", "New")) + Audio() : Audio();
    QCOMPARE(ReadFile(path), changed ? after : file);
    // Holds for all rows: where the file was written, its mode must have been put back.
    QCOMPARE(ModeOf(path), mode_t(0444));
    if (save && !changed) {
        QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("New"));  // the edit stays, to be saved later
    }
}

QTEST_MAIN(MainFormId3v1Test)
#include "MainFormId3v1Test.moc"
