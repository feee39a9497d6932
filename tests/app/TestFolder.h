// A temporary folder of its own for each test function of a window test:
// Renew() in init() makes a fresh one, Remove() in cleanup() removes it with
// everything the test left in it.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class TestFolder {
public:
    // False when no folder could be made.
    bool Renew();
    void Remove();

    QString Path() const { return dir_->path(); }
    QString PathOf(const char* name) const { return Path() + QLatin1Char('/') + QString::fromLatin1(name); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};
