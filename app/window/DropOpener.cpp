#include "app/window/DropOpener.h"

#include "app/controls/FieldEdit.h"

#include <QByteArrayList>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <cctype>

namespace {

// Nothing is copied, moved or linked: the file is only opened. Copy is
// what a file manager's source keeps its file under; a drag that offers
// only Move is refused, lest its source remove what it thinks was moved.
std::optional<Qt::DropAction> ActionFor(const QDropEvent& event)
{
    if (event.possibleActions().testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    if (event.possibleActions().testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    return std::nullopt;
}

std::optional<std::string> PercentDecoded(const QByteArray& text)
{
    // A "%" begins an escape of two hexadecimal digits, or the address is
    // none.
    const auto hex = [&text](qsizetype at) { return std::isxdigit(static_cast<unsigned char>(text[at])) != 0; };
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '%' && (i + 2 >= text.size() || !hex(i + 1) || !hex(i + 2)))
            return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(text);
    // A zero byte ends a path for the system: such a path names nothing.
    if (bytes.contains('\0'))
        return std::nullopt;
    return bytes.toStdString();
}

}  // namespace

std::optional<std::string> DroppedPath(const QMimeData& data)
{
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // file:///path, file://localhost/path or file:/path.
        QByteArray path;
        if (line.startsWith("file:///"))
            path = line.mid(7);
        else if (line.startsWith("file://localhost/"))
            path = line.mid(16);
        else if (line.startsWith("file:/") && !line.startsWith("file://"))
            path = line.mid(5);
        else
            return std::nullopt;
        // A query or fragment is no part of a file's name.
        if (path.contains('?') || path.contains('#'))
            return std::nullopt;
        return PercentDecoded(path);
    }
    return std::nullopt;
}

TDropOpener::TDropOpener(QWidget& window, std::function<void(const std::string&)> open)
    : QObject(&window), open_(std::move(open))
{
    // The lists and labels take no drops, so theirs come to the window; the
    // boxes take drops of their own.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        box->installEventFilter(this);
}

bool TDropOpener::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto& drop = *static_cast<QDropEvent*>(event);
    const std::optional<std::string> path = DroppedPath(*drop.mimeData());
    const std::optional<Qt::DropAction> action = ActionFor(drop);
    if (!path || !action) {
        // A text for an edit box is the box's to take; the rest is refused.
        if (qobject_cast<TFieldEdit*>(watched) != nullptr && drop.mimeData()->hasText())
            return false;
        drop.setDropAction(Qt::IgnoreAction);
        drop.ignore();
        return true;
    }
    drop.setDropAction(*action);
    drop.accept();
    if (type == QEvent::Drop) {
        // Opened once the drop has ended: the source is not kept waiting,
        // and an error box may then be shown.
        QTimer::singleShot(0, this, [this, opened = *path] { open_(opened); });
    }
    return true;
}
