/*
 * Presses Save through the window driver, then checks the result from the window inwards:
 * messages, boxes, the file's bytes, and last an independent reader.
 */
#include "SaveCheck.h"

#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "WindowDriver.h"

#include <QTest>

#include <optional>
#include <string>

void SaveAndVerify(WindowDriver& window, const MessageBoxCatcher& catcher, const QString& path,
                   const QStringList& fields)
{
    window.ClickButton("SaveButton");
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(window.Boxes().mid(1, 1), QStringList{"2.3"});
    // The first three boxes are TagExistsValue, VersionValue and SizeValue; the seven from index 3
    // on are the fields.
    QCOMPARE(window.Boxes().mid(3), fields);
    QVERIFY(ReadFile(path).endsWith(Audio()));
    COMPARE_MUTAGEN_FIELDS(path, fields);
}
