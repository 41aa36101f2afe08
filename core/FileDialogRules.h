#pragma once
// What the locate and backup dialogs decide without a window: the paths they build, the texts of
// their messages and the characters their file-name fields take.
//
// Paths are joined with JoinPath, which never looks at the end of the directory, so a directory at
// a root gives a doubled separator; such paths are stored and shown as they are.

#include <QString>

namespace bindex {

// The extension every backup file gets.
inline const QString BackupExtension = QStringLiteral(".bindex");

inline const QString DeviceUnavailableMessage
    = QStringLiteral("The Device is either unavailable or the Drive does not exist.");
inline const QString EmptyBackupNameMessage = QStringLiteral("Please enter the name of your backup file.");
inline const QString BackupSuccessfulTitle = QStringLiteral("Backup Successful");

// The file-name fields take backspace, tab, space, digits, capital letters and the codes 93 to 122
// ("]" up to "z"); every other character code is refused.
bool FileNameKeyAccepted(int code);

// The code a file-name field goes on with: the code itself when accepted, 0 when refused.
int FilterFileNameKey(int code);

// The path the locate dialog stores: always the literal name user.ini, whatever the field holds.
QString LocatedUserIniPath(const QString &directory);

// "<directory><sep><name> does not exist."
QString MissingFileMessage(const QString &directory, const QString &name);

inline const QString PathTooLongMessage
    = QStringLiteral("The path of your user.ini file is too long to be stored.");

// The first character of a backup name that the file-name field would refuse as a key (a pasted
// or dropped name never passes the key filter): "/" or ".." would put the backup outside the chosen
// directory. "" when there is none. The filter knows no character beyond 16 bits, which it refuses
// as any other it does not know; such a character is given whole.
QString RefusedBackupNameCharacter(const QString &name);

// "The name of your backup file cannot contain the character "<c>"." The character stands in
// quotation marks, so that a full stop or a blank reads as one; a quotation mark stands in
// apostrophes.
QString RefusedCharacterMessage(const QString &character);

// What a pasted or dropped backup name holds that it may not, "" when it may be used: a folder
// (a "/" or "\" anywhere in it, as a path copied from elsewhere has) is said as such, any other
// refused character is named (RefusedCharacterMessage).
QString RefusedBackupNameMessage(const QString &name);

inline const QString BackupNameFolderMessage
    = QStringLiteral("The name of your backup file cannot hold a folder. Please select the folder with the "
                     "Drive and Directory lists, and enter only the name of the file.");

// "The settings file <path> could not be written."
QString SettingsNotWrittenMessage(const QString &settingsFile);

// The backup file: the name exactly as typed (blanks included) followed by the extension.
QString BackupTargetPath(const QString &directory, const QString &name);

// "Your user.ini file has been backed up to <target>"
QString BackupDoneMessage(const QString &target);

// "Your user.ini file could not be backed up to <target>."
QString BackupFailedMessage(const QString &target);

} // namespace bindex
