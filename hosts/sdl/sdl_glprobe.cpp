/*
 * Forks a child that sends the renderer's name through a pipe, then reads it and looks for the
 * names of software renderers. The host keeps the process id and the pipe's read end between the
 * calls, so each start needs an end, direct or through sdl_glprobe_software.
 */
#include "hosts/sdl/sdl_glprobe.h"

#include <poll.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>

void sdl_glprobe_start(SDLHOST* host) {
  int ends[2];
  if (pipe(ends) != 0) return;
  host->gl_probe = fork();
  if (host->gl_probe == 0) {
    close(ends[0]);
    const int null = open("/dev/null", O_WRONLY);
    // Keeps the child's driver messages off the user's terminal.
    if (null >= 0) dup2(null, STDERR_FILENO);
    SDL_Window* w = SDL_Init(SDL_INIT_VIDEO) == 0
                        ? SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)
                        : nullptr;
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = w && SDL_GL_CreateContext(w) && get_string ? get_string(0x1F01) : nullptr;
    if (name && write(ends[1], name, std::strlen(reinterpret_cast<const char*>(name))) < 0) _exit(1);
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(0);
  }
  // While the parent held a write end, its read would never see the end of the file.
  close(ends[1]);
  if (host->gl_probe < 0) {
    close(ends[0]);
    return;
  }
  host->gl_probe_pipe = ends[0];
}

void sdl_glprobe_end(SDLHOST* host) {
  if (host->gl_probe_pipe >= 0) close(host->gl_probe_pipe);
  if (host->gl_probe > 0) {
    kill(host->gl_probe, SIGKILL);  // it has ended, unless it hangs
    waitpid(host->gl_probe, nullptr, 0);
  }
  // Makes a second call do nothing.
  host->gl_probe = host->gl_probe_pipe = -1;
}

bool sdl_glprobe_software(SDLHOST* host) {
  std::string name;
  const Uint32 start = SDL_GetTicks();
  while (host->gl_probe_pipe >= 0) {
    pollfd wait_for = {host->gl_probe_pipe, POLLIN, 0};
    // One limit for the whole answer: after 1200 ms, poll may wait 3800 more.
    const int left = 5000 - static_cast<int>(SDL_GetTicks() - start);
    char chunk[256];
    const int ready = left > 0 ? poll(&wait_for, 1, left) : 0;
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t n = ready > 0 ? read(host->gl_probe_pipe, chunk, sizeof chunk) : 0;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    name.append(chunk, static_cast<size_t>(n));
  }
  sdl_glprobe_end(host);
  return name.empty() || name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("swrast") != std::string::npos;
}
