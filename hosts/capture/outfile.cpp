/*
 * Writes an output under a hidden temporary name in the target's own folder and renames it over
 * the target only once all writes and the close succeeded, so a failed or dropped output leaves an
 * existing file as it was. Character devices and FIFOs are opened directly, and an empty temp
 * marks them. Commit and discard both close the handle and clear temp.
 */
#include "hosts/capture/outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

// The permissions a file created with the usual 0666 would have.
mode_t file_mode() {
  static const mode_t mask = [] {
    // The mask can only be read by setting it, so it is zeroed briefly and put back, once per
    // process.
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

bool is_stream(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

}  // namespace

bool outfile_open(OUTFILE* out, const std::string& path) {
  out->path = path;
  out->temp.clear();
  out->file = nullptr;
  if (is_stream(path)) {
    out->file = std::fopen(path.c_str(), "wb");
    return out->file != nullptr;
  }
  std::vector<char> name = unique_template(path);
  const int fd = mkstemp(name.data());  // O_CREAT | O_EXCL: never opens an existing name
  if (fd < 0) return false;
  out->temp = name.data();
  // mkstemp creates the file with mode 0600; with a umask of 022 this makes it 0644.
  if (fchmod(fd, file_mode()) != 0 || !(out->file = fdopen(fd, "w+b"))) {
    close(fd);
    unlink(out->temp.c_str());
    out->temp.clear();
    return false;
  }
  return true;
}

bool outfile_write(OUTFILE* out, const void* data, size_t size) {
  return out->file && std::fwrite(data, 1, size, out->file) == size;
}

bool outfile_commit(OUTFILE* out) {
  if (!out->file) return false;
  // The stream remembers an earlier failed write, and fclose can still fail while flushing the
  // buffer.
  bool ok = !std::ferror(out->file);
  if (std::fclose(out->file) != 0) ok = false;
  out->file = nullptr;
  if (out->temp.empty()) return ok;
  if (ok && std::rename(out->temp.c_str(), out->path.c_str()) != 0) ok = false;
  if (!ok) unlink(out->temp.c_str());
  out->temp.clear();
  return ok;
}

void outfile_discard(OUTFILE* out) {
  if (out->file) std::fclose(out->file);
  out->file = nullptr;
  if (!out->temp.empty()) unlink(out->temp.c_str());
  out->temp.clear();
}

bool outfile_finish(OUTFILE* out, bool written) {
  if (written) return outfile_commit(out);
  outfile_discard(out);
  return false;
}

std::string outfile_private_dir(const std::string& path) {
  // Lying beside path, the folder lets a file finished in it be renamed to path within one file
  // system.
  std::vector<char> name = unique_template(path);
  return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}
