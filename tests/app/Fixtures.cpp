#include "Fixtures.h"

#include <QFile>

#include <unistd.h>

#include <fstream>

QByteArray Frame(const char* id, const QByteArray& data)
{
    const auto size = static_cast<quint32>(data.size());
    QByteArray frame(id, 4);
    frame.append(static_cast<char>(size >> 24));
    frame.append(static_cast<char>(size >> 16));
    frame.append(static_cast<char>(size >> 8));
    frame.append(static_cast<char>(size));
    frame.append('\0').append('\0');
    return frame + data;
}

QByteArray Tag(char majorVersion, const QByteArray& frames)
{
    const auto size = static_cast<quint32>(frames.size());
    QByteArray tag("ID3", 3);
    tag.append(majorVersion).append('\0').append('\0');
    tag.append(static_cast<char>((size >> 21) & 0x7F));
    tag.append(static_cast<char>((size >> 14) & 0x7F));
    tag.append(static_cast<char>((size >> 7) & 0x7F));
    tag.append(static_cast<char>(size & 0x7F));
    return tag + frames;
}

QByteArray Audio()
{
    return QByteArray("\xFF\xFB\x90\x64\x00\x00\x00\x00 audio", 14);
}

void WriteFile(const std::string& path, const QByteArray& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.constData(), bytes.size());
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
    unlink((path_ + "~").c_str());
}
