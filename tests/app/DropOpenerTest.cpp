// Taking drops, on a window of its own: a path is opened once its drop is
// over, and only a drop opens it; a drag that only passes over the window
// opens nothing.
#include "WindowDriver.h"

#include "app/controls/FieldEdit.h"
#include "app/window/DropOpener.h"

#include <QApplication>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<QMimeData> FileDrag(const char* path)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), QUrl::fromLocalFile(QString::fromLatin1(path)).toEncoded() + "\r\n");
    return data;
}

constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction;

// The events of a drag entering the widget and moving over it; whether the
// entering was taken.
bool DragOver(QWidget& widget, const QMimeData& data)
{
    const QPoint middle = widget.rect().center();
    QDragEnterEvent enter(middle, kOffered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    QDragMoveEvent move(middle, kOffered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    return enter.isAccepted() && move.isAccepted();
}

bool DropOn(QWidget& widget, const QMimeData& data)
{
    QDropEvent drop(QPointF(widget.rect().center()), kOffered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

void LeaveFrom(QWidget& widget)
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(&widget, &leave);
}

}  // namespace

class DropOpenerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aDropOpensOnceItIsOver_data();
    void aDropOpensOnceItIsOver();
    void aDragThatLeavesOpensNothing_data();
    void aDragThatLeavesOpensNothing();

private:
    QWidget* Target(const QString& name) { return name == "window" ? window_.get() : box_; }

    std::unique_ptr<QWidget> window_;
    TFieldEdit* box_ = nullptr;
    std::vector<std::string> opened_;
};

void DropOpenerTest::init()
{
    window_ = std::make_unique<QWidget>();
    window_->resize(200, 100);
    box_ = new TFieldEdit(250, window_.get());
    box_->setGeometry(10, 10, 100, 20);
    opened_.clear();
    new TDropOpener(*window_, [this](const std::string& path) { opened_.push_back(path); });
}

void DropOpenerTest::cleanup()
{
    window_.reset();
}

void DropOpenerTest::aDropOpensOnceItIsOver_data()
{
    QTest::addColumn<QString>("onto");
    QTest::newRow("the window") << "window";
    QTest::newRow("an edit box") << "box";
}

// Opened after the drop's event has returned: the file manager that sent
// it is not kept waiting, and the window may show a box.
void DropOpenerTest::aDropOpensOnceItIsOver()
{
    QFETCH(QString, onto);
    const auto data = FileDrag("/music/a.mp3");
    QVERIFY(DragOver(*Target(onto), *data));
    QVERIFY(DropOn(*Target(onto), *data));
    QVERIFY(opened_.empty());
    QTRY_COMPARE_WITH_TIMEOUT(opened_, std::vector<std::string>{"/music/a.mp3"}, kStateWait);
    QCOMPARE(box_->text(), QString());
}

void DropOpenerTest::aDragThatLeavesOpensNothing_data()
{
    aDropOpensOnceItIsOver_data();
}

// A file dragged over the window and away again, then another dropped: only
// the one dropped opens. Whatever the first had set going would have come
// before the second.
void DropOpenerTest::aDragThatLeavesOpensNothing()
{
    QFETCH(QString, onto);
    const auto passing = FileDrag("/music/passing.mp3");
    QVERIFY(DragOver(*Target(onto), *passing));
    LeaveFrom(*Target(onto));
    const auto dropped = FileDrag("/music/dropped.mp3");
    QVERIFY(DragOver(*Target(onto), *dropped));
    QVERIFY(DropOn(*Target(onto), *dropped));
    QTRY_VERIFY_WITH_TIMEOUT(!opened_.empty(), kStateWait);
    QCOMPARE(opened_, std::vector<std::string>{"/music/dropped.mp3"});
}

QTEST_MAIN(DropOpenerTest)
#include "DropOpenerTest.moc"
