#include "KeyUnderChurnBench.h"

#include "app/window/Main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace bench {

namespace {

constexpr int kChurnFiles = 10000;
constexpr int kRounds = 10;         // of filling and emptying the folder
constexpr int kKeyEveryMs = 5;      // a key repeats about this often
constexpr int kFixedFiles = 50;     // what the folder holds throughout

// Another program's work: the folder filled with MP3 files, then emptied,
// again and again, as fast as the disk takes it.
void Churn(const std::string& folder, std::atomic<bool>& churning)
{
    char name[64];
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kChurnFiles; ++i) {
            std::snprintf(name, sizeof name, "/churn %05d.mp3", i);
            const int fd = ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        for (int i = 0; i < kChurnFiles; ++i) {
            std::snprintf(name, sizeof name, "/churn %05d.mp3", i);
            ::unlink((folder + name).c_str());
        }
    }
    churning = false;
}

// Notes when a key press reaches the list, and lets it through.
class KeySeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

struct Latencies {
    std::vector<double> ms;
    double Quantile(double q)
    {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
    }
};

// Posts Down and Up to the file list in turn, as a held key repeats, and
// times each from its posting to its handling, while the event loop does
// whatever else it has to (the watcher's listings among it).
Latencies KeysWhile(TMainForm& window, const std::function<bool()>& going)
{
    auto* files = window.findChild<QListWidget*>(QStringLiteral("FileList"));
    KeySeen key;
    files->installEventFilter(&key);
    Latencies latencies;
    bool down = true;
    QElapsedTimer since;
    while (going()) {
        since.start();
        QCoreApplication::postEvent(files, new QKeyEvent(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up,
                                                         Qt::NoModifier));
        key.seen = false;
        while (!key.seen && since.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        latencies.ms.push_back(static_cast<double>(since.nsecsElapsed()) / 1e6);
        down = !down;
        const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKeyEveryMs);
        while (std::chrono::steady_clock::now() < next)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return latencies;
}

}  // namespace

void RunKeyUnderChurnBench(const std::string& workFolder)
{
    const std::string folder = workFolder + "/churned";
    std::filesystem::create_directories(folder);
    char name[64];
    for (int i = 0; i < kFixedFiles; ++i) {
        std::snprintf(name, sizeof name, "/song %02d.mp3", i);
        // Ten bytes and no tag: each key shows "No", as for most files.
        const int fd = ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (::write(fd, "0123456789", 10) != 10)
                std::fprintf(stderr, "cannot write %s\n", name);
            ::close(fd);
        }
    }

    int argc = 1;
    char program[] = "lumbrel_bench";
    char* argv[] = {program, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication app(argc, argv);
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder));
    TMainForm window;
    QDir::setCurrent(before);
    window.show();
    window.findChild<QListWidget*>(QStringLiteral("FileList"))->setCurrentRow(kFixedFiles / 2);

    std::atomic<bool> churning{true};
    QElapsedTimer clock;
    clock.start();
    std::thread churn([&] { Churn(folder, churning); });
    Latencies churned = KeysWhile(window, [&] { return churning.load(); });
    churn.join();
    const qint64 churnMs = clock.elapsed();
    // The floor: the same keys for as long, with nothing changing, once the
    // window has seen the last of the churn.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < settle)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    clock.restart();
    Latencies still = KeysWhile(window, [&] { return clock.elapsed() < churnMs; });

    std::printf("\nKey under churn: Down and Up in the file list every %d ms, from the key's posting to its handling,\n"
                "while another thread fills a folder of %d files with %d MP3 files and empties it, %d times (%lld ms),\n"
                "against the same keys for as long in a folder nothing changes\n",
                kKeyEveryMs, kFixedFiles, kChurnFiles, kRounds, static_cast<long long>(churnMs));
    std::printf("  keys: %zu under churn, %zu still\n", churned.ms.size(), still.ms.size());
    std::printf("  median %.2f ms against %.2f ms; 99th percentile %.2f ms against %.2f ms; longest %.1f ms against "
                "%.1f ms\n",
                churned.Quantile(0.5), still.Quantile(0.5), churned.Quantile(0.99), still.Quantile(0.99),
                churned.Quantile(1.0), still.Quantile(1.0));
}

}  // namespace bench
