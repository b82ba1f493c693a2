#pragma once
// What a user is told when the system refuses a serial port for lack of
// permission: which group opens it and how to join that group.
#include <string>

namespace qmx5 {

// The usual owner group of serial devices, named when the device's own is
// not known.
inline constexpr const char* kSerialGroup = "dialout";

// "Permission denied for PATH. Add your user to the group "GROUP" (sudo
// usermod -aG GROUP $USER) and log in again."
std::string PermissionDeniedMessage(const std::string& path, const std::string& group);

}  // namespace qmx5
