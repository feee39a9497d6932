#include "app/window/BoxText.h"

QString BoxText(const std::string& tagText)
{
    // A zero byte is no part of any other UTF-8 character.
    const std::string::size_type end = tagText.find('\0');
    const std::string::size_type length = end == std::string::npos ? tagText.size() : end;
    return QString::fromUtf8(tagText.data(), static_cast<qsizetype>(length));
}

std::string TagText(const QString& boxText)
{
    const QByteArray bytes = boxText.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
