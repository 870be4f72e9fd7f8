// The Win32 API for the platform modules: the real one on Windows, our stand-in elsewhere.
#pragma once
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#else
#include "winapi/winapi.h"
#endif
