#include "app/PasteText.h"

#include <QChar>
#include <QList>

namespace {

// The plain equivalent of a character above U+00FF; empty for none.
QString PlainEquivalent(char32_t c)
{
    switch (c) {
    case U'\u2010':  // hyphen
    case U'\u2011':  // non-breaking hyphen
    case U'\u2012':  // figure dash
    case U'\u2013':  // en dash
    case U'\u2014':  // em dash
    case U'\u2015':  // horizontal bar
    case U'\u2212':  // minus sign
        return QStringLiteral("-");
    case U'\u2018':
    case U'\u2019':
    case U'\u201A':
    case U'\u201B':
    case U'\u2032':  // prime
        return QStringLiteral("'");
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':  // double prime
        return QStringLiteral("\"");
    case U'\u2026':
        return QStringLiteral("...");
    default:
        break;
    }
    if (QChar::category(c) == QChar::Separator_Space)
        return QStringLiteral(" ");
    return {};
}

}  // namespace

QString PastableText(const QString& text)
{
    QString pastable;
    for (const char32_t c : text.toUcs4()) {
        if (c == 0)
            continue;
        if (c <= 0xFF)
            pastable += QChar(static_cast<char16_t>(c));
        else
            pastable += PlainEquivalent(c);
    }
    return pastable;
}
