// The reasons the tag library gives for a failure, in words a user can act
// on, and the messages about a file that carry them.
#pragma once

#include "tag/file/Failure.h"

#include <QString>

#include <string>

// The first words of the window's four messages, each followed by the path.
inline constexpr char kReadSentence[] = "Can not read tag from the file: ";
inline constexpr char kMissingSentence[] = "The file does not exist: ";
inline constexpr char kSaveSentence[] = "Can not save tag to the file: ";
inline constexpr char kRemoveSentence[] = "Can not remove tag from the file: ";

// One sentence or two for the reason; file is the path the message is
// about, so that a reason about its folder can name the folder.
QString ReasonText(const ID3v2::Failure& failure, const std::string& file);

// The reason given when no file is selected.
QString NoFileChosenText();

// The reason a Save gives when another program changed the tag since the
// window showed it: the window shows the change first.
QString ChangedSinceShownText();

// The sentence and the path on the first line, the reason on the next.
QString FileMessage(const char* sentence, const std::string& path, const QString& reason);
