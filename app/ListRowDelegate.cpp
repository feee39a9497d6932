/*
 * Draws rows at one fixed height, shifted right by their level times the indent; a row without a
 * level counts as level 0.
 */
#include "app/ListRowDelegate.h"

TListRowDelegate::TListRowDelegate(int rowHeight, int indent, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight), indent_(indent)
{
}

void TListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + index.data(kLevelRole).toInt() * indent_);
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize TListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    // Widened by the shift paint applies: level 2 with an indent of 11 adds 22.
    return QSize(natural.width() + index.data(kLevelRole).toInt() * indent_, rowHeight_);
}
