#include "link/port_access.h"

#include "shell/messages.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace qmx5 {
namespace {

// Groups whose membership hands out far more than a serial port.
constexpr std::array<std::string_view, 7> kPrivilegedGroups = {"root", "wheel", "sudo", "admin",
                                                               "adm", "disk", "shadow"};

}  // namespace

bool GroupGivesAccess(const DeviceAccess& access)
{
    if (access.Group.empty() || (access.Mode & 0060) != 0060)
        return false;
    for (std::string_view privileged : kPrivilegedGroups) {
        if (access.Group == privileged)
            return false;
    }
    return true;
}

std::string ModeText(std::uint32_t mode)
{
    std::string text;
    for (int shift = 6; shift >= 0; shift -= 3) {
        text += (mode >> shift) & 4 ? 'r' : '-';
        text += (mode >> shift) & 2 ? 'w' : '-';
        text += (mode >> shift) & 1 ? 'x' : '-';
    }
    return text;
}

std::string PermissionDeniedMessage(const std::string& path, const std::optional<DeviceAccess>& access)
{
    const std::string refused = PortRefusedText(path);
    if (!access)
        return refused + PortCheckAccessText(path);
    if (GroupGivesAccess(*access))
        return refused + PortJoinGroupText(access->Group);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(access->Mode & 07777));
    return refused + PortAskAdministratorText(access->Owner, access->Group, mode, ModeText(access->Mode));
}

}  // namespace qmx5
