// A module's information record: up to five short strings in the module's own
// order (most modules: name, date, author tag, language, kind). Nothing reads it.
// Beside it, each module's debug flag, fixed at build time: declared in the header as
// `extern const unsigned char <module>_debug;` and defined in the .cpp after the record;
// the module's error routine prints its message only while the flag is set.
#pragma once

struct INFO {
  const char* field[5];
};

inline constexpr const char* info_author = "Kelmaran";
