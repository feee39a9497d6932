/*
 * Registers with Qt a factory that gives some of the window's widgets their own accessible
 * interfaces. Qt calls the factory when an object's interface is first asked for, then keeps and
 * deletes what it returns. The drive list's interface holds no state: each answer is read from the
 * wrapped widget at that moment.
 */
#include "app/controls/AccessibleInterfaces.h"

#include "app/controls/DriveList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class TDriveListAccessible : public QAccessibleWidget {
public:
    explicit TDriveListAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return List()->currentText();
        return QAccessibleWidget::text(kind);
    }

    // The drop-down's list, whose rows are the drives to choose from.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Matched by the object behind the interface, in step with child(): the view is 0,
        // anything else -1.
        return child != nullptr && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            List()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because Factory makes this interface only under the class name TDriveList.
    TDriveList* List() const { return static_cast<TDriveList*>(widget()); }
};

// Qt tries the object's own class name first, then each base's, until an interface comes back; so
// "QFrame" also comes up for a subclass when nothing nearer gave one.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TDriveList"))
        return new TDriveListAccessible(widget);
    if (className == QLatin1String("TMainForm"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    // A plain frame, drawn around controls that belong together, groups
    // them; Qt's "border" reaches a screen reader as another window.
    if (className == QLatin1String("QFrame"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    // Null lets Qt go on to its other factories and the base classes.
    return nullptr;
}

}  // namespace

void UseAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}
