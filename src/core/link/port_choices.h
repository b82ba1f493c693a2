#pragma once
// The serial ports the communication dialog offers: those the system
// reports, the stable names under /dev/serial/by-id and the port now set,
// each once. An entry reads "path — description"; the path alone is what
// the settings keep.
#include <string>
#include <vector>

namespace qmx5 {

struct PortChoice {
    std::string Path;
    std::string Description;  // e.g. the USB product name; may be empty
    bool operator==(const PortChoice&) const = default;
};

inline constexpr const char* kSerialByIdFolder = "/dev/serial/by-id";

// `present` in its order, then the entries of `byIdFolder` (sorted), then
// `current` when none of these is it. An empty `current` is left out.
std::vector<PortChoice> PortChoices(const std::vector<PortChoice>& present, const std::string& byIdFolder,
                                    const std::string& current);

// The port a first start uses: the first of `present` (device paths) that
// has a stable name under `byIdFolder`, by that name; else the first stable
// name; else the first of `present`; empty when there is no serial device.
std::string FirstSerialPort(const std::vector<std::string>& present, const std::string& byIdFolder);

// "path — description", or the path when there is no description.
std::string PortChoiceText(const PortChoice& choice);

// The path of an entry's text; a typed path comes back as it is.
std::string PortPathOfText(const std::string& text);

}  // namespace qmx5
