#pragma once

#include "common/app_context.h"

#include <QTemporaryDir>

// A fresh, empty ProgramFolder for one test, removed afterwards.
class TempHome {
public:
    TempHome();
    const AppContext& context() const { return context_; }
    QString path(const QString& bareName) const { return context_.filePath(bareName); }
    // Writes `bytes` to ProgramFolder + bareName (creating sub-folders).
    void writeFile(const QString& bareName, const QByteArray& bytes) const;
    QByteArray readFile(const QString& bareName) const;

private:
    QTemporaryDir dir_;
    AppContext context_;
};
