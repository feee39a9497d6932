/*
 * Refuses a text at its first character outside 1 to 255.
 */
#include "app/Latin1Validator.h"

QValidator::State TLatin1Validator::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        if (c.unicode() > 0xFF || c.unicode() == 0)
            return Invalid;
    }
    return Acceptable;
}
