#pragma once
// Where the tool keeps its settings file on Linux.
//
// A portable copy (the program in a folder of the user's own that the user
// may write, such as an unpacked archive or a build tree) keeps the file
// beside the program, named like it with ".ini". An installed program, or
// one in a folder the user cannot write or does not own, keeps it in the
// user's configuration folder, so that two users never share one file:
// $XDG_CONFIG_HOME/QMX5/QMX5.ini, or ~/.config/QMX5/QMX5.ini when that
// variable is unset, empty or not an absolute path.
#include <string>

namespace qmx5 {

struct ProgramPlace {
    std::string programPath;      // absolute path of the running program
    bool folderWritable = false;  // its folder is the user's own and writable
    bool installed = false;       // it sits in an installed tree (<prefix>/bin with <prefix>/share/qmx5)
    std::string xdgConfigHome;    // $XDG_CONFIG_HOME, empty when unset
    std::string home;             // $HOME, empty when unset
};

// The settings file's path. When a user folder is needed and neither
// variable gives one, the file stays beside the program (and a failed save
// says so on the status bar).
std::string SettingsLocation(const ProgramPlace& place);

}  // namespace qmx5
