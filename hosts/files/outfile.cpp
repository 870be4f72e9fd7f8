#include "hosts/files/outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "hosts/files/interrupt.h"

namespace {

// The permissions a file created with the usual 0666 would have.
mode_t file_mode() {
  static const mode_t mask = [] {
    const mode_t m = umask(0);
    umask(m);
    return m;
  }();
  return 0666 & ~mask;
}

// The template for a hidden unique name next to path: DIR/.NAME.XXXXXX.
std::vector<char> unique_template(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // Short enough that the suffix still fits a file name.
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
  const std::string t = dir + "." + name + ".XXXXXX";
  return std::vector<char>(t.c_str(), t.c_str() + t.size() + 1);
}

// Opens a device or pipe for writing. A pipe without a reader is waited for, a few times a
// second, until one comes or an interrupt ends the wait (errno EINTR).
std::FILE* open_stream(const std::string& path) {
  int fd = -1;
  while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO) {
    if (interrupt_signal()) {
      errno = EINTR;
      return nullptr;
    }
    usleep(20000);
  }
  if (fd < 0) return nullptr;
  std::FILE* file = nullptr;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !(file = fdopen(fd, "wb"))) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

// Removes a temporary after a failure, keeping the failure's errno for its message.
void remove_temporary(OUTFILE* out) {
  const int error = errno;
  unlink(out->temp.c_str());
  out->temp.clear();
  errno = error;
}

}  // namespace

bool outfile_open(OUTFILE* out, const std::string& path) {
  out->path = path;
  out->temp.clear();
  out->file = nullptr;
  if (outfile_is_stream(path)) {
    out->file = open_stream(path);
    return out->file != nullptr;
  }
  std::vector<char> name = unique_template(path);
  const int fd = mkstemp(name.data());  // O_CREAT | O_EXCL: never opens an existing name
  if (fd < 0) return false;
  out->temp = name.data();
  if (fchmod(fd, file_mode()) != 0 || !(out->file = fdopen(fd, "w+b"))) {
    const int error = errno;
    close(fd);
    errno = error;
    remove_temporary(out);
    return false;
  }
  return true;
}

bool outfile_is_stream(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

bool outfile_write(OUTFILE* out, const void* data, size_t size) {
  return out->file && std::fwrite(data, 1, size, out->file) == size;
}

bool outfile_commit(OUTFILE* out) {
  if (!out->file) return false;
  bool ok = !std::ferror(out->file);
  if (std::fclose(out->file) != 0) ok = false;
  out->file = nullptr;
  if (out->temp.empty()) return ok;
  if (ok && std::rename(out->temp.c_str(), out->path.c_str()) != 0) ok = false;
  if (!ok) remove_temporary(out);
  out->temp.clear();
  return ok;
}

void outfile_discard(OUTFILE* out) {
  const int error = errno;
  if (out->file) {
    // What a device or pipe has not taken yet is dropped, not waited for.
    if (out->temp.empty()) fcntl(fileno(out->file), F_SETFL, O_NONBLOCK);
    std::fclose(out->file);
  }
  out->file = nullptr;
  errno = error;
  if (!out->temp.empty()) remove_temporary(out);
}

bool outfile_finish(OUTFILE* out, bool written) {
  if (written) return outfile_commit(out);
  outfile_discard(out);
  return false;
}

std::string outfile_private_dir(const std::string& path) {
  std::vector<char> name = unique_template(path);
  return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

std::string outfile_temp_folder() {
  const char* dir = std::getenv("TMPDIR");
  struct stat st;
  return dir && *dir && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) ? dir : "/tmp";
}
