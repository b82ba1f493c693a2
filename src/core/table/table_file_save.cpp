#include "table/table_file_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace qmx5 {
namespace {

// A symbolic link is kept: the file it points to is replaced.
std::string ResolveTarget(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr)
            return resolved;
    }
    return path;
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

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that made a temporary file "<name>.<pid>-<n>.tmp" of `name`;
// 0 for any other file.
pid_t TemporaryFileOwner(std::string_view file, std::string_view name)
{
    constexpr std::string_view kEnd = ".tmp";
    if (file.size() <= name.size() + 1 + kEnd.size() || !file.starts_with(name) || file[name.size()] != '.'
        || !file.ends_with(kEnd))
        return 0;
    const std::string_view middle = file.substr(name.size() + 1, file.size() - name.size() - 1 - kEnd.size());
    const auto dash = middle.find('-');
    if (dash == std::string_view::npos || !AllDigits(middle.substr(0, dash)) || !AllDigits(middle.substr(dash + 1))
        || dash > 9)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(middle.substr(0, dash))));
}

// A save killed before its rename leaves its temporary file behind; the next
// save of the same file clears those of processes that no longer run.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryFileOwner(entry->d_name, name);
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::string path) : target_(ResolveTarget(path))
{
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    // A file the user may not write is refused, as creating it over would be.
    if (replacing && ::access(target_.c_str(), W_OK) != 0) {
        Fail();
        return;
    }
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = target_ + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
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
