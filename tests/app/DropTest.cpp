// Files, folders and texts dropped on the window, delivered as Qt delivers
// a drag from a file manager: to the widget under the pointer that takes
// drops, or else to the nearest one above it that does.
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "app/controls/FolderList.h"
#include "app/window/DropOpener.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds drag data as a file manager would offer it, sends it to a real window as enter, move and
// drop events, and checks what the window then shows. Drop plays the drag and reports the outcome
// in a DropResult; its callers wait for the lists afterwards, since a dropped path is opened only
// once the drop is over. DroppedPath, which reads the path out of the data, is also tested by
// itself on raw URI lists. Each test starts from a fresh folder tree in which the window shows
// "start" and the drops mostly point into "music".
struct DropResult {
    bool entered = false;  // the drag was taken on entering
    bool dropped = false;  // the drop was taken
    Qt::DropAction action = Qt::IgnoreAction;  // what the source is told
};

// Drags the data from outside onto the middle of the named control (the
// window itself for "") and drops it there.
DropResult Drop(WindowDriver& window, const char* name, const QMimeData& data,
                Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    QWidget* over = *name != '\0' ? window.Control(name) : &window.Form();
    const QPoint at = over->mapTo(&window.Form(), over->rect().center());
    // The deepest child at that point, which need not be the named control: in a list it is the
    // viewport inside it. Null means that the bare window lies there.
    QWidget* target = window.Form().childAt(at);
    if (target == nullptr)
        target = &window.Form();
    // The climb ends at the window even if that takes no drops; the enter event then goes to it
    // and comes back refused.
    while (!target->acceptDrops() && target != &window.Form())
        target = target->parentWidget();
    // Events carry positions in the receiver's own coordinates, so the point is mapped again for
    // the widget finally chosen.
    const QPoint local = target->mapFrom(&window.Form(), at);

    DropResult result;
    QDragEnterEvent enter(local, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Drag and drop events start out as not accepted, so a true here means that some handler took
    // the drag.
    result.entered = enter.isAccepted();
    // A refused drag is never dropped: no move or drop is sent, and the result keeps its defaults,
    // false and IgnoreAction.
    if (!result.entered)
        return result;
    QDragMoveEvent move(local, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(local), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    result.dropped = drop.isAccepted();
    // A drop event proposes an action even when nobody takes it, so dropAction() counts only after
    // acceptance.
    result.action = result.dropped ? drop.dropAction() : Qt::IgnoreAction;
    return result;
}

// What a file manager offers in a drag: the URI list, and the same as
// plain text, handed over as the bytes it sent, as the platform's drop data
// hands them (QMimeData::setData would parse the list into URLs).
class RawUriList : public QMimeData {
public:
    explicit RawUriList(QByteArray list) : list_(std::move(list)) {}
    QStringList formats() const override { return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    // The preferred type is ignored and the list goes out as untouched bytes. A broken escape such
    // as "%E." or a byte like %E9 thus reaches the reader as it was written, with no URL parser in
    // between.
    QVariant retrieveData(const QString& type, QMetaType /*preferred*/) const override
    {
        if (type == QStringLiteral("text/uri-list"))
            return list_;
        // Latin-1 gives each byte one character, so nothing is lost. An edit box that took this
        // text would show the file's address, which fileOrFolderDroppedOpens checks does not
        // happen.
        if (type == QStringLiteral("text/plain"))
            return QString::fromLatin1(list_).trimmed();
        return {};
    }

private:
    QByteArray list_;
};

std::unique_ptr<QMimeData> UriList(const QByteArray& list)
{
    return std::make_unique<RawUriList>(list);
}

std::unique_ptr<QMimeData> FileDrag(const QString& path)
{
    return UriList(QUrl::fromLocalFile(path).toEncoded() + "\r\n");
}

std::unique_ptr<QMimeData> TextDrag(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

}  // namespace

class DropTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { folder_.Remove(); }

    void droppedPath_data();
    void droppedPath();
    void fileOrFolderDroppedOpens_data();
    void fileOrFolderDroppedOpens();
    void textDroppedOnABoxIsTyped();
    void otherDragsAreRefused_data();
    void otherDragsAreRefused();
    void missingFileDroppedIsTold();

private:
    TestFolder folder_;
};

// "start" and "music" hold different files, so the file list alone tells whether a drop has moved
// the window. "inner" stays empty and serves as a second folder to open.
void DropTest::init()
{
    QVERIFY(folder_.Renew());
    QVERIFY(QDir(folder_.Path()).mkpath(QStringLiteral("start")));
    QVERIFY(QDir(folder_.Path()).mkpath(QStringLiteral("music/inner")));
    WriteFile(folder_.PathOf("start/here.mp3"), Audio());
    WriteFile(folder_.PathOf("music/a.mp3"), Audio());
    WriteFile(folder_.PathOf("music/song.mp3"), TagOf(3, TextFrame("TIT2", "Dropped")) + Audio());
}

void DropTest::droppedPath_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("path");  // "<none>" when none
    QTest::newRow("a file") << QByteArray("file:///music/a.mp3\r\n") << QByteArray("/music/a.mp3");
    QTest::newRow("the first of two") << QByteArray("file:///one.mp3\r\nfile:///two.mp3\r\n")
                                      << QByteArray("/one.mp3");
    QTest::newRow("a comment first") << QByteArray("# from a file manager\r\nfile:///a.mp3\r\n")
                                     << QByteArray("/a.mp3");
    QTest::newRow("localhost") << QByteArray("file://localhost/a%20b.mp3") << QByteArray("/a b.mp3");
    QTest::newRow("one slash") << QByteArray("file:/a.mp3\n") << QByteArray("/a.mp3");
    // The escaped byte E9 must come out as that single byte: a path is a run of bytes, and turning
    // it into UTF-8 would name another file.
    QTest::newRow("bytes that are not UTF-8") << QByteArray("file:///caf%E9.mp3") << QByteArray("/caf\xE9.mp3");
    // Escapes are decoded once, over the whole path: %2F turns into a separator and %25 into a
    // plain percent sign.
    QTest::newRow("an encoded slash and percent") << QByteArray("file:///a%2Fb%25.mp3") << QByteArray("/a/b%.mp3");
    QTest::newRow("another machine's file") << QByteArray("file://server/a.mp3") << QByteArray("<none>");
    QTest::newRow("a web address") << QByteArray("https://example.org/a.mp3") << QByteArray("<none>");
    // Only the first address counts. Comment lines are passed over, but a web address is not
    // skipped in favour of the file after it.
    QTest::newRow("a web address first") << QByteArray("https://example.org/\r\nfile:///a.mp3")
                                         << QByteArray("<none>");
    // A zero byte would end the path early in any call that takes a C string, so "/a" would be
    // opened in its place.
    QTest::newRow("a zero byte") << QByteArray("file:///a%00.mp3") << QByteArray("<none>");
    QTest::newRow("a broken escape") << QByteArray("file:///a%E.mp3") << QByteArray("<none>");
    QTest::newRow("a query") << QByteArray("file:///a.mp3?x=1") << QByteArray("<none>");
    QTest::newRow("empty") << QByteArray() << QByteArray("<none>");
}

void DropTest::droppedPath()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, path);
    const std::optional<std::string> found = DroppedPath(*UriList(list));
    QCOMPARE(found ? QtBytes(*found) : QByteArray("<none>"), path);
}

void DropTest::fileOrFolderDroppedOpens_data()
{
    QTest::addColumn<QString>("dropped");  // in the test's folder
    QTest::addColumn<QString>("onto");     // the control it is dropped on; "" the window
    QTest::addColumn<QString>("chosen");   // the file then chosen, or none
    QTest::newRow("a file on the file list") << "music/song.mp3" << "FileList" << "song.mp3";
    QTest::newRow("a file on the folder list") << "music/song.mp3" << "FolderList" << "song.mp3";
    QTest::newRow("a file on the logo") << "music/song.mp3" << "IconImage" << "song.mp3";
    QTest::newRow("a file on a button") << "music/song.mp3" << "SaveButton" << "song.mp3";
    QTest::newRow("a file on the title box") << "music/song.mp3" << "TitleEdit" << "song.mp3";
    QTest::newRow("a file on the size box") << "music/song.mp3" << "SizeValue" << "song.mp3";
    QTest::newRow("a file on the window") << "music/song.mp3" << "" << "song.mp3";
    QTest::newRow("a folder on the file list") << "music" << "FileList" << "";
    QTest::newRow("a folder on the comment box") << "music" << "CommentEdit" << "";
}

void DropTest::fileOrFolderDroppedOpens()
{
    QFETCH(QString, dropped);
    QFETCH(QString, onto);
    QFETCH(QString, chosen);
    WindowDriver window(folder_.PathOf("start"));
    MessageBoxCatcher catcher;
    // The drag data is destroyed at the end of this statement, while the opening comes later; it
    // has to work from what was read during the drop.
    const DropResult result =
        Drop(window, onto.toLatin1().constData(), *FileDrag(folder_.Path() + '/' + dropped));
    QVERIFY(result.entered);
    QVERIFY(result.dropped);
    QCOMPARE(result.action, Qt::CopyAction);  // the source keeps its file

    // The wait runs the event loop, which the delayed opening needs. The window started with
    // here.mp3 alone, so these two names prove that "music" was opened, whether the file or the
    // folder was dropped.
    QTRY_COMPARE_WITH_TIMEOUT(window.Files(), (QStringList{"a.mp3", "song.mp3"}), kStateWait);
    QCOMPARE(window.List("FolderList")->currentItem()->text(), QStringLiteral("music"));
    const QList<QListWidgetItem*> selected = window.List("FileList")->selectedItems();
    QCOMPARE(selected.isEmpty() ? QString() : selected.front()->text(), chosen);
    // The file is shown, never its address typed into a box.
    QCOMPARE(window.Box("TitleEdit")->text(), chosen.isEmpty() ? QString() : QStringLiteral("Dropped"));
    QCOMPARE(window.Box("CommentEdit")->text(), QString());
    QCOMPARE(catcher.Texts(), QStringList());
}

void DropTest::textDroppedOnABoxIsTyped()
{
    WindowDriver window(folder_.PathOf("start"));
    window.ClickFile("here.mp3");
    // Nothing is waited for after this: the text has to be in the box by the time the drop event
    // returns.
    const DropResult result = Drop(window, "TitleEdit", *TextDrag(QStringLiteral(u"Gr\u00FC\u00DFe")));
    QVERIFY(result.dropped);
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral(u"Gr\u00FC\u00DFe"));
    // The lists stay where they were, so the text was not taken for a path.
    QCOMPARE(window.Files(), QStringList{"here.mp3"});
}

void DropTest::otherDragsAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("onto");
    QTest::newRow("a text on the file list") << "text" << "FileList";
    QTest::newRow("a text on the window") << "text" << "";
    QTest::newRow("a text on a read-only box") << "text" << "VersionValue";
    QTest::newRow("a web address on the file list") << "web" << "FileList";
    QTest::newRow("a picture on the title box") << "picture" << "TitleEdit";
    QTest::newRow("a file offered to be moved only") << "move" << "FileList";
}

void DropTest::otherDragsAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, onto);
    WindowDriver window(folder_.PathOf("start"));
    MessageBoxCatcher catcher;
    std::unique_ptr<QMimeData> data;
    Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    if (kind == "text") {
        data = TextDrag(QStringLiteral("just words"));
    } else if (kind == "web") {
        data = UriList("https://example.org/a.mp3\r\n");
    } else if (kind == "picture") {
        data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    } else {
        // The file itself would open if dropped; only the offered action differs. A drop is
        // answered with a copy, which this source does not allow.
        data = FileDrag(folder_.PathOf("music/song.mp3"));
        offered = Qt::MoveAction;
    }
    std::vector<std::string> opened;
    // Connected once the window stands, so the opening of "start" is not recorded and the list
    // expected below holds one folder.
    connect(qobject_cast<TFolderList*>(window.Control("FolderList")), &TFolderList::FolderChanged, this,
            [&opened](const std::string& folder) { opened.push_back(folder); });
    const DropResult result = Drop(window, onto.toLatin1().constData(), *data, offered);
    QVERIFY(!result.entered);
    QCOMPARE(result.action, Qt::IgnoreAction);
    QCOMPARE(window.Boxes(), EmptyBoxes());

    // A folder dropped next opens once its drop is over; anything the
    // refused drag had set going would have come before it.
    const QString next = folder_.PathOf("music/inner");
    // It also shows that a refusal leaves the window ready for the next drag.
    QVERIFY(Drop(window, "FileList", *FileDrag(next)).dropped);
    QTRY_VERIFY_WITH_TIMEOUT(!opened.empty(), kStateWait);
    QCOMPARE(opened, std::vector<std::string>{QFile::encodeName(next).toStdString()});
    QCOMPARE(catcher.Texts(), QStringList());
}

void DropTest::missingFileDroppedIsTold()
{
    WindowDriver window(folder_.PathOf("start"));
    MessageBoxCatcher catcher;
    const QString missing = folder_.PathOf("music/missing.mp3");
    // The drop is taken although the file does not exist; the failure is told afterwards in a
    // message box, hence the wait.
    QVERIFY(Drop(window, "FileList", *FileDrag(missing)).dropped);
    QTRY_COMPARE_WITH_TIMEOUT(catcher.Boxes().size(), std::size_t{1}, kStateWait);
    // Only the beginning is compared, up to the line break after the path; the rest of the message
    // is left open.
    QVERIFY(catcher.Texts().front().startsWith("Can not open: " + missing + "\n"));
    // "music" exists, yet the window does not move there when the file in it is missing.
    QCOMPARE(window.Files(), QStringList{"here.mp3"});
}

// Supplies main with the application object that widgets and their events need.
QTEST_MAIN(DropTest)
#include "DropTest.moc"
