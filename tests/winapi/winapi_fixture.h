// What the stand-in's tests share: a window on a fresh headless back end, and sounds to play.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "hosts/headless/headless.h"
#include "winapi/winapi.h"

// A fresh headless back end (with `listener`) and a hidden 300 x 200 window at (10, 20) of class
// TEST, whose procedure is `proc`; null when it cannot be made.
inline HWND fixture_window(WNDPROC proc, const HEADLESS_LISTENER* listener = nullptr) {
  headless_start(listener);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = "TEST";
  if (!RegisterClassA(&wc)) return nullptr;
  return CreateWindowExA(0, "Test", "title", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

// A RIFF/WAVE image with an odd-sized unknown chunk between the format and the data.
inline std::vector<unsigned char> fixture_wave(const std::vector<int16_t>& samples, int rate) {
  std::vector<unsigned char> w;
  auto put = [&w](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) w.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto tag = [&w](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF");
  put(0, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("junk");
  put(3, 4);
  put(0xABCDEF, 3);
  w.push_back(0);  // pad byte
  tag("data");
  put(static_cast<uint32_t>(samples.size() * 2), 4);
  for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
  const uint32_t riff = static_cast<uint32_t>(w.size() - 8);
  std::memcpy(w.data() + 4, &riff, 4);
  return w;
}
