#pragma once
// Where the game may keep its System directory, the one that holds user.ini: the places the
// locate dialog's Game folder button tries, in order. The table is data; the bases it starts from
// come from the home directory and the environment, so that a test can stand in its own.

#include <QString>
#include <QStringList>

namespace bindex {

// The directories the candidates start from; an empty base stands for a place this system does
// not have, and its rows are left out.
struct GameFolderBases
{
    QString home; // the Linux port and the default Wine prefix live here
    QString winePrefix; // $WINEPREFIX
    QString programFiles; // %ProgramFiles%
    QString programFilesX86; // %ProgramFiles(x86)%
    // %LOCALAPPDATA%\VirtualStore. Where a program without the right to write into a program
    // folder (the game, run by a player) writes there all the same, Windows keeps the player's
    // copy of the file here, below the folder's path without its drive, and gives the program that
    // copy from then on: <virtualStore>\Program Files (x86)\America's Army\System\user.ini.
    QString virtualStore;
};

// This system's bases: on Windows the two program folders and the player's VirtualStore,
// elsewhere the home directory and $WINEPREFIX.
GameFolderBases GameFolderBasesOfThisSystem();

// Every candidate of the table with a base, in the order they are tried, in native form.
QStringList GameFolderCandidates(const GameFolderBases &bases);

// The first candidate that is a directory; "" when none is.
QString FindGameFolder(const GameFolderBases &bases);

// What the locate dialog says when no game folder could be opened: the places it looked in, one
// a line, so that a player whose game lives elsewhere knows it was not overlooked.
QString GameFolderNotFoundMessage(const QStringList &candidates);

} // namespace bindex
