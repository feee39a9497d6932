#include "app/Application.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The messages Qt gives while the application is made: a C-style handler
// has nowhere else to put them.
std::vector<std::pair<QtMsgType, QString>>* heldMessages = nullptr;

void HoldBack(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtFatalMsg) {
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
    const QtMessageHandler previous = qInstallMessageHandler(HoldBack);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    // The display opened: what Qt said on the way is said after all.
    if (previous != nullptr) {
        const QMessageLogContext context;
        for (const auto& [type, message] : held)
            previous(type, context, message);
    }
    return application;
}
