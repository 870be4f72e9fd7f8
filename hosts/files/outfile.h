// Output files that appear under their final name only when complete: written under a unique
// temporary name in the same folder, created exclusively (never through a symlink), then
// renamed into place.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

struct OUTFILE {
  std::string path;  // the final name
  std::string temp;  // the temporary next to it; empty when writing straight into a device or pipe
  std::FILE* file;   // open between outfile_open and outfile_commit or outfile_discard
};

// Starts the file at path: false (nothing created, errno saying why) when no temporary can be
// made next to it. An existing device or pipe at path is written directly: it has no partial
// file to hide; a pipe is waited for until it has a reader or an interrupt comes.
bool outfile_open(OUTFILE* out, const std::string& path);
// Whether path names an existing device or pipe.
bool outfile_is_stream(const std::string& path);
// Hands bytes over: false when the write failed (the file is then lost at commit).
bool outfile_write(OUTFILE* out, const void* data, size_t size);
// Closes the file and renames it into place: false when any write, the close or the rename
// failed, and then nothing is left under either name. Failures keep errno for their message.
bool outfile_commit(OUTFILE* out);
// Closes the file and removes the temporary; the final name is not touched. What a device or
// pipe has not taken yet is dropped.
void outfile_discard(OUTFILE* out);
// outfile_commit when everything was written, otherwise outfile_discard: true when the file is
// in place.
bool outfile_finish(OUTFILE* out, bool written);
// A unique private folder (mode 0700) created next to path, for files that others write.
std::string outfile_private_dir(const std::string& path);
// The system's folder for temporary files: $TMPDIR when it names a folder, otherwise /tmp.
std::string outfile_temp_folder();
