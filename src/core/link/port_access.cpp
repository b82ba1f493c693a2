#include "link/port_access.h"

namespace qmx5 {

std::string PermissionDeniedMessage(const std::string& path, const std::string& group)
{
    const std::string name = group.empty() ? kSerialGroup : group;
    return "Permission denied for " + path + ". Add your user to the group \"" + name + "\" (sudo usermod -aG " + name +
           " $USER) and log in again.";
}

}  // namespace qmx5
