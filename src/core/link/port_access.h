#pragma once
// What a user is told when the system refuses a serial port for lack of
// permission: a group to join when joining it would open the device,
// otherwise who owns the device and its mode, for whoever can change them.
#include <cstdint>
#include <optional>
#include <string>

namespace qmx5 {

// The owner, group and permission bits of a device file, as the system
// reports them.
struct DeviceAccess {
    std::string Owner;
    std::string Group;
    std::uint32_t Mode = 0;  // permission bits, e.g. 0660
};

// True when membership in the device's group gives read and write access,
// and the group is one a user may sensibly join (never root or another
// administrators' group).
bool GroupGivesAccess(const DeviceAccess& access);

// "rw-rw----" for 0660.
std::string ModeText(std::uint32_t mode);

// The advice for `path`; `access` is empty when the device could not be
// looked at.
std::string PermissionDeniedMessage(const std::string& path, const std::optional<DeviceAccess>& access);

}  // namespace qmx5
