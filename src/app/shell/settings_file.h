#pragma once
// The running tool's settings file: the place is decided by
// qmx5::SettingsLocation; this part looks at the file system and the
// environment for it.
#include <QString>

// <prefix>/bin/PROGRAM with <prefix>/share/qmx5 beside: an installed tree.
bool IsInstalledProgram(const QString& programPath);

// The folder belongs to the user running the program, who may write in it.
bool IsOwnWritableFolder(const QString& folder);

// The settings file for the program at `programPath`. A file in the user's
// configuration folder gets its folder created here, so that the first save
// succeeds.
QString SettingsFileFor(const QString& programPath);
