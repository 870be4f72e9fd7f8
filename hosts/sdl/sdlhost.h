// zelt4027's state: one record that the window program's parts (options, settings, video,
// audio, input, screenshot) share, and the helpers they all use.
#pragma once
#include <SDL.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

enum class SDLHOST_RENDERER { automatic, software, accelerated };

// What the program remembers between runs.
struct SDLHOST_SETTINGS {
  int scale;  // as last given with --scale; 0: none, chosen from the display
  bool fullscreen;
  int volume = 100;
  bool operator==(const SDLHOST_SETTINGS&) const = default;
};

struct SDLHOST {
  // The command line, and what the settings file remembers where it says nothing.
  int scale;        // 0: chosen from the display
  int scale_asked;  // with --scale; 0: not given
  bool fullscreen;
  bool fullscreen_given;
  bool sound_wanted = true;
  int first_frame = 1;  // --start
  SDLHOST_RENDERER renderer_wanted;
  SDLHOST_SETTINGS remembered;  // as the settings file has them (the defaults without one)

  // What draws OpenGL here, asked in a child process that writes its answer to a pipe.
  pid_t gl_probe = -1;
  int gl_probe_pipe = -1;

  // The picture is presented through an SDL renderer (its texture scaled by the GPU) or, when
  // renderer is null, through the window surface, scaled here.
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  // The window surface path: the client pixels as a surface, the window surface last cleared to
  // black (and its size then), and the picture's place in it.
  SDL_Surface* picture;
  SDL_Surface* painted;
  int painted_width, painted_height;
  SDL_Rect view;
  std::vector<uint32_t> shown;  // the picture drawn into the window surface last, by the own scaler
  int client_width, client_height;
  bool window_failed;                   // no window or no way to draw into it: the demo is asked to end at once
  bool window_lost;                     // destroyed by another program: the demo ends as when it is closed
  std::string demo_title;               // the window's title as the demo gave it
  std::string progress_title;           // the title while a jump runs (empty: none shown)
  int progress_filled = -1;             // in fullscreen, the width of the jump's bar drawn (-1: none)
  int progress_width, progress_height;  // the window's size when it was drawn
  int frames_shown;                     // counted as the capture tool counts them: one per picture handed over

  // Input.
  bool pointer_inside;
  int mouse_buttons;
  bool quit_asked;  // the window closed or lost, SIGINT or SIGTERM: the demo is asked to end
  bool pumped;      // the input was read since the last frame

  // Sound: the current loop, in the device's format, read by the audio thread, which hands it
  // to the output at the listener's volume (changed under the device's lock).
  SDL_AudioDeviceID audio;
  int volume = 100;  // percent, 0 to 100 in steps of 10
  bool muted;
  SDL_AudioSpec device_format;
  std::vector<Uint8> sound_data;
  size_t sound_position;
  bool sound_loop;
};

// Runs f with stderr silenced: the libraries SDL tries while probing (sound servers,
// display protocols) print their own complaints there; this program says what matters.
template <typename F>
auto quietly(F f) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  auto result = f();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  return result;
}
