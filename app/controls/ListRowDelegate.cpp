#include "app/controls/ListRowDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>

TListRowDelegate::TListRowDelegate(int rowHeight, int indent, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight), indent_(indent)
{
}

void TListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + index.data(kLevelRole).toInt() * indent_);
    // The folder list always has a row selected, its own folder's: the
    // selection shows in the strong colours only while the list has the
    // focus, so that the user sees which list the keys go to.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view != nullptr && !view->hasFocus() && (option.state & QStyle::State_Selected)) {
        indented.palette.setColor(QPalette::Highlight, option.palette.color(QPalette::Midlight));
        indented.palette.setColor(QPalette::HighlightedText, option.palette.color(QPalette::Text));
    }
    QStyledItemDelegate::paint(painter, indented, index);
    if (!(option.state & QStyle::State_HasFocus))
        return;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    const QPen pen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

QSize TListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    return QSize(natural.width() + index.data(kLevelRole).toInt() * indent_, rowHeight_);
}

bool TListRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The row as drawn, its picture, margins and indentation included.
    if (sizeHint(option, index).width() > view->viewport()->width())
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view);
    else
        QToolTip::hideText();
    return true;
}
