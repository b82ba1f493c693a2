#include "link/port_access.h"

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
    const std::string refused = path + " を開く権限がありません。\n";
    if (!access)
        return refused + "デバイスの所有者と権限を確認して下さい (ls -l " + path + ")。";
    if (GroupGivesAccess(*access)) {
        const std::string& group = access->Group;
        return refused + "ユーザーをグループ \"" + group + "\" に加えて (sudo usermod -aG " + group +
               " $USER)、ログインし直して下さい。";
    }
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(access->Mode & 07777));
    return refused + "所有者 \"" + access->Owner + "\"、グループ \"" + access->Group + "\"、モード " + mode + " (" +
           ModeText(access->Mode) +
           ") のデバイスです。グループに加わっても開けません。管理者に権限の設定 (udev の規則など) を依頼して下さい。";
}

}  // namespace qmx5
