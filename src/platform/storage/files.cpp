/*
 * Finds the user's data folder and reads, replaces or sets aside whole files. A replacement is
 * written to a draft beside the target, flushed to disk and renamed over it, while `Descriptor`
 * owns the open handle. Callers learn of failure from the return value.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/scene/log.h"

namespace kelvard {
namespace {

namespace fs = std::filesystem;

// A failed open leaves a negative number, which `writeAll` and `sync` report as false. Mode 0600
// applies when the file is created.
class Descriptor {
 public:
  Descriptor(const fs::path& path, int flags) : number_(open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
  Descriptor(const Descriptor&) = delete;
  ~Descriptor() {
    if (number_ >= 0) close(number_);
  }

  bool writeAll(std::string_view bytes) const {
    while (number_ >= 0 && !bytes.empty()) {
      // May take only part: of 10 bytes it may write 6, and the next turn sends the other 4. An
      // interrupted call removes nothing and is repeated.
      const ssize_t written = write(number_, bytes.data(), bytes.size());
      if (written < 0 && errno != EINTR) return false;
      bytes.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return number_ >= 0;
  }
  bool sync() const { return fsync(number_) == 0; }

 private:
  int number_;
};

}  // namespace

fs::path userDataFolder() {
  // An empty variable counts as unset.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "kelvard";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local/share/kelvard";
}

std::optional<std::string> readFile(const fs::path& file) {
  std::error_code error;
  std::ifstream stream(file, std::ios::binary);
  // Opening a directory can succeed on Linux, hence the second test. An empty file gives an empty
  // string, not nothing.
  if (!stream || !fs::is_regular_file(file, error)) return {};
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return std::move(bytes).str();
}

bool replaceFile(const fs::path& file, std::string_view bytes) {
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);
  // Named after the process, since two games may share one data folder.
  const fs::path draft = fmt::format("{}.{}.tmp", file.string(), getpid());
  const Descriptor output(draft, O_WRONLY | O_CREAT | O_TRUNC);
  // The order matters: renaming before the sync could, after a crash, leave the new name on
  // incomplete contents.
  if (!output.writeAll(bytes) || !output.sync() || rename(draft.c_str(), file.c_str()) != 0) {
    logWarning("Could not write {}: {}", file.string(), std::strerror(errno));
    fs::remove(draft, ignored);
    return false;
  }
  // Syncs the folder, because the rename is an entry there and not part of the file's own data.
  Descriptor(file.parent_path(), O_RDONLY | O_DIRECTORY).sync();
  return true;
}

bool setAside(const fs::path& file) {
  std::error_code error;
  fs::path spare = file.string() + ".damaged";
  // With `a.damaged` taken, tries `a.damaged2`, then `a.damaged3`.
  for (int attempt = 2; fs::exists(spare, error); ++attempt)
    spare = fmt::format("{}.damaged{}", file.string(), attempt);
  fs::rename(file, spare, error);
  logWarning("{} cannot be read; {}", file.string(), error ? error.message() : "it is now " + spare.string());
  return !error;
}

}  // namespace kelvard
