// The reasons the tag library gives for a failure, in words a user can act
// on, and the messages about a file that carry them.
#pragma once

#include "tag/file/Failure.h"

#include <QString>

#include <string>

// One sentence or two for the reason; file is the path the message is
// about, so that a reason about its folder can name the folder.
QString ReasonText(const ID3v2::Failure& failure, const std::string& file);

// The reason given when no file is selected.
QString NoFileChosenText();

// The sentence and the path on the first line, the reason on the next.
QString FileMessage(const char* sentence, const std::string& path, const QString& reason);
