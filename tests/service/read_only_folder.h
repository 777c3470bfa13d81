// Read_only_folder: makes a folder one nobody can write into while it lives, root included.
#pragma once

#if defined(__linux__)
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

namespace kavro::service_testing {

// Takes the write permission from `folder` and, since root writes whatever the permissions say,
// also marks it immutable where the file system allows; gives both back when it goes.
class Read_only_folder {
 public:
  explicit Read_only_folder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    immutable_ = set_immutable(true);
  }
  ~Read_only_folder() {
    if (immutable_) set_immutable(false);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  }
  Read_only_folder(const Read_only_folder&) = delete;
  Read_only_folder& operator=(const Read_only_folder&) = delete;

  // Whether a file really cannot be made in the folder.
  bool holds() const {
    const std::filesystem::path probe = folder_ / "probe";
    const bool written = static_cast<bool>(std::ofstream(probe));
    std::filesystem::remove(probe);
    return !written;
  }

 private:
  // Where the file system has no immutable flag (or on another system) the permissions alone
  // must do, and holds() tells whether they did.
  bool set_immutable([[maybe_unused]] bool on) const {
#if defined(__linux__)
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
#else
    return false;
#endif
  }

  std::filesystem::path folder_;
  bool immutable_ = false;
};

}  // namespace kavro::service_testing
