// A module's information record: up to five short strings in the module's own
// order (most modules: name, date, author tag, language, kind). Nothing reads it.
#pragma once

struct INFO {
  const char* field[5];
};

inline constexpr const char* info_author = "Kelmaran";
