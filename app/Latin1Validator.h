// What the user may type or paste into an edit box: characters that fit in
// one byte, since the tag stores one byte a character.
#pragma once

#include <QValidator>

// Refuses an edit that brings in a character above U+00FF (it could not be
// stored as itself) or a zero character (a box ends at one). How many
// characters a box takes is the box's own maximum length.
class TLatin1Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};
