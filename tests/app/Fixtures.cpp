/*
 * Adapts the shared tag builders and file helpers to Qt's types. Byte arrays go through Bytes on
 * the way in and QtBytes on the way out; both pass the length along, so zero bytes survive. A path
 * given as a QString is turned into file name bytes by encodeName, and the overload for byte
 * strings does the work.
 */
#include "Fixtures.h"

#include "MutagenFields.h"
#include "TagFixtures.h"

#include <QFile>

#include <unistd.h>

std::string Bytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray QtBytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray Frame(const char* id, const QByteArray& data)
{
    return QtBytes(fixtures::Frame(id, Bytes(data)));
}

QByteArray FrameV22(const char* id, const QByteArray& data)
{
    return QtBytes(fixtures::FrameV22(id, Bytes(data)));
}

QByteArray FrameV24(const char* id, const QByteArray& data)
{
    return QtBytes(fixtures::FrameV24(id, Bytes(data)));
}

QByteArray TextData(const QByteArray& text)
{
    return QtBytes(fixtures::TextData(Bytes(text)));
}

QByteArray TextFrame(const char* id, const QByteArray& text)
{
    return QtBytes(fixtures::TextFrame(id, Bytes(text)));
}

QByteArray TagOf(int version, const QByteArray& body)
{
    return QtBytes(fixtures::TagOf(version, Bytes(body)));
}

QByteArray Utf16LE(const QString& text)
{
    return QtBytes(fixtures::Utf16LE(text.toStdU16String()));
}

QByteArray Audio(std::size_t size)
{
    return QtBytes(fixtures::Audio(size));
}

void WriteFile(const std::string& path, const QByteArray& bytes)
{
    fixtures::WriteFile(path, Bytes(bytes));
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    WriteFile(QFile::encodeName(path).toStdString(), bytes);
}

QByteArray ReadFile(const std::string& path)
{
    return QtBytes(fixtures::ReadFile(path));
}

QByteArray ReadFile(const QString& path)
{
    return ReadFile(QFile::encodeName(path).toStdString());
}

// The body uses path_, because path has been moved from by then.
ByteNamedFile::ByteNamedFile(std::string path, const QByteArray& bytes) : path_(std::move(path))
{
    WriteFile(path_, bytes);
}

ByteNamedFile::~ByteNamedFile()
{
    // The result is ignored, so a test may already have removed the file.
    unlink(path_.c_str());
}

std::optional<QStringList> MutagenFields(const QString& path)
{
    const auto fields = interop::MutagenFields(QFile::encodeName(path).toStdString());
    // No tag stays distinct from a tag whose fields are empty.
    if (!fields)
        return std::nullopt;
    QStringList texts;
    for (const std::string& field : *fields)
        texts << QString::fromUtf8(QtBytes(field));
    return texts;
}
