// The machinery behind the Win32 stand-in: class registry, window records, one message
// queue, self-consistent geometry, key mapping and the in-memory WAV player front end.
#include "winapi/winapi.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gfx/rgb888.h"
#include "winapi/host.h"
#include "winapi/silent.h"

namespace {

// wc is a shallow copy of the caller's structure whose two string pointers are redirected to name
// and menu. Records are held by unique_ptr, so those pointers and each Window's cls stay valid
// while the vector grows.
struct Class {
  std::string name;
  std::string menu;
  WNDCLASSA wc;
};

// The record's address is the window's HWND, so it must not move while the handle is in use.
// DestroyWindow only sets destroyed and leaves the memory in place until winapi_start, so a later
// window cannot be given an old handle's value.
struct Window {
  Class* cls;
  std::string title;
  DWORD style;
  int x, y, width, height;  // outer rectangle
  bool visible;
  bool destroyed;
  char dc_tag;  // its address is the window's device context
  // Top row first, one 0x00RRGGBB word per pixel. layout sets the buffer and both sizes together,
  // and the drawing code relies on their agreement.
  std::vector<uint32_t> client;
  int client_width, client_height;
};

// Never null, as winapi_start puts the silent host in place of a null one, so the calls below use
// it unchecked.
const WINAPI_HOST* host = silent_host_start();
const WINAPI_GEOMETRY geometry = {1024, 768, 4, 4, 19};
std::vector<std::unique_ptr<Class>> classes;
std::vector<std::unique_ptr<Window>> windows;
std::deque<MSG> queue;
int cursor_count = 0;
POINT last_cursor = {0, 0};
WINAPI_DIB_CALL last_dib = {};
char module_tag;  // its address is the program's module handle
char arrow_tag;
bool (*frame_gate)() = nullptr;

bool same_name(const std::string& a, const char* b) {
  if (!b || a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

Class* find_class(const char* name) {
  for (auto& c : classes)
    if (same_name(c->name, name)) return c.get();
  return nullptr;
}

// Compares the handle with the live records instead of dereferencing it, so a null, unknown or
// destroyed handle simply gives null.
Window* find_window(HWND handle) {
  if (!handle) return nullptr;
  for (auto& w : windows)
    if (reinterpret_cast<HWND>(w.get()) == handle && !w->destroyed) return w.get();
  return nullptr;
}

Window* find_dc(HDC dc) {
  if (!dc) return nullptr;
  for (auto& w : windows)
    if (reinterpret_cast<HDC>(&w->dc_tag) == dc && !w->destroyed) return w.get();
  return nullptr;
}

HWND handle_of(const Window* w) { return reinterpret_cast<HWND>(const_cast<Window*>(w)); }

// Also blanks the client area to black, losing the picture. An outer size of 640 by 480 leaves 632
// by 453 (480 - 2 * 4 - 19); an outer size smaller than its frame leaves 0 and an empty buffer.
void layout(Window* w) {
  w->client_width = std::max(0, w->width - 2 * geometry.frame_x);
  w->client_height = std::max(0, w->height - 2 * geometry.frame_y - geometry.caption);
  w->client.assign(static_cast<size_t>(w->client_width) * w->client_height, 0);
}

void announce(const Window* w) {
  host->window(handle_of(w), w->title.c_str(), w->client_width, w->client_height, w->visible);
}

// The top byte is widened before its shift, because as an int a value of 0x80 or more would be
// shifted into the sign bit. Reading byte by byte also works at unaligned addresses.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint32_t le16(const unsigned char* p) { return p[0] | p[1] << 8; }

}  // namespace

// Machinery for the back ends.

void winapi_start(const WINAPI_HOST* new_host) {
  // The table is kept by pointer, so it must outlive its use here. Windows are dropped without
  // WM_DESTROY, and handles obtained earlier become invalid.
  host = new_host ? new_host : silent_host_start();
  classes.clear();
  windows.clear();
  queue.clear();
  cursor_count = 0;
  last_cursor = {0, 0};
  last_dib = {};
  frame_gate = nullptr;
}

// Install the gate after winapi_start, which clears it. With a null gate every accepted frame is
// drawn.
void winapi_gate_frames(bool (*shows)()) { frame_gate = shows; }

const WINAPI_GEOMETRY& winapi_geometry() { return geometry; }

// Windows are only ever appended, so this is the oldest one not destroyed. Keys and close requests
// from the back end go to it.
HWND winapi_main_window() {
  for (auto& w : windows)
    if (!w->destroyed) return handle_of(w.get());
  return nullptr;
}

// Measured up from the bottom edge: a window at y = 100 with height 480 has its client area at 100
// + 480 - 4 - 453 = 123, just below frame and caption. On failure x and y are left unset.
bool winapi_client_origin(HWND handle, int* x, int* y) {
  const Window* w = find_window(handle);
  if (!w) return false;
  *x = w->x + geometry.frame_x;
  *y = w->y + w->height - geometry.frame_y - w->client_height;
  return true;
}

// The pointer leads into the window's own buffer. Fetch it again after a MoveWindow that changes
// the size, since layout may reallocate the buffer.
const uint32_t* winapi_client_pixels(HWND handle, int* width, int* height) {
  const Window* w = find_window(handle);
  if (!w) return nullptr;
  *width = w->client_width;
  *height = w->client_height;
  return w->client.data();
}

void winapi_post_key(UINT vk, bool alt) {
  HWND w = winapi_main_window();
  if (!w) return;
  // Alt itself and F10 count as system keys even when alt is false, as on Windows; such a message
  // then has bit 29 clear.
  const bool system = alt || vk == VK_MENU || vk == VK_F10;
  const LPARAM context = alt ? LPARAM{1} << 29 : 0;  // Alt is down
  PostMessageA(w, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk,
               1 | static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) << 16) | context);
}

void winapi_post_close() {
  HWND w = winapi_main_window();
  if (w) PostMessageA(w, WM_CLOSE, 0, 0);
}

size_t winapi_queue_length() { return queue.size(); }

const WINAPI_DIB_CALL& winapi_last_dib() { return last_dib; }

// Walks the chunks from offset 12 to the first data chunk, which must come after a fmt chunk. The
// sound is written only on success, and its pointers lead into image, which must therefore outlive
// it.
bool winapi_parse_wave(const unsigned char* image, size_t limit, WINAPI_SOUND* sound) {
  if (!image || limit < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
    return false;
  // The RIFF size field does not count the 8 bytes of its own header, hence the 8 added.
  const size_t size = std::min(limit, static_cast<size_t>(le32(image + 4)) + 8);
  bool have_format = false;
  WINAPI_SOUND s = {};
  size_t at = 12;
  while (at + 8 <= size) {
    const unsigned char* chunk = image + at;
    const size_t length = le32(chunk + 4);
    const size_t body = at + 8;
    // Subtracting is sound because the loop condition keeps body within size, while body + length
    // could wrap. A data chunk that runs past the end is cut short; another chunk that does so
    // rejects the image.
    if (length > size - body) {
      if (std::memcmp(chunk, "data", 4) != 0) return false;
    }
    const size_t available = std::min(length, size - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Format tag 1 is plain PCM. The fields read below end at byte 16 of the chunk body, so a
      // shorter chunk is refused.
      if (available < 16 || le16(chunk + 8) != 1) return false;
      s.channels = static_cast<int>(le16(chunk + 10));
      s.rate = static_cast<int>(le32(chunk + 12));
      s.bits = static_cast<int>(le16(chunk + 22));
      if (s.channels < 1 || s.rate < 1 || (s.bits != 8 && s.bits != 16)) return false;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return false;
      s.image = image;
      s.image_size = size;
      s.data = chunk + 8;
      // Drops an incomplete sample frame at the end: 16-bit stereo takes 4 bytes a frame, so 4098
      // available bytes become 4096.
      s.data_size = available - available % static_cast<size_t>(s.channels * s.bits / 8);
      *sound = s;
      return true;
    }
    // Chunks start at even offsets: one of length 5 is followed by a pad byte that its length does
    // not count.
    at = body + length + (length & 1);
  }
  return false;
}

// kernel32

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  // Like Windows: a name without an extension means a .dll, so only the program's own
  // file name (or null) finds the program.
  if (!name || same_name("ZELT4027.exe", name)) return reinterpret_cast<HMODULE>(&module_tag);
  return nullptr;
}

DWORD WINAPI GetTickCount() { return host->ticks(); }

void WINAPI Sleep(DWORD ms) { host->sleep(ms); }

// user32

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || find_class(wc->lpszClassName)) return 0;
  auto c = std::make_unique<Class>();
  c->name = wc->lpszClassName;
  c->menu = wc->lpszMenuName ? wc->lpszMenuName : "";
  // This copy must come before the next two lines, or it would put back the caller's string
  // pointers, which need not last beyond the call.
  c->wc = *wc;
  c->wc.lpszClassName = c->name.c_str();
  c->wc.lpszMenuName = wc->lpszMenuName ? c->menu.c_str() : nullptr;
  classes.push_back(std::move(c));
  // The first class gets 0xC001, which keeps 0 free to mean failure.
  return static_cast<ATOM>(0xC000 + classes.size());
}

HICON WINAPI LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }  // the program has no resources

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (!instance && name == IDC_ARROW) return reinterpret_cast<HCURSOR>(&arrow_tag);
  return nullptr;
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                            HWND, HMENU, HINSTANCE, LPVOID) {
  Class* c = find_class(class_name);
  if (!c) return nullptr;
  auto w = std::make_unique<Window>();
  w->cls = c;
  w->title = title ? title : "";
  w->style = style;
  w->x = x;
  w->y = y;
  w->width = std::max(0, width);
  w->height = std::max(0, height);
  w->visible = false;
  w->destroyed = false;
  layout(w.get());
  // The record has to be in windows before WM_CREATE is sent, since SendMessageA looks it up there
  // and the procedure may already use the handle. raw stays valid because only the unique_ptr
  // moves. A reply of -1 cancels the creation.
  Window* raw = w.get();
  windows.push_back(std::move(w));
  if (SendMessageA(handle_of(raw), WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle_of(raw));
    return nullptr;
  }
  return handle_of(raw);
}

BOOL WINAPI DestroyWindow(HWND handle) {
  Window* w = find_window(handle);
  if (!w) return FALSE;
  if (w->visible) {
    w->visible = false;
    announce(w);
  }
  // Sent before the record is marked, so the procedure can still use its handle while it handles
  // the message.
  SendMessageA(handle, WM_DESTROY, 0, 0);
  w->destroyed = true;
  // Messages with a null handle stay queued, so a WM_QUIT posted during WM_DESTROY still arrives.
  std::erase_if(queue, [handle](const MSG& m) { return m.hwnd == handle; });
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND handle, RECT* rect) {
  const Window* w = find_window(handle);
  if (!w || !rect) return FALSE;
  *rect = {w->x, w->y, w->x + w->width, w->y + w->height};
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, RECT* rect) {
  const Window* w = find_window(handle);
  if (!w || !rect) return FALSE;
  *rect = {0, 0, w->client_width, w->client_height};
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
  Window* w = find_window(handle);
  if (!w) return FALSE;
  w->x = x;
  w->y = y;
  // Compares the clamped sizes, so asking for width -5 on a window of width 0 is no change. layout
  // runs only on a real change because it wipes the picture; a plain move keeps it.
  const bool resized = w->width != std::max(0, width) || w->height != std::max(0, height);
  w->width = std::max(0, width);
  w->height = std::max(0, height);
  if (resized) layout(w);
  if (w->visible) announce(w);
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND handle, int command) {
  Window* w = find_window(handle);
  if (!w) return FALSE;
  const bool was = w->visible;
  w->visible = command != SW_HIDE;
  if (was != w->visible) announce(w);
  // The result is the earlier visibility, not success: showing a hidden window for the first time
  // gives FALSE.
  return was ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND handle) { return find_window(handle) ? TRUE : FALSE; }

HDC WINAPI GetDC(HWND handle) {
  Window* w = find_window(handle);
  return w ? reinterpret_cast<HDC>(&w->dc_tag) : nullptr;
}

int WINAPI GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return geometry.screen_width;
    case SM_CYSCREEN: return geometry.screen_height;
    case SM_CXFRAME: return geometry.frame_x;
    case SM_CYFRAME: return geometry.frame_y;
    case SM_CYCAPTION: return geometry.caption;
    default: return 0;
  }
}

BOOL WINAPI PeekMessageA(MSG* msg, HWND handle, UINT first, UINT last, UINT remove) {
  // Gives the back end the chance to post its input before the queue is searched.
  host->pump();
  // The oldest matching message wins, and first = last = 0 means no filter. Erasing invalidates
  // the iterator, which is harmless only because the function returns at once.
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (handle && it->hwnd != handle) continue;
    if ((first || last) && (it->message < first || it->message > last)) continue;
    if (msg) *msg = *it;
    if (remove & PM_REMOVE) queue.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  const Window* w = find_window(msg->hwnd);
  if (!w) return 0;
  return w->cls->wc.lpfnWndProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// A null handle is accepted and queues a message that belongs to no window, which is how
// PostQuitMessage works. DispatchMessageA passes such a message to no procedure.
BOOL WINAPI PostMessageA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (handle && !find_window(handle)) return FALSE;
  MSG m = {};
  m.hwnd = handle;
  m.message = message;
  m.wParam = wparam;
  m.lParam = lparam;
  m.time = host->ticks();
  // The position GetCursorPos last found; posting does not ask the back end for a new one.
  m.pt = last_cursor;
  queue.push_back(m);
  return TRUE;
}

// Runs the procedure before returning, ahead of anything still in the queue.
LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const Window* w = find_window(handle);
  if (!w) return 0;
  return w->cls->wc.lpfnWndProc(handle, message, wparam, lparam);
}

LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(handle);
  return 0;
}

void WINAPI PostQuitMessage(int exit_code) { PostMessageA(nullptr, WM_QUIT, static_cast<WPARAM>(exit_code), 0); }

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD, const HANDLE*, DWORD ms, DWORD, DWORD flags) {
  host->pump();
  if (!queue.empty() && (flags & MWMO_INPUTAVAILABLE)) return WAIT_OBJECT_0;
  // Pumping before the wait catches input that is already there, and pumping after it collects
  // what came meanwhile. The queue alone then decides the result.
  host->wait(ms);
  host->pump();
  return queue.empty() ? WAIT_TIMEOUT : WAIT_OBJECT_0;
}

UINT WINAPI MapVirtualKeyA(UINT code, UINT map_type) {
  if (map_type != MAPVK_VK_TO_CHAR) return 0;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
  // The codes are consecutive: 0x67 is 7 past VK_NUMPAD0 and gives '7'. The OEM keys below give
  // the unshifted characters of a US keyboard.
  if (code >= VK_NUMPAD0 && code <= VK_NUMPAD0 + 9) return '0' + (code - VK_NUMPAD0);
  switch (code) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_SPACE: return ' ';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return ';';
    case VK_OEM_PLUS: return '=';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PERIOD: return '.';
    case VK_OEM_2: return '/';
    case VK_OEM_3: return '`';
    case VK_OEM_4: return '[';
    case VK_OEM_5: return '\\';
    case VK_OEM_6: return ']';
    case VK_OEM_7: return '\'';
    default: return 0;
  }
}

BOOL WINAPI GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  int cx, cy, ox, oy;
  // The back end reports client coordinates, so the client origin is added: (10, 20) in a window
  // at (192, 144) of ordinary size becomes (206, 187).
  if (host->pointer(&cx, &cy) && winapi_client_origin(winapi_main_window(), &ox, &oy))
    last_cursor = {ox + cx, oy + cy};
  else
    last_cursor = {0, 0};  // the top-left corner of the desktop, away from the centred window
  *point = last_cursor;
  return TRUE;
}

int WINAPI ShowCursor(BOOL show) {
  // A count, not a switch: from 0, two hides give -2, and the cursor returns only after two shows.
  cursor_count += show ? 1 : -1;
  host->cursor(cursor_count >= 0);
  return cursor_count;
}

SHORT WINAPI GetAsyncKeyState(int key) {
  const int buttons = host->buttons();
  const int bit = key == VK_LBUTTON ? 1 : key == VK_RBUTTON ? 2 : key == VK_MBUTTON ? 4 : 0;
  // -32768 is the SHORT with only its top bit set, meaning the button is down now. Other keys
  // select no bit and read as up.
  return (buttons & bit) ? static_cast<SHORT>(-32768) : 0;
}

// gdi32

int WINAPI SetDIBitsToDevice(HDC dc, int x_dest, int y_dest, DWORD width, DWORD height, int x_src, int y_src,
                             UINT start_scan, UINT lines, const void* bits, const BITMAPINFO* info, UINT colour_use) {
  Window* w = find_dc(dc);
  if (!w || !bits || !info) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Recorded ahead of the format checks, so calls refused below are counted too. bits is kept as a
  // bare pointer, not a copy of the pixels.
  last_dib = {
      dc, x_dest, y_dest, width, height, x_src, y_src, start_scan, lines, bits, h, colour_use, last_dib.count + 1};
  if (h.biCompression != BI_RGB || (h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth <= 0 || h.biHeight == 0 ||
      colour_use != DIB_RGB_COLORS)
    return 0;
  // Asked only after the format checks, as a gate such as pace_shows changes state each time. A
  // skipped frame reports success and leaves the client pixels as they were.
  if (frame_gate && !frame_gate()) return static_cast<int>(lines);  // not drawn: nothing reads it
  const int64_t dib_width = h.biWidth;
  const bool bottom_up = h.biHeight > 0;
  // Widened before negating, since the lowest LONG has no positive counterpart in 32 bits.
  const int64_t dib_height = bottom_up ? static_cast<int64_t>(h.biHeight) : -static_cast<int64_t>(h.biHeight);
  const int bytes = h.biBitCount / 8;
  // Rows are padded to whole 4-byte words: 5 pixels of 24 bits fill 15 bytes but take (120 + 31) /
  // 32 * 4 = 16.
  const int64_t stride = ((dib_width * h.biBitCount + 31) / 32) * 4;
  const unsigned char* base = static_cast<const unsigned char*>(bits);
  // The source rectangle's top row, counted from the top of the bitmap.
  const int64_t top = bottom_up ? dib_height - y_src - static_cast<int64_t>(height) : y_src;
  // The columns i of the rectangle that lie inside both the client area and the bitmap.
  const int64_t first = std::max({int64_t{0}, -static_cast<int64_t>(x_dest), -static_cast<int64_t>(x_src)});
  // One past the last visible column. With x_dest = -3, width 10 and ample room on the right,
  // first is 3 and end is 10, so columns 3 to 9 are copied.
  const int64_t end =
      std::min({static_cast<int64_t>(width), static_cast<int64_t>(w->client_width) - x_dest, dib_width - x_src});
  for (int64_t k = 0; k < static_cast<int64_t>(height); ++k) {
    const int64_t dy = y_dest + k;
    if (dy < 0 || dy >= w->client_height) continue;
    const int64_t row = top + k;
    if (row < 0 || row >= dib_height) continue;
    // row counts from the top, scan in memory order: in a bottom-up bitmap of height 480, row 0 is
    // scan 479. bits begins at scan start_scan, so that is subtracted when addressing.
    const int64_t scan = bottom_up ? dib_height - 1 - row : row;
    if (scan < start_scan || scan >= static_cast<int64_t>(start_scan) + lines) continue;
    if (first >= end) continue;
    const unsigned char* p = base + (scan - start_scan) * stride + (x_src + first) * bytes;
    uint32_t* out = w->client.data() + dy * w->client_width + x_dest + first;
    const int64_t n = end - first;
    if (bytes == 3) {
      rgb_row_from_bgr24(p, out, static_cast<int>(n));
      continue;
    }
    // Blue, green, red and a spare byte: one little-endian word per pixel.
    for (int64_t i = 0; i < n; ++i, p += 4) out[i] = le32(p) & 0xFFFFFF;
  }
  // Hands over the whole client area, not just the rectangle, even when clipping left nothing to
  // copy.
  host->present(w->client.data(), w->client_width, w->client_height);
  return static_cast<int>(lines);
}

// winmm

BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
  if (!sound) {
    host->stop();
    return TRUE;
  }
  if (!(flags & SND_MEMORY)) return FALSE;  // no sound files or system sounds here
  WINAPI_SOUND s;
  if (!winapi_parse_wave(reinterpret_cast<const unsigned char*>(sound), SIZE_MAX, &s)) return FALSE;
  // Set after parsing, because the parser overwrites the whole structure.
  s.loop = (flags & SND_LOOP) != 0;
  // An endless sound played synchronously would never return, so it is refused.
  if (s.loop && !(flags & SND_ASYNC)) return FALSE;
  host->play(s);
  if (!(flags & SND_ASYNC)) {
    // Blocks for the sound's length on the back end's clock: 176400 bytes of 16-bit stereo at
    // 44100 Hz are 44100 frames, or 1000 ms. The parser guarantees at least one channel and 8
    // bits, so the divisor is not 0.
    const uint64_t frame_bytes = static_cast<uint64_t>(s.channels) * (s.bits / 8);
    host->sleep(static_cast<DWORD>(s.data_size / frame_bytes * 1000 / static_cast<uint64_t>(s.rate)));
    host->stop();
  }
  return TRUE;
}
