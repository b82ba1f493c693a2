#pragma once
// File helpers of the firmware dialog, used for both of its files.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "link/clock.h"

namespace qmx5 {

// How long OpenFileRetry keeps trying: another program may hold the file
// for a moment (an editor or the build that writes it).
inline constexpr std::uint32_t kOpenRetryMs = 5000;

// The path names an existing regular file (a folder is not a file).
bool CheckFileExists(const std::string& path);

// Opens the file for binary reading. While it cannot be opened, calls
// `waitBeforeRetry` (which services the interface or sleeps a little) and
// tries again, until `timeoutMs` have passed on `clock`. The stream is not
// open when every attempt failed.
std::ifstream OpenFileRetry(const std::string& path, const Clock& clock,
                            const std::function<void()>& waitBeforeRetry,
                            std::uint32_t timeoutMs = kOpenRetryMs);

// The status texts of a refused file, each followed by the path.
std::string NotFoundText(const std::string& path);  // "Not Found ... "
std::string CantOpenText(const std::string& path);  // "Can't Open ... "
// "Bad File ... " with the path, the line (when not 0) and the reason.
std::string BadFileText(const std::string& path, std::size_t line, std::string_view reason);

}  // namespace qmx5
