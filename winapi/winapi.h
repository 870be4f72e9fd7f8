// The subset of the Win32 API that the platform modules call, declared with the Win32
// names and values. The machinery behind it (winapi/winapi.cpp) runs on a back end
// (winapi/host.h): SDL2 for the Linux program, a virtual clock for the capture tool, the
// browser for the web page.
#pragma once
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// Sizes follow Windows, where LONG and DWORD have 32 bits. They must not become C++ long, which
// has 64 bits on 64-bit Linux and would change the layout of the bitmap headers.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef WORD ATOM;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef int16_t SHORT;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
// The message parameters and results are as wide as a pointer, so they can carry one.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;

// Gives each handle its own incomplete struct type, so passing an HDC where an HWND is expected
// does not compile. The value is only a token to hand back to these functions.
#define DECLARE_HANDLE(name) \
  struct name##__;           \
  typedef struct name##__* name
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HMENU);
#undef DECLARE_HANDLE
typedef HICON HCURSOR;
// The same type under two names, so the result of GetModuleHandleA fits hInstance without a cast.
typedef HINSTANCE HMODULE;

#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

// Packs a 16-bit number into a pointer. Such a name may only be compared, as LoadCursorA does with
// IDC_ARROW; reading through it would be invalid.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define IDC_ARROW MAKEINTRESOURCEA(32512)

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// RegisterClassA needs both lpfnWndProc and lpszClassName to be non-null. It copies the structure
// and its strings, so the caller may build them in temporary storage.
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct POINT {
  LONG x;
  LONG y;
};

// right and bottom lie one past the last pixel, so right - left is the width: a 640 by 480 window
// at (10, 20) has right 650 and bottom 500.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// hwnd is null in a message for no window, such as WM_QUIT. time is the back end's tick count when
// the message was posted.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// A positive biHeight means the bottom row is stored first, a negative one the top row.
// SetDIBitsToDevice takes only uncompressed pixels of 24 or 32 bits and a biWidth above 0.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

// By Win32 convention the single element stands for a table of any length. The accepted pixel
// formats hold their colours directly, so the table is not read.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// Class styles, window styles, show commands.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define WS_OVERLAPPED 0x00000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define SW_HIDE 0
#define SW_SHOW 5
#define COLOR_MENU 4

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_MOUSEMOVE 0x0200
#define PM_NOREMOVE 0x0000
// Tested as a bit: without it PeekMessageA leaves the message queued and finds the same one again.
#define PM_REMOVE 0x0001

// System metrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXFRAME 32
#define SM_CYFRAME 33

// Bitmaps.
#define BI_RGB 0
#define DIB_RGB_COLORS 0

// Keys.
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key, which winapi_post_key reports as a system key.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// The digits 1 to 9 follow as 0x61 to 0x69; MapVirtualKeyA counts from here.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// Sound.
#define SND_SYNC 0x0000
// Flags are combined with OR. SND_SYNC is 0, so a synchronous call is one without this bit.
// PlaySoundA needs SND_MEMORY for any sound and accepts SND_LOOP only together with SND_ASYNC.
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008

// Waiting for input.
typedef void* HANDLE;
// MsgWaitForMultipleObjectsEx hands this value to the back end's wait unchanged.
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define QS_ALLINPUT 0x04FFu
#define MWMO_INPUTAVAILABLE 0x0004u

// kernel32
HMODULE WINAPI GetModuleHandleA(LPCSTR name);
DWORD WINAPI GetTickCount();
void WINAPI Sleep(DWORD ms);

// user32
ATOM WINAPI RegisterClassA(const WNDCLASSA* wc);  // 0 on failure
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI GetWindowRect(HWND window, RECT* rect);
BOOL WINAPI GetClientRect(HWND window, RECT* rect);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI UpdateWindow(HWND window);
HDC WINAPI GetDC(HWND window);
int WINAPI GetSystemMetrics(int index);
BOOL WINAPI PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageA(const MSG* msg);
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// WM_QUIT joins the end of the queue, so messages posted earlier come out first in an unfiltered
// loop.
void WINAPI PostQuitMessage(int exit_code);
// With no handles: WAIT_OBJECT_0 once a message is queued (MWMO_INPUTAVAILABLE: also one that
// was already there), WAIT_TIMEOUT after ms.
DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD ms, DWORD wake_mask, DWORD flags);
UINT WINAPI MapVirtualKeyA(UINT code, UINT map_type);
BOOL WINAPI GetCursorPos(POINT* point);
int WINAPI ShowCursor(BOOL show);
SHORT WINAPI GetAsyncKeyState(int key);

// gdi32
int WINAPI SetDIBitsToDevice(HDC dc, int x_dest, int y_dest, DWORD width, DWORD height, int x_src, int y_src,
                             UINT start_scan, UINT lines, const void* bits, const BITMAPINFO* info, UINT colour_use);

// winmm
BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
