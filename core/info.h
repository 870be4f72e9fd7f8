// The information record every module carries: short fixed-width strings.
#pragma once

struct INFO {
  const char* name;      // module name, padded to 8 characters
  const char* date;      // eight digits
  const char* author;    // always info_author
  const char* language;  // "C       " or "WINDOWS "
  const char* kind;      // "CODE    " or "PROGRAM "
};

inline constexpr const char* info_author = "Kelmaran";
