// A question about the shown file waits for its answer: keys pressed while
// it is up (an arrow key held down in the file list, or pressed again) do
// not move its focus, so Enter presses the default; the file list shows
// the file asked about until the answer lets the window go on.
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <unistd.h>

#include <cstdlib>

namespace {

QByteArray TitledTag(const QByteArray& title)
{
    return TagOf(3, TextFrame("TIT2", title) + TextFrame("TPE1", "Artist"));
}

QString Chosen(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

}  // namespace

class QuestionKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { folder_.Remove(); }

    void arrowKeysLeaveTheFocusOnTheDefault_data();
    void arrowKeysLeaveTheFocusOnTheDefault();
    void downPressedFastThenEnterSavesTheEdits();
    void afterCancelTheListMovesOnFromTheFileAskedAbout();
    void onlyABoxThatDiffersFromWhatItShowedIsAnEdit();
    void theFolderAndDriveListsShowWhereTheWindowIsWhileAsked_data();
    void theFolderAndDriveListsShowWhereTheWindowIsWhileAsked();

private:
    TestFolder folder_;
};

void QuestionKeysTest::init()
{
    QVERIFY(folder_.Renew());
    WriteFile(folder_.PathOf("a.mp3"), TitledTag("Title A") + Audio());
    WriteFile(folder_.PathOf("b.mp3"), TitledTag("Title B") + Audio());
    WriteFile(folder_.PathOf("c.mp3"), TitledTag("Title C") + Audio());
    WriteFile(folder_.PathOf("d.mp3"), Audio());
}

void QuestionKeysTest::arrowKeysLeaveTheFocusOnTheDefault_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QList<Qt::Key>>("keys");  // pressed on the box before Enter
    for (const char* question : {"leave", "remove"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Down twice").arg(question)))
            << question << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down};
        QTest::newRow(qPrintable(QStringLiteral("%1, Up").arg(question))) << question << QList<Qt::Key>{Qt::Key_Up};
        QTest::newRow(qPrintable(QStringLiteral("%1, Right and Left").arg(question)))
            << question << QList<Qt::Key>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left};
    }
}

// Enter after arrow keys presses the default: Save for edits about to be
// left, Cancel for Remove.
void QuestionKeysTest::arrowKeysLeaveTheFocusOnTheDefault()
{
    QFETCH(QString, question);
    QFETCH(QList<Qt::Key>, keys);
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Enter);
    catcher.PressFirst(keys);
    window.ClickFile("b.mp3");
    if (question == "leave") {
        window.Type("TitleEdit", QStringLiteral("Mine"));
        window.ClickFile("c.mp3");
    } else {
        window.ClickButton("RemoveButton");
    }
    QCOMPARE(catcher.Boxes().size(), std::size_t{1});
    const CaughtBox& box = catcher.Boxes().front();
    const QString byDefault = question == "leave" ? QStringLiteral("Save") : QStringLiteral("Cancel");
    QCOMPARE(box.defaultButton, byDefault);
    QCOMPARE(box.focusedButton, byDefault);
    QVERIFY(box.closedByAnswer);
    TID3v2 file;
    QVERIFY(file.ReadTag(QFile::encodeName(folder_.PathOf("b.mp3")).toStdString()));
    QVERIFY(file.Exists());
    QCOMPARE(QString::fromStdString(file.Title()), question == "leave" ? QStringLiteral("Mine") : QStringLiteral("Title B"));
}

// A user browsing with Down who has edited the file: the first press asks,
// the next two land on the question, Enter saves; the list shows the file
// asked about while the question is up, and the row chosen once saved.
void QuestionKeysTest::downPressedFastThenEnterSavesTheEdits()
{
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Enter);
    catcher.PressFirst({Qt::Key_Down, Qt::Key_Down});
    QListWidget* files = window.List("FileList");
    QStringList chosenWhileUp;
    catcher.WhileUp([&] { chosenWhileUp << Chosen(*files); });
    window.ClickFile("a.mp3");
    window.Type("TitleEdit", QStringLiteral("Mine"));
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);

    QCOMPARE(catcher.Texts(), QStringList{"Save the changes to the file: " + folder_.PathOf("a.mp3") +
                                          "\nThe boxes hold edits that were not saved; they are lost unless saved."});
    QCOMPARE(chosenWhileUp, QStringList{"a.mp3"});
    QCOMPARE(Chosen(*files), QStringLiteral("b.mp3"));
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Title B"));
    COMPARE_MUTAGEN_FIELDS(folder_.PathOf("a.mp3"), (QStringList{"Mine", "Artist", "", "", "", "", ""}));
}

// Cancel keeps the file asked about chosen, with the edits; the next Down
// moves on from its row, not from the row the first Down reached.
void QuestionKeysTest::afterCancelTheListMovesOnFromTheFileAskedAbout()
{
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    catcher.AnswerQuestionsWith(QStringLiteral("Cancel"));
    catcher.PressFirst({Qt::Key_Down});
    QListWidget* files = window.List("FileList");
    QStringList chosenWhileUp;
    catcher.WhileUp([&] { chosenWhileUp << Chosen(*files); });
    window.ClickFile("a.mp3");
    window.Type("TitleEdit", QStringLiteral("Mine"));
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    QCOMPARE(catcher.Boxes().size(), std::size_t{1});
    QCOMPARE(Chosen(*files), QStringLiteral("a.mp3"));
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Mine"));

    catcher.AnswerQuestionsWith(QStringLiteral("Discard"));
    QTest::keyClick(files, Qt::Key_Down);
    QCOMPARE(catcher.Boxes().size(), std::size_t{2});
    QCOMPARE(chosenWhileUp, (QStringList{"a.mp3", "a.mp3"}));
    QCOMPARE(Chosen(*files), QStringLiteral("b.mp3"));
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Title B"));
    QCOMPARE(ReadFile(folder_.PathOf("a.mp3")), TitledTag("Title A") + Audio());
}

// A box typed into and back to the text it showed holds no edit: leaving
// asks nothing. A box that differs asks, whichever box it is.
void QuestionKeysTest::onlyABoxThatDiffersFromWhatItShowedIsAnEdit()
{
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    catcher.AnswerQuestionsWith(QStringLiteral("Discard"));
    window.ClickFile("a.mp3");
    window.Type("TitleEdit", QStringLiteral("Typed"));
    window.Type("TitleEdit", QStringLiteral("Title A"));
    window.ClickFile("b.mp3");
    QCOMPARE(catcher.Texts(), QStringList());
    qsizetype asked = 0;
    QString other = QStringLiteral("a.mp3");
    for (const char* box : {"TitleEdit", "ArtistEdit", "AlbumEdit", "TrackEdit", "YearEdit", "GenreEdit", "CommentEdit"}) {
        window.Type(box, QStringLiteral("7"));
        window.ClickFile(other);
        QCOMPARE(catcher.Texts().size(), ++asked);
        QCOMPARE(Chosen(*window.List("FileList")), other);
        other = other == "a.mp3" ? QStringLiteral("b.mp3") : QStringLiteral("a.mp3");
    }
}

void QuestionKeysTest::theFolderAndDriveListsShowWhereTheWindowIsWhileAsked_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");
    for (const char* how : {"a subfolder", "the root volume"})
        for (const char* answer : {"Cancel", "Discard"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(how, answer))) << how << answer;
}

// Leaving the folder with edits: while the question is up, the folder and
// drive lists still show the folder the file is in; afterwards, the
// answer's. The drive is a file system of its own, mounted under /mnt.
void QuestionKeysTest::theFolderAndDriveListsShowWhereTheWindowIsWhileAsked()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QString start = folder_.Path();
    QByteArray mountPoint;
    const auto unmount = qScopeGuard([&mountPoint] {
        if (!mountPoint.isEmpty()) {
            QProcess::execute(QStringLiteral("umount"), {QString::fromLocal8Bit(mountPoint)});
            QDir().rmdir(QString::fromLocal8Bit(mountPoint));
        }
    });
    if (how == "the root volume") {
        if (geteuid() != 0)
            QSKIP("mounting a file system takes root");
        QByteArray point("/mnt/lumbrel-drive-XXXXXX");
        if (mkdtemp(point.data()) == nullptr)
            QSKIP("no folder can be made under /mnt");
        mountPoint = point;
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "lumbrel", QString::fromLocal8Bit(point)}) != 0)
            QSKIP("no tmpfs can be mounted here");
        start = QString::fromLocal8Bit(point);
        WriteFile(start + "/a.mp3", TitledTag("Title A") + Audio());
    }
    QVERIFY(QDir(start).mkdir(QStringLiteral("sub")));
    WindowDriver window(start);
    MessageBoxCatcher catcher;
    catcher.AnswerQuestionsWith(answer);
    QListWidget* folders = window.List("FolderList");
    auto* drives = qobject_cast<QComboBox*>(window.Control("DriveList"));
    const QString folderBefore = folders->currentItem()->text();
    const QString driveBefore = drives->currentText();
    QStringList whileUp;
    catcher.WhileUp([&] { whileUp << folders->currentItem()->text() << drives->currentText(); });
    window.ClickFile("a.mp3");
    window.Type("TitleEdit", QStringLiteral("Mine"));
    if (how == "a subfolder") {
        window.DoubleClickFolder("sub");
    } else {
        QCOMPARE(driveBefore, QString::fromLocal8Bit(mountPoint));
        QCOMPARE(drives->itemText(0), QStringLiteral("/"));
        drives->showPopup();
        QAbstractItemView* view = drives->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    }
    QCOMPARE(catcher.Boxes().size(), std::size_t{1});
    QCOMPARE(whileUp, (QStringList{folderBefore, driveBefore}));
    const bool stayed = answer == "Cancel";
    QCOMPARE(folders->currentItem()->text() == folderBefore, stayed);
    if (how == "the root volume")
        QCOMPARE(drives->currentText() == driveBefore, stayed);
}

QTEST_MAIN(QuestionKeysTest)
#include "QuestionKeysTest.moc"
