#include "ui/GameRunning.h"

#include "core/MessageStyle.h"
#include "platform/Desktop.h"
#include "platform/GameProcess.h"

#include <QFileInfo>

namespace bindex {

bool ConfirmUserIniWrite(const QString &userIniPath, UserIniChange change)
{
    const std::optional<GameProcess> game = FindGameProcess(QFileInfo(userIniPath).absolutePath());
    if (!game)
        return true;
    return QuestionBox(GameRunningQuestion(game->name, game->pid, change), QuestionButtons::YesNo, Answer::No,
               ProgramTitle)
        == Answer::Yes;
}

} // namespace bindex
