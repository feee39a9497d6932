// Draws the rows of the browsing lists at one fixed height, each row moved
// to the right by its level (the folder list's tree-like indentation), and
// a line around the row that has the keyboard focus while the list has it,
// whatever the style draws (some draw nothing over a selected row). The
// selected row shows in the highlight colours only while its list has the
// focus. A row cut by the list's width shows whole as a tool tip.
#pragma once

#include <QStyledItemDelegate>

class TListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The item data role that holds a row's level; rows without one are at 0.
    static constexpr int kLevelRole = Qt::UserRole + 100;

    TListRowDelegate(int rowHeight, int indent, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    int rowHeight_;
    int indent_;
};
