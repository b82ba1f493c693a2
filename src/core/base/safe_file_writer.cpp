#include "base/safe_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace qmx5 {
namespace {

// A symbolic link is kept: the file it points to is replaced. A link that
// leads nowhere (a loop, a missing file or folder) is an error, as cp treats
// it: replacing it would destroy the link, and writing through it would make
// a file the user may never have meant.
std::optional<std::string> ResolveTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        return std::string(resolved);
    return std::nullopt;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The marker in the name of this program's temporary files:
// "<name>.qmx5-<pid>-<n>.tmp" beside the file "<name>" being saved.
constexpr std::string_view kTempMarker = ".qmx5-";
constexpr std::string_view kTempEnd = ".tmp";

std::string TemporaryName(const std::string& target, pid_t pid, unsigned n)
{
    return target + std::string(kTempMarker) + std::to_string(pid) + "-" + std::to_string(n) + std::string(kTempEnd);
}

// A positive decimal number as this program writes one: no sign, no leading
// zero, at most nine digits; 0 for anything else.
long PlainNumber(std::string_view text)
{
    if (text.empty() || text.size() > 9 || text.front() == '0'
        || text.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return std::stol(std::string(text));
}

// The highest process id the system hands out.
long MaxProcessId()
{
    long max = 4194304;  // the kernel's limit when it does not say
    if (std::FILE* f = std::fopen("/proc/sys/kernel/pid_max", "r")) {
        if (std::fscanf(f, "%ld", &max) != 1)
            max = 4194304;
        std::fclose(f);
    }
    return max;
}

// The process that made `file`, when it is named exactly as SafeFileWriter
// names a temporary of `name` and its process id is one the system can hand
// out; 0 for any other file.
pid_t TemporaryFileOwner(std::string_view file, std::string_view name)
{
    if (!file.starts_with(name) || !file.substr(name.size()).starts_with(kTempMarker) || !file.ends_with(kTempEnd))
        return 0;
    const std::size_t from = name.size() + kTempMarker.size();
    if (file.size() < from + kTempEnd.size())
        return 0;
    const std::string_view middle = file.substr(from, file.size() - from - kTempEnd.size());
    const auto dash = middle.find('-');
    if (dash == std::string_view::npos)
        return 0;
    const long pid = PlainNumber(middle.substr(0, dash));
    if (pid <= 0 || pid > MaxProcessId() || PlainNumber(middle.substr(dash + 1)) <= 0)
        return 0;
    return static_cast<pid_t>(pid);
}

// A save killed before its rename leaves its temporary file behind; the next
// save of the same file clears those of processes that no longer run. Only
// the user's own regular files are touched: in a shared folder another
// user's file, a link, or a file merely named alike is never removed.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryFileOwner(entry->d_name, name);
        if (owner <= 0 || owner == ::getpid())
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid() || st.st_nlink != 1)
            continue;
        if (::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::string path)
{
    const auto target = ResolveTarget(path);
    if (!target) {
        Fail();
        return;
    }
    target_ = *target;
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    // A file the user may not write is refused, as creating it over would be.
    if (replacing && ::access(target_.c_str(), W_OK) != 0) {
        Fail();
        return;
    }
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = TemporaryName(target_, ::getpid(), ++counter);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temp_.clear();
        Fail();
        return;
    }
    if (replacing && ::fchmod(fd_, old.st_mode & 07777) != 0)
        Fail();
}

SafeFileWriter::~SafeFileWriter()
{
    if (!committed_)
        Discard();
}

bool SafeFileWriter::Write(std::string_view bytes)
{
    while (Ok() && !bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno != EINTR)
                Fail();
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Ok();
}

bool SafeFileWriter::Commit()
{
    if (!Ok())
        return false;
    if (::fsync(fd_) != 0)
        return Fail();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return Fail();
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail();
    committed_ = true;
    RemoveStaleTemporaries(target_);
    // The rename is on disk only once the folder is; the new file is in place
    // either way, so a folder that cannot be synced is not a failed save.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool SafeFileWriter::Fail()
{
    if (error_.empty())
        error_ = std::strerror(errno);
    return false;
}

void SafeFileWriter::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
}

std::string SaveFileSafely(const std::string& path, std::string_view bytes)
{
    SafeFileWriter writer(path);
    if (writer.Write(bytes))
        writer.Commit();
    return writer.Error();
}

}  // namespace qmx5
