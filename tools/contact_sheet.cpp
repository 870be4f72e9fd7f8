// Renders the embedded line fonts, icons and font sheet into one picture to
// look at: every glyph of line_font_8 (scale 2) and wire_font_16 (scale 1) in
// a 16 x 16 table by character code, every icon at scale 3 with its name, and
// the font sheet at three times its size with its cell grid, and a strip of
// bitmap-font text at its real size as the sizes screen and the scroller show it.
//   cmake --build --preset linux --target contact_sheet_png
// writes build/linux/contact_sheet.png; build/linux/tools/contact_sheet <out.png> writes it anywhere.
#include <cstdio>
#include <string>

#include "assets/embedded.h"
#include "core/list.h"
#include "gfx/font.h"
#include "gfx/img.h"
#include "gfx/lfont.h"
#include "gfx/obj2d.h"
#include "gfx/pnm.h"
#include "gfx/vec2d.h"
#include "hosts/files/png_file.h"

namespace {

constexpr int kWidth = 800;
constexpr uint32_t kGrid = 0x202840;

void frame(IMG* img, int x, int y, int w, int h, uint32_t colour) {
  img_line(img, x, y, x + w - 1, y, colour);
  img_line(img, x, y + h - 1, x + w - 1, y + h - 1, colour);
  img_line(img, x, y, x, y + h - 1, colour);
  img_line(img, x + w - 1, y, x + w - 1, y + h - 1, colour);
}

void title(FONT* pen, IMG* img, int x, int y, const char* text) {
  pen->target = img;
  pen->position.x = x;
  pen->position.y = y;
  font_put_string(pen, text);
}

// A small label in the 8 x 8 line font (capitals only), at scale 1.
void label(LFONT* pen, IMG* img, int x, int y, const std::string& text) {
  pen->target = img;
  pen->scale->x = pen->scale->y = 1;
  pen->advance->x = 8;
  pen->position->x = x;
  pen->position->y = y;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    pen->character = u >= 'a' && u <= 'z' ? u - 32 : u;
    lfont_put_char(pen);
  }
}

// 256 glyphs by code, 16 per row, each in a cell with its design grid framed.
void glyph_table(LFONT* pen, IMG* img, int x0, int y0, int cell, int grid, int scale) {
  pen->target = img;
  pen->scale->x = pen->scale->y = scale;
  pen->advance->x = 0;
  for (int c = 0; c < 256; ++c) {
    int x = x0 + (c % 16) * cell, y = y0 + (c / 16) * cell;
    frame(img, x + 1, y + 1, grid * scale + 2, grid * scale + 2, kGrid);
    pen->position->x = x + 2;
    pen->position->y = y + 2;
    pen->character = c;
    lfont_put_char(pen);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: contact_sheet <out.png>\n");
    return 2;
  }
  LIST* line8 = obj2d_parse(reinterpret_cast<const char*>(asset_line_font_8_2d));
  LIST* wire16 = obj2d_parse(reinterpret_cast<const char*>(asset_wire_font_16_2d));
  LIST* icons = obj2d_parse(reinterpret_cast<const char*>(asset_icon_set_2d));
  IMG* sheet = img_from_pnm(asset_font_sheet_pgm, asset_font_sheet_pgm_size);
  LFONT* pen = lfont_new();
  LFONT* small = lfont_new();
  FONT* bitmap = font_new();
  if (!line8 || !wire16 || !icons || !sheet || !pen || !small || !bitmap) {
    std::fprintf(stderr, "contact_sheet: cannot read the embedded data\n");
    return 1;
  }
  bitmap->cell.width = bitmap->cell.height = 16;
  bitmap->picture = sheet;
  small->glyphs = line8;

  const int fonts_y = 24, fonts_h = 16 * 24 + 8;
  const int icons_y = fonts_y + fonts_h + 24, icon_cell_w = 100, icon_cell_h = 72;
  const int icon_rows = (icons->count + 7) / 8;
  const int sheet_y = icons_y + icon_rows * icon_cell_h + 24;
  const int sample_y = sheet_y + 16 * 49 + 8;
  const int height = sample_y + 4 * 16 + 8;

  IMG* img = img_new();
  img_resize(img, kWidth, height);

  title(bitmap, img, 0, 0, "LINE FONT 8 (X2)");
  pen->glyphs = line8;
  glyph_table(pen, img, 0, fonts_y, 24, 8, 2);
  title(bitmap, img, 400, 0, "WIRE FONT 16");
  pen->glyphs = wire16;
  glyph_table(pen, img, 400, fonts_y, 24, 16, 1);

  title(bitmap, img, 0, icons_y - 20, "ICONS (X3)");
  pen->glyphs = icons;
  pen->scale->x = pen->scale->y = 3;
  for (int i = 0; i < icons->count; ++i) {
    int x = (i % 8) * icon_cell_w, y = icons_y + (i / 8) * icon_cell_h;
    frame(img, x + 25, y, 50, 50, kGrid);
    pen->target = img;
    pen->scale->x = pen->scale->y = 3;
    pen->position->x = x + 26;
    pen->position->y = y + 1;
    pen->character = i;
    lfont_put_char(pen);
    const OBJ2D* o = static_cast<const OBJ2D*>(list_get(icons, i));
    std::string name = o && o->name ? o->name : "-";
    label(small, img, x + (icon_cell_w - 8 * static_cast<int>(name.size())) / 2, y + 54, name);
  }

  title(bitmap, img, 0, sheet_y - 20, "FONT SHEET (X3)");
  // Cells 3 times enlarged on a pitch of 49 pixels, a grid line between them.
  for (int i = 0; i <= 16; ++i) {
    img_line(img, i * 49, sheet_y, i * 49, sheet_y + 16 * 49, kGrid);
    img_line(img, 0, sheet_y + i * 49, 16 * 49, sheet_y + i * 49, kGrid);
  }
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      img_fill_rect(img, 1 + (x / 16) * 49 + (x % 16) * 3, sheet_y + 1 + (y / 16) * 49 + (y % 16) * 3, 3, 3,
                    img_get_pixel(sheet, x, y));

  // Real size: the sizes screen's colours, then the start of the scroll text.
  img_fill_rect(img, 0, sample_y, kWidth, 32, 0x1060FF);
  title(bitmap, img, 0, sample_y, "sizeof()  CHAR: 01  __INT64: 08");
  title(bitmap, img, 0, sample_y + 16, "ZELT 4027  DATE: 20150406");
  const char* text = reinterpret_cast<const char*>(asset_scroll_text_txt);
  for (int line = 0; line < 2; ++line) {
    bitmap->position.x = 0;
    bitmap->position.y = sample_y + 40 + line * 16;
    for (int i = 0; i < 50; ++i) {
      bitmap->character = static_cast<unsigned char>(text[line * 50 + 50 + i]);
      font_put_char(bitmap);
    }
  }

  bool ok = png_file_write(argv[1], img->pixels, img->width, img->height);
  std::printf(ok ? "wrote %s\n" : "cannot write %s\n", argv[1]);
  img_free(&img);
  font_free(&bitmap);  // and the sheet, its picture
  lfont_free(&pen);
  lfont_free(&small);
  obj2d_list_free(&line8);
  obj2d_list_free(&wire16);
  obj2d_list_free(&icons);
  return ok ? 0 : 1;
}
