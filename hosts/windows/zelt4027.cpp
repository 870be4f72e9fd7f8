// ZELT4027.exe: the entry point WinMain is platform/winmain.cpp; everything else is the
// demo and the modules it uses, on the real Win32 API.
