// Files and folders dropped on the window from a file manager: dropped
// anywhere, a box included, the first of them is opened as if given on the
// command line; a text dropped on an edit box is typed into it, as the box
// does by itself. A drag of anything else is refused, so that its source
// learns that nothing was done.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

class QMimeData;
class QWidget;

// The local path of the first entry of a drag's URI list (text/uri-list,
// RFC 2483), its bytes percent-decoded as they are, so that a name that is
// not UTF-8 arrives whole; none when the first entry is not a file of this
// machine.
std::optional<std::string> DroppedPath(const QMimeData& data);

class TDropOpener : public QObject {
    Q_OBJECT
public:
    // Takes the drops of the window and of every box in it, and hands each
    // dropped path to open, once the drop is over.
    TDropOpener(QWidget& window, std::function<void(const std::string&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string&)> open_;
};
