// Small files for the window's tests, built byte by byte: the shared tag
// builders (TagFixtures.h) under the same names and with the same meanings,
// in Qt's byte arrays and texts.
#pragma once

#include "MutagenFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <string>

// A std::string of the given bytes, zero bytes included, and back.
std::string Bytes(const QByteArray& bytes);
QByteArray QtBytes(const std::string& bytes);

// A frame: the four-letter id, the data size in four bytes most significant
// first, two zero flag bytes, then the data (encoding byte included).
QByteArray Frame(const char* id, const QByteArray& data);

// A version-2 frame (three-letter id, three size bytes) and a version-4
// frame (its size in 7-bit groups, zero flags).
QByteArray FrameV22(const char* id, const QByteArray& data);
QByteArray FrameV24(const char* id, const QByteArray& data);

// A text frame's data in Latin-1: encoding byte 0, then the text; and a
// text frame of such data, as version-3 writers make it.
QByteArray TextData(const QByteArray& text);
QByteArray TextFrame(const char* id, const QByteArray& text);

// A tag of the given major version: the header announcing the body's size,
// then the body (the frames).
QByteArray TagOf(int version, const QByteArray& body);

// The text in UTF-16, little-endian, behind the byte-order mark FF FE.
QByteArray Utf16LE(const QString& text);

// Bytes that stand for the audio behind a tag: not a tag, and different at
// every offset.
QByteArray Audio(std::size_t size = 16);

// Writes the bytes to the path (a byte string), replacing what was there;
// throws when it cannot, so the test stops there.
void WriteFile(const std::string& path, const QByteArray& bytes);
void WriteFile(const QString& path, const QByteArray& bytes);

// The whole content of the file at the path (a byte string); throws when
// it cannot be read.
QByteArray ReadFile(const std::string& path);
QByteArray ReadFile(const QString& path);

// A file written under a name that need not be valid UTF-8, which QDir
// cannot remove; it is removed by its bytes when the object goes.
class ByteNamedFile {
public:
    ByteNamedFile(std::string path, const QByteArray& bytes);
    ~ByteNamedFile();
    ByteNamedFile(const ByteNamedFile&) = delete;
    ByteNamedFile& operator=(const ByteNamedFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The seven fields as mutagen, an independent reader run as a program of
// its own, reads the file (interop::MutagenFields); none when it found no
// tag or failed.
std::optional<QStringList> MutagenFields(const QString& path);

// In a test function: compares the file's fields as mutagen reads them, or
// skips the rest of the test where mutagen cannot run.
#define COMPARE_MUTAGEN_FIELDS(path, fields)                                                        \
    do {                                                                                            \
        const std::string missing = interop::MutagenMissing();                                      \
        if (!missing.empty())                                                                       \
            QSKIP(qPrintable(QString::fromStdString(missing + " is not installed; our own reader " \
                                                    "read the file back")));                        \
        const std::optional<QStringList> theirs = MutagenFields(path);                              \
        QVERIFY2(theirs, "mutagen found no tag in the saved file");                                 \
        QCOMPARE(*theirs, fields);                                                                  \
    } while (false)
