/*
 * Turns SDL events into Windows key messages, a close request, and the pointer and button state
 * kept in the host. sdl_input_pump empties the queue, sdl_input_wait sleeps until there may be
 * something to pump and takes nothing, and sdl_input_during_jump handles only what cannot wait.
 * Keys for the window, screenshots and sound are caught before the mapping, so the demo does not
 * see them.
 */
#include "hosts/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_screenshot.h"
#include "hosts/sdl/sdl_video.h"
#include "winapi/host.h"

namespace {

// Letters, digits and function keys run in order on both sides, so an offset does: SDLK_c gives
// 'A' + 2. Keypad 0 follows 9 in SDL but comes before 1 on Windows, hence its own case. 0 means no
// counterpart, and handle_key drops such a key.
UINT virtual_key(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

// Closing the window, losing it, SIGINT and SIGTERM (which SDL turns into SDL_QUIT) end the
// demo as closing its window does on Windows, and cut short the pause it may be in.
void ask_quit(SDLHOST* host) {
  // Several events can report the same end; only the first posts the close. sdl_audio_play also
  // reads this flag.
  if (host->quit_asked) return;
  host->quit_asked = true;
  winapi_post_close();
}

void handle_key(SDLHOST* host, const SDL_KeyboardEvent& e) {
  const SDL_Keycode key = e.keysym.sym;
  const bool alt = (e.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
    // A held key repeats, which would flip the mode back and forth. The volume keys below take
    // repeats on purpose: holding one keeps stepping.
    if (!e.repeat) {
      host->fullscreen = !host->fullscreen;
      sdl_video_fullscreen(host);
    }
    return;
  }
  if (key == SDLK_F12) {
    if (!e.repeat) sdl_screenshot_save(host);
    return;
  }
  // The listener's sound keys, which the demo has no use for.
  if (key == SDLK_m) {
    if (!e.repeat) sdl_audio_mute(host);
    return;
  }
  if (key == SDLK_MINUS || key == SDLK_KP_MINUS) {
    sdl_audio_volume(host, -10);
    return;
  }
  if (key == SDLK_EQUALS || key == SDLK_PLUS || key == SDLK_KP_PLUS) {
    sdl_audio_volume(host, 10);
    return;
  }
  if (const UINT vk = virtual_key(key)) winapi_post_key(vk, alt);
}

void handle(SDLHOST* host, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: ask_quit(host); break;
    case SDL_SYSWMEVENT:
      // Only noted here; the pump asks to quit once the queue is empty.
      if (sdl_video_destroys(e)) host->window_lost = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) ask_quit(host);
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) host->pointer_inside = false;
      if (e.window.event == SDL_WINDOWEVENT_ENTER) host->pointer_inside = true;
      break;
    case SDL_KEYDOWN: handle_key(host, e.key); break;
    // Motion proves the pointer is inside even when no enter event came.
    case SDL_MOUSEMOTION: host->pointer_inside = true; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // One bit for each button: right pressed while left is held gives 1 | 2 = 3, and releasing
      // left leaves 2. Other buttons get 0 and change nothing.
      const int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                      : e.button.button == SDL_BUTTON_RIGHT  ? 2
                      : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                             : 0;
      host->mouse_buttons = e.type == SDL_MOUSEBUTTONDOWN ? (host->mouse_buttons | bit) : (host->mouse_buttons & ~bit);
      break;
    }
    default: break;
  }
}

}  // namespace

void sdl_input_pump(SDLHOST* host) {
  // One look at the display for every event waiting; SDL_PollEvent would look for each.
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(host, e);
  if (host->window_lost) ask_quit(host);
}

bool sdl_input_wait(double ms) {
  // At most 100 ms at a time, so the caller regains control regularly even when it asks for a long
  // wait.
  ms = std::min(ms, 100.0);
  if (ms <= 0 || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
  int woken = 0;
  // When this wait cannot be used it returns false, and SDL's own wait takes over.
  if (sdl_video_wait_x(ms, &woken)) return woken != 0;
  // Rounded up, as 0.4 ms would otherwise become 0 and return at once. The null leaves the event
  // in the queue for the pump.
  return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(ms))) != 0;
}

void sdl_input_during_jump(SDLHOST* host) {
  SDL_PumpEvents();
  SDL_Event e;
  // The first range holds quit, window and system events, which lie below the keyboard's in SDL's
  // numbering. Key and button events stay queued for the first pump after the jump.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0 ||
         SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0)
    handle(host, e);
  SDL_Event keys[256];
  // Keys are looked at, not taken, so Escape can end the program during the jump while the others
  // still reach the demo afterwards. A key seen again on the next call does no harm, as ask_quit
  // acts once.
  const int n = SDL_PeepEvents(keys, 256, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  for (int i = 0; i < n; ++i)
    if (keys[i].key.keysym.sym == SDLK_ESCAPE) ask_quit(host);
  if (host->window_lost) ask_quit(host);
}
