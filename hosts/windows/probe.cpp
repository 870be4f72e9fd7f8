// zelt4027-probe.exe: finds the demo's window from inside Windows (or Wine) for the tests.
//   zelt4027-probe wait SECONDS   waits for the window, prints its class, title and geometry
//   zelt4027-probe close          posts WM_CLOSE to it, as closing it does
//   zelt4027-probe version FILE   prints the version resource of FILE
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// The fixed version and the strings of the version resource, as name=value pairs.
int print_version(const char* file) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &handle);
  if (!size) {
    std::puts("no version resource");
    return 1;
  }
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(file, 0, size, data.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
    std::printf("version=%u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  for (const char* name : {"ProductName", "ProductVersion", "FileDescription", "FileVersion"}) {
    char path[96];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
    char* value = nullptr;
    if (VerQueryValueA(data.data(), path, reinterpret_cast<void**>(&value), &length) && value)
      std::printf("%s=%s\n", name, value);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: zelt4027-probe wait SECONDS | close | version FILE\n", stderr);
    return 2;
  }
  if (std::strcmp(argv[1], "version") == 0) return argc > 2 ? print_version(argv[2]) : 2;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 0.0;
  HWND window = nullptr;
  for (DWORD start = GetTickCount();;) {
    window = FindWindowA("ZELT4027", nullptr);
    if (window && IsWindowVisible(window)) break;
    if (GetTickCount() - start >= seconds * 1000.0) {
      std::puts("missing");
      return 1;
    }
    Sleep(50);
  }
  if (std::strcmp(argv[1], "close") == 0) return PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
  char class_name[64] = {}, title[64] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  GetWindowTextA(window, title, sizeof title);
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  std::printf("class=%s title=%s client=%ldx%ld origin=%ld,%ld window=%ld,%ld,%ld,%ld screen=%dx%d\n", class_name,
              title, client.right - client.left, client.bottom - client.top, origin.x, origin.y, outer.left, outer.top,
              outer.right, outer.bottom, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  std::fflush(stdout);
  return 0;
}
