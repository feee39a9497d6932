/*
 * Turns tag bytes into box text and back, one byte to one character, cutting at the first zero
 * byte only on the way in.
 */
#include "app/BoxText.h"

QString BoxText(const std::string& tagText)
{
    const std::string::size_type end = tagText.find('\0');
    const std::string::size_type length = end == std::string::npos ? tagText.size() : end;
    return QString::fromLatin1(tagText.data(), static_cast<qsizetype>(length));
}

std::string TagText(const QString& boxText)
{
    const QByteArray bytes = boxText.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
