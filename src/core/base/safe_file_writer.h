#pragma once
// Saving a file without ever destroying the one already there: the new bytes
// go to a temporary file in the same folder, which is flushed to disk and
// only then renamed over the old file. A save that fails or is abandoned
// leaves the old file as it was; the temporary files of saves whose process
// was killed are cleared by the next save of the same file.
#include <string>
#include <string_view>

namespace qmx5 {

class SafeFileWriter {
public:
    // Creates the temporary file beside `path`; check Ok() before writing.
    explicit SafeFileWriter(std::string path);
    // Without a successful Commit the temporary file is removed.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool Ok() const { return error_.empty(); }
    // Why the save failed (the system's reason), empty while all is well.
    const std::string& Error() const { return error_; }

    bool Write(std::string_view bytes);
    // Flushes the temporary file, renames it over the target and flushes the
    // folder, so that after a crash the target is either old or new, whole.
    bool Commit();

private:
    bool Fail();
    void Discard();

    std::string target_;
    std::string temp_;
    std::string error_;
    int fd_ = -1;
    bool committed_ = false;
};

// Writes `bytes` to `path` through a SafeFileWriter; returns the failure's
// reason, empty on success.
std::string SaveFileSafely(const std::string& path, std::string_view bytes);

}  // namespace qmx5
