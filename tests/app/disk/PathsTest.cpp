// Paths as bytes, how they are shown, and which mounted volumes the drive
// list offers.
#include "app/disk/FileSystem.h"
#include "app/disk/Paths.h"
#include "app/disk/Volumes.h"

#include "Fixtures.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

using Strings = std::vector<std::string>;
// Lets a test table hold a column of this type and QFETCH take it out again.
Q_DECLARE_METATYPE(Strings)

namespace {

// Printable forms, so that a failing comparison shows both sides.
QByteArray Shown(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

QList<QByteArray> Shown(const Strings& texts)
{
    QList<QByteArray> shown;
    for (const std::string& text : texts)
        shown << Shown(text);
    return shown;
}

}  // namespace

// Qt Test pairs each function with the one of the same name ending in _data and runs it once for
// every row made there. A new test needs both names to match, or it runs without its rows.
class PathsTest : public QObject {
    Q_OBJECT
private slots:
    void joinPath_data();
    void joinPath();
    void pathSteps_data();
    void pathSteps();
    void isWithin_data();
    void isWithin();
    void pathForDisplay_data();
    void pathForDisplay();
    void browsableVolumes_data();
    void browsableVolumes();
    void volumeOf_data();
    void volumeOf();
    void sortNames_data();
    void sortNames();
};

void PathsTest::joinPath_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("path");

    QTest::newRow("root") << QByteArray("/") << QByteArray("a.mp3") << QByteArray("/a.mp3");
    QTest::newRow("folder") << QByteArray("/home/u") << QByteArray("a.mp3") << QByteArray("/home/u/a.mp3");
    // A folder that already ends in a slash, as the root does, gets no second one.
    QTest::newRow("folder ending in slash") << QByteArray("/mnt/") << QByteArray("b.mp3") << QByteArray("/mnt/b.mp3");
    // The byte E9 alone is not valid UTF-8. It must come out unchanged, since a path converted to
    // text and back could name another file.
    QTest::newRow("Latin-1 name") << QByteArray("/m") << QByteArray("caf\xE9.mp3") << QByteArray("/m/caf\xE9.mp3");
}

void PathsTest::joinPath()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, path);
    QCOMPARE(Shown(JoinPath(Bytes(folder), Bytes(name))), path);
}

void PathsTest::pathSteps_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<Strings>("paths");
    QTest::addColumn<Strings>("names");

    QTest::newRow("root") << QByteArray("/") << Strings{"/"} << Strings{"/"};
    QTest::newRow("two down") << QByteArray("/home/u") << Strings{"/", "/home", "/home/u"}
                              << Strings{"/", "home", "u"};
    // Empty parts between slashes make no step, and the paths are built anew without them:
    // "/a//b/" ends in "/a/b".
    QTest::newRow("doubled and trailing slashes") << QByteArray("/a//b/") << Strings{"/", "/a", "/a/b"}
                                                  << Strings{"/", "a", "b"};
    QTest::newRow("blank in a name") << QByteArray("/My Music") << Strings{"/", "/My Music"}
                                     << Strings{"/", "My Music"};
    // A relative path gives no steps at all, not even the root.
    QTest::newRow("relative") << QByteArray("music") << Strings{} << Strings{};
}

void PathsTest::pathSteps()
{
    QFETCH(QByteArray, folder);
    QFETCH(Strings, paths);
    QFETCH(Strings, names);
    // Paths and names are gathered apart, so that a failure shows which of the two differs.
    Strings gotPaths;
    Strings gotNames;
    for (const PathStep& step : PathSteps(Bytes(folder))) {
        gotPaths.push_back(step.path);
        gotNames.push_back(step.name);
    }
    QCOMPARE(Shown(gotPaths), Shown(paths));
    QCOMPARE(Shown(gotNames), Shown(names));
}

void PathsTest::isWithin_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("within");

    QTest::newRow("itself") << QByteArray("/media/a") << QByteArray("/media/a") << true;
    QTest::newRow("beneath") << QByteArray("/media/a/x/y") << QByteArray("/media/a") << true;
    // "/media/ab" starts with the text "/media/a" but is its neighbour: the match has to end at a
    // slash or at the end of the path.
    QTest::newRow("name that goes on") << QByteArray("/media/ab") << QByteArray("/media/a") << false;
    // The root already ends in its slash, so looking for one more after the folder would fail
    // here.
    QTest::newRow("everything within root") << QByteArray("/tmp") << QByteArray("/") << true;
    QTest::newRow("parent") << QByteArray("/media") << QByteArray("/media/a") << false;
    // An empty folder holds nothing, though an empty text begins every path.
    QTest::newRow("empty folder") << QByteArray("/x") << QByteArray() << false;
}

void PathsTest::isWithin()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, folder);
    QFETCH(bool, within);
    QCOMPARE(IsWithin(Bytes(path), Bytes(folder)), within);
}

void PathsTest::pathForDisplay_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ASCII") << QByteArray("/tmp/a.mp3") << QStringLiteral("/tmp/a.mp3");
    QTest::newRow("UTF-8") << QByteArray("/tmp/caf\xC3\xA9.mp3") << QStringLiteral(u"/tmp/café.mp3");
    // This row and the one before show the same text for different bytes, so a shown path cannot
    // be turned back into the file's name.
    QTest::newRow("Latin-1") << QByteArray("/tmp/caf\xE9.mp3") << QStringLiteral(u"/tmp/café.mp3");
    // C3 opens a two-byte sequence that never ends, so the path is not UTF-8 and is read as
    // Latin-1, where C3 is a letter of its own.
    QTest::newRow("cut UTF-8 sequence") << QByteArray("/x\xC3") << QStringLiteral(u"/xÃ");
}

void PathsTest::pathForDisplay()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, shown);
    QCOMPARE(PathForDisplay(Bytes(path)), shown);
}

namespace {
// A mount table as Linux writes it: device, mount point, type, options and two numbers. A blank in
// a mount point stands as \040 and must be decoded. Among the rows are near misses: /mediaextra
// only begins like /media, /mnt is the parent itself and not a folder beneath it, and /mnt/backup
// comes twice but is to be listed once.
const char kMounts[] =
    "/dev/sda1 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "/dev/sdb1 /media/alice/MY\\040STICK vfat rw 0 0\n"
    "/dev/sdc1 /mnt/backup ext4 rw 0 0\n"
    "/dev/sdd1 /run/media/bob/CARD vfat rw 0 0\n"
    "/dev/sde1 /mediaextra ext4 rw 0 0\n"
    "/dev/sdf1 /mnt ext4 rw 0 0\n"
    "/dev/sdc1 /mnt/backup ext4 rw 0 0\n";
}

void PathsTest::browsableVolumes_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<Strings>("volumes");

    // What is offered whatever the home: the root and the mounts beneath /media, /mnt and
    // /run/media. The proc and tmpfs rows are left out.
    const Strings media{"/", "/media/alice/MY STICK", "/mnt/backup", "/run/media/bob/CARD"};
    QTest::newRow("home on the root volume") << QByteArray(kMounts) << QByteArray("/home/alice") << media;
    // /home is last in the table but second in the result, so the list is sorted and not in table
    // order. It is offered only because the home folder lies on it.
    QTest::newRow("home volume of its own")
        << QByteArray(kMounts) + "/dev/sdg1 /home ext4 rw 0 0\n" << QByteArray("/home/alice")
        << Strings{"/", "/home", "/media/alice/MY STICK", "/mnt/backup", "/run/media/bob/CARD"};
    // The home is given with a trailing slash and must still match the mount point without one.
    QTest::newRow("home folder is a mount point")
        << QByteArray(kMounts) + "/dev/sdg1 /home/alice ext4 rw 0 0\n" << QByteArray("/home/alice/")
        << Strings{"/", "/home/alice", "/media/alice/MY STICK", "/mnt/backup", "/run/media/bob/CARD"};
    QTest::newRow("no home known") << QByteArray(kMounts) << QByteArray() << media;
    // The root is offered even when the table names no mount.
    QTest::newRow("empty table") << QByteArray() << QByteArray("/root") << Strings{"/"};
    QTest::newRow("root only once") << QByteArray("a / ext4 rw 0 0\nb / ext4 rw 0 0\n") << QByteArray("/root")
                                    << Strings{"/"};
}

void PathsTest::browsableVolumes()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, home);
    QFETCH(Strings, volumes);
    QCOMPARE(Shown(BrowsableVolumes(Bytes(table), Bytes(home))), Shown(volumes));
}

void PathsTest::volumeOf_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("volume");

    QTest::newRow("root") << QByteArray("/") << QByteArray("/");
    QTest::newRow("on root") << QByteArray("/tmp/x") << QByteArray("/");
    QTest::newRow("stick") << QByteArray("/media/u/STICK/music") << QByteArray("/media/u/STICK");
    // As with IsWithin, STICK2 is not beneath STICK, so only the root holds it.
    QTest::newRow("similar name") << QByteArray("/media/u/STICK2") << QByteArray("/");
    // The root, /mnt/a and /mnt/a/b all hold this folder; the deepest one is the answer.
    QTest::newRow("nested mount") << QByteArray("/mnt/a/b/c") << QByteArray("/mnt/a/b");
}

void PathsTest::volumeOf()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, volume);
    const Strings volumes{"/", "/media/u/STICK", "/mnt/a", "/mnt/a/b"};
    QCOMPARE(Shown(VolumeOf(volumes, Bytes(folder))), volume);
}

void PathsTest::sortNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Strings>("names");
    QTest::addColumn<Strings>("sorted");
    // Plain byte order would put C.mp3 before a.mp3. Here case counts only between equals: A (41
    // hex) goes before a (61 hex).
    QTest::newRow("letter case aside, ties by bytes")
        << "en_US" << Strings{"b.mp3", "a.mp3", "C.mp3", "A.mp3"} << Strings{"A.mp3", "a.mp3", "b.mp3", "C.mp3"};
    // Digits are not read as numbers: 10.mp3 goes before 2.mp3 because 1 comes before 2. It
    // follows 1.mp3 because the dot sorts before 0.
    QTest::newRow("punctuation before digits, digits one by one")
        << "en_US" << Strings{"10.mp3", "1.mp3", "_x.mp3", "2.mp3"} << Strings{"_x.mp3", "1.mp3", "10.mp3", "2.mp3"};
    QTest::newRow("accented letters beside their plain ones")
        << "en_US" << Strings{"Zebra.mp3", "\xc3\x89" "cho.mp3", "Fox.mp3", "Eagle.mp3", "Echo.mp3"}
        << Strings{"Eagle.mp3", "Echo.mp3", "\xc3\x89" "cho.mp3", "Fox.mp3", "Zebra.mp3"};
    // UTF-8 "\xc3\x84" is A with diaeresis, "\xc3\xa4" its small form; the
    // Latin-1 byte "\xe9" (not UTF-8) shows as U+00E9 and sorts as it shows.
    QTest::newRow("names beyond ASCII sort as shown")
        << "en_US" << Strings{"\xe9.mp3", "\xc3\x84" "b.mp3", "z.mp3", "\xc3\xa4" "a.mp3"}
        << Strings{"\xc3\xa4" "a.mp3", "\xc3\x84" "b.mp3", "\xe9.mp3", "z.mp3"};
    // Even without a language this is not byte order, which would put Zed.mp3 before b.mp3 and the
    // accented name last.
    QTest::newRow("no language: Unicode's default order, letter case aside")
        << "C" << Strings{"b.mp3", "Zed.mp3", "\xc3\x89" "cho.mp3", "A.mp3", "Fox.mp3"}
        << Strings{"A.mp3", "b.mp3", "\xc3\x89" "cho.mp3", "Fox.mp3", "Zed.mp3"};
    // The same names in two languages: in Swedish, \xc3\x96 is a letter of
    // its own after Z.
    const Strings swedish{"Zebra.mp3", "\xc3\x96stra.mp3", "Ost.mp3"};
    QTest::newRow("O with diaeresis in English")
        << "en_US" << swedish << Strings{"Ost.mp3", "\xc3\x96stra.mp3", "Zebra.mp3"};
    QTest::newRow("O with diaeresis in Swedish")
        << "sv_SE" << swedish << Strings{"Ost.mp3", "Zebra.mp3", "\xc3\x96stra.mp3"};
}

// The default locale is shared by the whole process, so it is put back before the comparisons: a
// failing QCOMPARE leaves the function at once and would hand the language on to later rows.
void PathsTest::sortNames()
{
    QFETCH(QString, language);
    QFETCH(Strings, names);
    QFETCH(Strings, sorted);
    const QLocale before;
    QLocale::setDefault(QLocale(language));
    SortNames(names);
    // Asked while the row's language is still set, so that NameLess is held to the same order
    // SortNames has just used.
    const bool inOrder = std::is_sorted(names.begin(), names.end(), NameLess);
    QLocale::setDefault(before);
    QCOMPARE(Shown(names), Shown(sorted));
    QVERIFY(inOrder);
}

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(PathsTest)
#include "PathsTest.moc"
