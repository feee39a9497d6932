// What a screen reader is told of the window, through Qt's accessibility
// interfaces (which the desktop's AT-SPI bridge hands on): every object has
// a role and a name that says what it is, the values can be read, and
// moving the focus with Tab is announced for the control that got it.
#include "Fixtures.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include <QAccessible>
#include <QComboBox>
#include <QTest>

#include <vector>

namespace {

struct Reached {
    QAccessible::Role role;
    QString name;
    QString value;
    QString objectName;  // of the object behind it; empty for list rows
};

void Walk(QAccessibleInterface* object, std::vector<Reached>& reached)
{
    if (object == nullptr)
        return;
    const QObject* behind = object->object();
    reached.push_back({object->role(), object->text(QAccessible::Name), object->text(QAccessible::Value),
                       behind != nullptr ? behind->objectName() : QString()});
    for (int i = 0; i < object->childCount(); ++i)
        Walk(object->child(i), reached);
}

std::vector<Reached> Tree(QWidget& window)
{
    std::vector<Reached> reached;
    Walk(QAccessible::queryAccessibleInterface(&window), reached);
    return reached;
}

const Reached* Find(const std::vector<Reached>& reached, const QString& objectName)
{
    for (const Reached& one : reached) {
        if (one.objectName == objectName)
            return &one;
    }
    return nullptr;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(folder_.Renew()); }
    void cleanup() { folder_.Remove(); }

    void everyObjectHasARoleAndAName();
    void namedByWhatTheyAre_data();
    void namedByWhatTheyAre();
    void valuesCanBeRead();
    void tabIsAnnounced();

private:
    TestFolder folder_;
};

void AccessibilityTest::everyObjectHasARoleAndAName()
{
    WriteFile(folder_.PathOf("a.mp3"), Audio());
    WindowDriver window(folder_.Path());
    const std::vector<Reached> reached = Tree(window.Form());
    QVERIFY(reached.size() > 28);
    for (const Reached& one : reached) {
        const QByteArray what = (one.objectName + " '" + one.name + "'").toUtf8();
        QVERIFY2(one.role != QAccessible::NoRole && one.role != QAccessible::Client, what.constData());
        QVERIFY2(!one.name.trimmed().isEmpty(), what.constData());
    }
}

void AccessibilityTest::namedByWhatTheyAre_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* object, QAccessible::Role role, const char* name) {
        QTest::newRow(object) << QString::fromLatin1(object) << static_cast<int>(role) << QString::fromLatin1(name);
    };
    row("DriveList", QAccessible::ComboBox, "Drive");
    row("FolderList", QAccessible::List, "Folders");
    row("FileList", QAccessible::List, "Files");
    row("InfoBevel", QAccessible::Grouping, "Tag information");
    row("IconImage", QAccessible::Graphic, "ID3v2 Lumbrel logo");
    row("TagExistsValue", QAccessible::EditableText, "Tag exists");
    row("SizeValue", QAccessible::EditableText, "Size");
    row("TrackEdit", QAccessible::EditableText, "Track");
    row("CommentEdit", QAccessible::EditableText, "Comment");
    row("SaveButton", QAccessible::Button, "Save");
}

void AccessibilityTest::namedByWhatTheyAre()
{
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    WindowDriver window(folder_.Path());
    const std::vector<Reached> reached = Tree(window.Form());
    const Reached* found = Find(reached, object);
    QVERIFY(found != nullptr);
    QCOMPARE(static_cast<int>(found->role), role);
    QCOMPARE(found->name, name);
}

void AccessibilityTest::valuesCanBeRead()
{
    WriteFile(folder_.PathOf("song.mp3"), TagOf(3, TextFrame("TIT2", "Heard") + TextFrame("TRCK", "4")) + Audio());
    WindowDriver window(folder_.Path());
    window.ClickFile("song.mp3");
    const std::vector<Reached> reached = Tree(window.Form());
    QCOMPARE(Find(reached, "DriveList")->value, qobject_cast<QComboBox*>(window.Control("DriveList"))->currentText());
    for (const auto& [object, value] :
         std::vector<std::pair<QString, QString>>{{"TagExistsValue", "Yes"}, {"VersionValue", "2.3"},
                                                  {"SizeValue", window.Box("SizeValue")->text()},
                                                  {"TitleEdit", "Heard"}, {"TrackEdit", "4"}, {"YearEdit", ""}})
        QCOMPARE(Find(reached, object)->value, value);
    // The chosen file's row is there by its name.
    bool listed = false;
    for (const Reached& one : reached)
        listed = listed || (one.role == QAccessible::ListItem && one.name == "song.mp3");
    QVERIFY(listed);
}

void AccessibilityTest::tabIsAnnounced()
{
    // What the bridge announces on a focus change: the window's focused
    // child, in the focused state, by its name. (Qt hands the bridge the
    // change itself only where a platform has a bridge: see the AT-SPI
    // test.)
    WriteFile(folder_.PathOf("a.mp3"), Audio());
    WindowDriver window(folder_.Path());
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(&window.Form());
    const QStringList expected = {"DriveList", "FolderList", "FileList", "TitleEdit", "ArtistEdit"};
    const QStringList names = {"Drive", "Folders", "Files", "Title", "Artist"};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected[i]);
        QAccessibleInterface* focused = form->focusChild();
        QVERIFY(focused != nullptr);
        // A list's focus is on its current row, which belongs to the list.
        if (focused->role() == QAccessible::ListItem)
            focused = focused->parent();
        QCOMPARE(focused->object(), QApplication::focusWidget());
        QCOMPARE(focused->text(QAccessible::Name), names[i]);
        QVERIFY(focused->state().focused);
    }
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
