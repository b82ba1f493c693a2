#include "shell/settings_location.h"

#include "shell/settings.h"

namespace qmx5 {

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

std::string SettingsLocation(const ProgramPlace& place)
{
    if (place.folderWritable && !place.installed)
        return SettingsPathFor(place.programPath);
    std::string base;
    // The base directory specification ignores a relative $XDG_CONFIG_HOME.
    if (!place.xdgConfigHome.empty() && place.xdgConfigHome.front() == '/')
        base = WithoutTrailingSlashes(place.xdgConfigHome);
    else if (!place.home.empty() && place.home.front() == '/')
        base = WithoutTrailingSlashes(place.home) + "/.config";
    else
        return SettingsPathFor(place.programPath);
    return base + "/QMX5/QMX5.ini";
}

}  // namespace qmx5
