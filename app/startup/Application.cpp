#include "app/startup/Application.h"

#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// What the platform plug-ins write to standard error themselves, past Qt's
// messages (libwayland says that it finds no display, before Qt goes on to
// try X11): held in an unnamed file while the application is made, and
// written after all once a display has opened.
class HeldStandardError {
public:
    HeldStandardError()
    {
        // What the C library holds for standard error goes where it was meant.
        (void)std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        held_ = memfd_create("held-standard-error", MFD_CLOEXEC);
        if (saved_ < 0 || held_ < 0 || dup2(held_, STDERR_FILENO) < 0)
            Restore();
    }
    ~HeldStandardError()
    {
        Restore();
        if (held_ >= 0)
            close(held_);
    }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;

    // Standard error is the program's own again.
    void Restore()
    {
        if (saved_ < 0)
            return;
        (void)std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    // And what was held is written to it.
    void Replay()
    {
        const bool wasHeld = saved_ >= 0;
        Restore();
        if (!wasHeld || held_ < 0 || lseek(held_, 0, SEEK_SET) != 0)
            return;
        std::array<char, 4096> buffer{};
        for (ssize_t length; (length = read(held_, buffer.data(), buffer.size())) > 0;) {
            if (write(STDERR_FILENO, buffer.data(), static_cast<std::size_t>(length)) != length)
                return;
        }
    }

private:
    int saved_ = -1;
    int held_ = -1;
};

HeldStandardError* heldError = nullptr;

// The messages Qt gives while the application is made: a C-style handler
// has nowhere else to put them.
std::vector<std::pair<QtMsgType, QString>>* heldMessages = nullptr;

void HoldBack(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtFatalMsg) {
        heldError->Restore();
        // Nothing more can be done if even this cannot be written.
        (void)std::fputs(kNoDisplayLine, stderr);
        std::_Exit(1);
    }
    heldMessages->emplace_back(type, message);
}

}  // namespace

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv)
{
    std::vector<std::pair<QtMsgType, QString>> held;
    heldMessages = &held;
    HeldStandardError heldStandardError;
    heldError = &heldStandardError;
    const QtMessageHandler previous = qInstallMessageHandler(HoldBack);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    heldError = nullptr;
    heldStandardError.Replay();
    // The display opened: what Qt said on the way is said after all.
    if (previous != nullptr) {
        const QMessageLogContext context;
        for (const auto& [type, message] : held)
            previous(type, context, message);
    }
    return application;
}
