#pragma once
// Every window of the program, one row each, made as it opens before user.ini has been located:
// for the tests that walk all the windows alike.

#include "core/UserIni.h"
#include "ui/frmAbout.h"
#include "ui/frmBackup.h"
#include "ui/frmBindingList.h"
#include "ui/frmFile.h"
#include "ui/frmLinks.h"
#include "ui/frmMain.h"
#include "ui/frmRestore.h"
#include "ui/frmSelectAction.h"
#include "ui/frmSplash.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace {

[[maybe_unused]] bindex::LocatedUserIni &NotLocated()
{
    static bindex::LocatedUserIni nowhere { [] { return QString(); } };
    return nowhere;
}

struct WindowFactory
{
    const char *name;
    std::function<QWidget *()> make;
    // The player cannot resize it: its layout is fixed.
    bool fixedSize = true;
};

[[maybe_unused]] const WindowFactory ProgramWindows[] = {
    { "frmMain", [] { return new frmMain; } },
    { "frmSelectAction", [] { return new frmSelectAction(NotLocated()); } },
    { "frmFile", [] { return new frmFile; } },
    { "frmBackup", [] { return new frmBackup(NotLocated()); } },
    { "frmRestore", [] { return new frmRestore(NotLocated()); } },
    { "frmAbout", [] { return new frmAbout; } },
    { "frmLinks", [] { return new frmLinks; } },
    { "frmSplash", [] { return new frmSplash; } },
    { "frmBindingList", [] { return new frmBindingList(NotLocated(), [](const QString &) {}); }, false },
};

// A new window of the row named `name`; null when there is none.
[[maybe_unused]] QWidget *MakeProgramWindow(const QString &name)
{
    for (const WindowFactory &factory : ProgramWindows) {
        if (name == QLatin1String(factory.name))
            return factory.make();
    }
    return nullptr;
}

} // namespace
