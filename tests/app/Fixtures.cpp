#include "Fixtures.h"

#include "TagFixtures.h"

#include <QFile>

#include <unistd.h>

namespace {

QByteArray QtBytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QByteArray Frame(const char* id, const QByteArray& data)
{
    return QtBytes(fixtures::Frame(std::string(id, 4), Bytes(data)));
}

QByteArray FrameV24(const char* id, const QByteArray& data)
{
    return QtBytes(fixtures::FrameV24(std::string(id, 4), Bytes(data)));
}

QByteArray FrameV22(const char* id, const QByteArray& data)
{
    return QtBytes(fixtures::FrameV22(std::string(id, 3), Bytes(data)));
}

QByteArray Tag(char majorVersion, const QByteArray& frames)
{
    return QtBytes(fixtures::HeaderFor(static_cast<std::size_t>(frames.size()), majorVersion)) + frames;
}

QByteArray Audio()
{
    return QByteArray("\xFF\xFB\x90\x64\x00\x00\x00\x00 audio", 14);
}

void WriteFile(const std::string& path, const QByteArray& bytes)
{
    fixtures::WriteFile(path, Bytes(bytes));
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    WriteFile(QFile::encodeName(path).toStdString(), bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::string Bytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

ByteNamedFile::ByteNamedFile(std::string path, const QByteArray& bytes) : path_(std::move(path))
{
    WriteFile(path_, bytes);
}

ByteNamedFile::~ByteNamedFile()
{
    unlink(path_.c_str());
}
