// Small files for the window's tests, built byte by byte: the shared tag
// builders (TagFixtures.h) in the window's own terms, Qt's byte arrays.
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// A frame: the four-letter id, the data size in four bytes most significant
// first, two zero flag bytes, then the data (encoding byte included).
QByteArray Frame(const char* id, const QByteArray& data);

// A version-4 frame: its size in 7-bit groups, then two zero flag bytes.
QByteArray FrameV24(const char* id, const QByteArray& data);

// A version-2 frame: a three-letter id, a three-byte big-endian size.
QByteArray FrameV22(const char* id, const QByteArray& data);

// A tag: "ID3", the major version, revision 0, flags 0, the size of the
// frames in four 7-bit groups, then the frames.
QByteArray Tag(char majorVersion, const QByteArray& frames);

// Bytes that stand for the audio behind a tag.
QByteArray Audio();

// Writes the bytes to the path (a byte string), replacing what was there;
// throws when it cannot, so the test stops there.
void WriteFile(const std::string& path, const QByteArray& bytes);
void WriteFile(const QString& path, const QByteArray& bytes);

// The whole content of the file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);

// A std::string of the given bytes, zero bytes included.
std::string Bytes(const QByteArray& bytes);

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
