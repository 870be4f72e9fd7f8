/*
 * Builds, transforms and draws objects made of line segments, and parses them from text. The
 * points list refers to the same end points as the segments, so work done through either list
 * shows in both. obj2d_draw transforms a temporary copy, while obj2d_apply, obj2d_divide and
 * obj2d_offset change the stored points. In the reader, next_word cuts the text into words and
 * Reader::act dispatches each one, gathering four numbers into a segment and segments into the
 * open object.
 */
#include "gfx/obj2d.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/list.h"
#include "core/wrap.h"
#include "gfx/img.h"

const INFO obj2d_info = {{"OBJ2D   ", "20140721", info_author, "C       ", "CODE    "}};
const unsigned char obj2d_debug = 0;

void obj2d_error() {
  if (obj2d_debug) std::fputs("OBJ2D error\n", stdout);
}

static VEC2D* vec_at(const LIST* l, int i) { return static_cast<VEC2D*>(list_get(l, i)); }
static SEG2D* seg_at(const LIST* l, int i) { return static_cast<SEG2D*>(list_get(l, i)); }

static bool has_parts(const OBJ2D* o) { return o && o->position && o->size && o->scale && o->points && o->segments; }

OBJ2D* obj2d_new() {
  OBJ2D* o = static_cast<OBJ2D*>(std::calloc(1, sizeof(OBJ2D)));
  if (!o) {
    obj2d_error();
    return nullptr;
  }
  o->position = vec2d_new();
  o->size = vec2d_new();
  o->scale = vec2d_new();
  o->points = list_new();
  o->segments = list_new();
  o->far = -1;
  // Allocation failures are checked together; obj2d_free skips the parts that are still null.
  if (!has_parts(o)) {
    obj2d_free(&o);
    obj2d_error();
    return nullptr;
  }
  o->size->x = 16;
  o->size->y = 16;
  o->scale->x = 1;
  o->scale->y = 1;
  return o;
}

void obj2d_free(OBJ2D** owner) {
  if (!owner || !*owner) {
    obj2d_error();
    return;
  }
  OBJ2D* o = *owner;
  if (o->position) vec2d_free(&o->position);
  if (o->size) vec2d_free(&o->size);
  if (o->scale) vec2d_free(&o->scale);
  if (o->segments) {
    for (int i = o->segments->count - 1; i >= 0; --i) {
      // Freeing a segment also frees its two points, so the points list below is released without
      // touching its items.
      SEG2D* s = seg_at(o->segments, i);
      if (s) seg2d_free(&s);
    }
    list_free(&o->segments);
  }
  if (o->points) list_free(&o->points);
  std::free(o);
  *owner = nullptr;
}

// On success the object owns the segment and frees it in obj2d_free. When the call is refused, the
// segment stays with the caller.
void obj2d_add_segment(OBJ2D* o, SEG2D* s) {
  if (!o || !s || !o->segments || !o->points) {
    obj2d_error();
    return;
  }
  list_push(o->segments, s);
  list_push(o->points, s->a);
  list_push(o->points, s->b);
  const int last = o->points->count - 1;
  // Only the new segment's b, pushed last, is compared. The first segment sets far to 1; a second
  // one moves it to 3 only if its b is strictly longer.
  if (o->far < 0 || o->far >= o->points->count ||
      vec2d_length2(vec_at(o->points, o->far)) < vec2d_length2(vec_at(o->points, last))) {
    o->far = last;
  }
}

void obj2d_copy(const OBJ2D* src, OBJ2D* dst) {
  if (!has_parts(src) || !has_parts(dst) || src->points->count != dst->points->count) {
    obj2d_error();
    return;
  }
  for (int i = src->points->count - 1; i >= 0; --i) {
    // Values go into dst's own points, so its segments follow without being touched.
    vec2d_copy(vec_at(src->points, i), vec_at(dst->points, i));
  }
  vec2d_copy(src->position, dst->position);
  vec2d_copy(src->size, dst->size);
  vec2d_copy(src->scale, dst->scale);
  dst->angle = src->angle;
  dst->colour = src->colour;
  dst->name = src->name;
  dst->version = src->version;
  dst->author = src->author;
  dst->reserved = src->reserved;
  dst->type = src->type;
  dst->far = src->far;
}

OBJ2D* obj2d_clone(const OBJ2D* src) {
  if (!src || !src->segments) {
    obj2d_error();
    return nullptr;
  }
  OBJ2D* o = obj2d_new();
  if (!o) return nullptr;
  // Blank segments come first because obj2d_copy demands equal point counts: three segments give
  // six points on both sides. The copy then fills them in and overwrites far.
  for (int i = src->segments->count - 1; i >= 0; --i) {
    SEG2D* s = seg2d_new();
    if (!s) {
      obj2d_free(&o);
      obj2d_error();
      return nullptr;
    }
    obj2d_add_segment(o, s);
  }
  obj2d_copy(src, o);
  return o;
}

void obj2d_draw(const OBJ2D* o, IMG* img) {
  if (!has_parts(o) || !img) {
    obj2d_error();
    return;
  }
  if (img_hidden(img)) return;
  VEC2D a{};
  VEC2D b{};
  // t borrows the two stack points, so the stored segment stays unchanged and there is nothing to
  // free.
  SEG2D t{&a, &b};
  for (int i = o->segments->count - 1; i >= 0; --i) {
    const SEG2D* s = seg_at(o->segments, i);
    if (!s || !s->a || !s->b) {
      obj2d_error();
      continue;
    }
    seg2d_copy(s, &t);
    // The order matters: scaling and rotation work about the object's origin, so translation must
    // come last. At angle 0, point (3, 0) with scale (2, 2) and position (10, 5) lands on (16, 5).
    seg2d_mul(&t, o->scale);
    seg2d_rotate(&t, o->angle);
    seg2d_translate(&t, o->position);
    seg2d_draw(&t, img);
  }
}

void obj2d_draw_plain(const OBJ2D* o, IMG* img) {
  if (!o || !o->segments || !img) {
    obj2d_error();
    return;
  }
  if (img_hidden(img)) return;
  for (int i = o->segments->count - 1; i >= 0; --i) seg2d_draw(seg_at(o->segments, i), img);
}

// position, scale and angle keep their values, so a second call, or a later obj2d_draw, applies
// them again. obj2d_draw_plain shows the stored result as it is.
void obj2d_apply(OBJ2D* o) {
  if (!has_parts(o)) {
    obj2d_error();
    return;
  }
  for (int i = o->points->count - 1; i >= 0; --i) {
    VEC2D* p = vec_at(o->points, i);
    vec2d_mul(p, o->scale);
    vec2d_rotate(p, o->angle);
    vec2d_add(o->position, p);
  }
}

void obj2d_divide(OBJ2D* o, int d) {
  if (!o || !o->points || d == 0) {
    obj2d_error();
    return;
  }
  for (int i = o->points->count - 1; i >= 0; --i) vec2d_div(vec_at(o->points, i), d);
}

void obj2d_offset(OBJ2D* o) {
  if (!o || !o->segments || !o->position) {
    obj2d_error();
    return;
  }
  // Adds position alone, without scale or angle, and does not reset it; each call moves the points
  // again.
  for (int i = o->segments->count - 1; i >= 0; --i) seg2d_translate(seg_at(o->segments, i), o->position);
}

void obj2d_set_colour(OBJ2D* o, uint32_t colour) {
  if (!o || !o->points) {
    obj2d_error();
    return;
  }
  o->colour = colour;
  for (int i = o->points->count - 1; i >= 0; --i) {
    VEC2D* p = vec_at(o->points, i);
    // Each end has its own colour, so this replaces any shading between the ends of a segment.
    if (p) p->colour = colour;
  }
}

// Must run before obj2d_free, which releases the record but not these strings.
static void free_texts(OBJ2D* o) {
  std::free(o->name);
  std::free(o->version);
  std::free(o->author);
  std::free(o->reserved);
  std::free(o->type);
  o->name = o->version = o->author = o->reserved = o->type = nullptr;
}

void obj2d_list_free(LIST** owner) {
  if (!owner || !*owner) {
    obj2d_error();
    return;
  }
  LIST* l = *owner;
  for (int i = l->count - 1; i >= 0; --i) {
    OBJ2D* o = static_cast<OBJ2D*>(list_get(l, i));
    // The reader stores a null item for a closing brace with no open object.
    if (!o) continue;
    free_texts(o);
    obj2d_free(&o);
  }
  list_free(owner);
}

// ---- The 2D text reader ------------------------------------------------

namespace {

constexpr int word_max = 255;

// Reader state kept by the module, as the format's reader is not re-entrant.
const char* cursor = nullptr;
// The extra byte holds the terminating zero of a word of full length.
char word[word_max + 1];
int word_length = 0;
bool minus = false;  // lasts from one text to the next

// Bytes are taken as signed: 0x80..0xFF are blanks.
bool is_blank(char ch) {
  const signed char c = static_cast<signed char>(ch);
  return (c >= 0x01 && c <= 0x20) || c == 0x7F || c < 0;
}
bool is_separator(char ch) { return is_blank(ch) || ch == ',' || ch == ';'; }
bool is_punctuation(char ch) {
  const signed char c = static_cast<signed char>(ch);
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends a run up to the next separator or the end, keeping the word within
// word_max characters. A cut run continues, as the next word, from the last
// character kept.
void append_run() {
  // Punctuation does not end a run: "10}" is one word, read as the number 10, so a brace needs a
  // separator before it.
  while (*cursor != '\0' && !is_separator(*cursor)) {
    if (word_length == word_max) {
      // Stepping back makes the next word begin with the last character kept. A run of 300 gives a
      // word of 255, then one of 46.
      --cursor;
      break;
    }
    word[word_length++] = *cursor++;
  }
  word[word_length] = '\0';
}

// Reads the next word; false at the end of the text.
bool next_word() {
  while (*cursor != '\0' && is_separator(*cursor)) ++cursor;
  word_length = 0;
  word[0] = '\0';
  if (*cursor == '\0') return false;
  if (is_punctuation(*cursor)) {
    word[word_length++] = *cursor++;
    word[word_length] = '\0';
    return true;
  }
  append_run();
  return true;
}

// The characters directly after a "$": one punctuation character or a run.
void extend_word() {
  // A "$" followed by a separator stays alone, and its hex value is then 0.
  if (*cursor == '\0' || is_separator(*cursor)) return;
  if (is_punctuation(*cursor)) {
    word[word_length++] = *cursor++;
    word[word_length] = '\0';
    return;
  }
  append_run();
}

uint32_t hex_value(const char* p) {
  uint32_t v = 0;
  // Stops at the first character that is not a hex digit. Beyond eight digits the upper ones are
  // shifted out: "123456789" gives 0x23456789.
  for (int d; (d = hex_digit(*p)) >= 0; ++p) v = (v << 4) | static_cast<uint32_t>(d);
  return v;
}

int32_t decimal_value(const char* p) {
  uint32_t v = 0;
  // Unsigned arithmetic makes long numbers wrap instead of overflowing: 4294967295 comes back as
  // -1.
  for (; is_digit(*p); ++p) v = v * 10u + static_cast<uint32_t>(*p - '0');
  return static_cast<int32_t>(v);
}

// The key must be in lower case, since only the word is folded. A shorter word fails at its
// terminating zero, so nothing beyond it is read.
bool word_is(const char* key) {
  int i = 0;
  for (; key[i] != '\0'; ++i) {
    char c = word[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != key[i]) return false;
  }
  return word[i] == '\0';
}

// The rest of the line after a key, or null when only the end follows.
char* read_value(bool skip_commas) {
  while (*cursor != '\0' && (is_blank(*cursor) || (skip_commas && (*cursor == ',' || *cursor == ';')))) ++cursor;
  if (*cursor == '\0') return nullptr;
  const char* start = cursor;
  while (*cursor != '\0' && *cursor != '\n') ++cursor;
  const size_t n = static_cast<size_t>(cursor - start);
  // The caller owns this copy. The cursor stays on the line break, which next_word skips as a
  // blank.
  char* value = static_cast<char*>(std::malloc(n + 1));
  if (!value) {
    obj2d_error();
    return nullptr;
  }
  std::memcpy(value, start, n);
  value[n] = '\0';
  return value;
}

// State of one parse: the object between braces, the segment being filled, the index of its next
// coordinate and the current colour, which lasts until replaced.
struct Reader {
  LIST* result = nullptr;
  OBJ2D* open = nullptr;
  SEG2D* pending = nullptr;
  int coordinate = 0;
  uint32_t colour = 0;
  bool colour_flag = false;

  void take_hex(uint32_t value) {
    // A hex value counts only after a word starting with c, and uses up that flag.
    if (!colour_flag) return;
    colour = value;
    colour_flag = false;
  }

  void take_number(int32_t n) {
    // The sign arrives as a separate word, so "-5" is a minus and then 5. Any number uses it up,
    // even one outside a segment.
    if (minus) {
      n = wrap_neg(n);
      minus = false;
    }
    if (!pending) return;
    switch (coordinate++) {
      case 0: pending->a->x = n; break;
      case 1:
        pending->a->y = n;
        // The colour is taken when y arrives, so it can change between the ends: "c $FF0000 s 0 0
        // c $0000FF 10 0" runs from 0xFF0000 to 0x0000FF.
        pending->a->colour = colour;
        break;
      case 2: pending->b->x = n; break;
      default:
        pending->b->y = n;
        pending->b->colour = colour;
        obj2d_add_segment(open, pending);
        // With no open object the add was refused, so the segment is still owned here.
        if (!open) seg2d_free(&pending);
        pending = nullptr;
        coordinate = 0;
        break;
    }
  }

  // A value replaces the open object's field; outside an object it is dropped.
  void take_value(char* OBJ2D::*field, bool skip_commas) {
    // Read even when no object is open, so that the rest of the line is not parsed as words.
    char* value = read_value(skip_commas);
    if (open) {
      std::free(open->*field);
      open->*field = value;
    } else {
      std::free(value);
    }
  }

  void act() {
    const char c = word[0];
    switch (c) {
      case '#':
        while (*cursor != '\0' && *cursor != '\n') ++cursor;
        return;
      case '{':
        // A second opening brace inside an object is ignored.
        if (!open) open = obj2d_new();
        return;
      case '}':
        list_push(result, open);
        open = nullptr;
        return;
      case '"':
      case '=': return;
      case '-': minus = true; return;
      case '$':
        extend_word();
        take_hex(hex_value(word + 1));
        return;
      default: break;
    }
    if (word_is("name")) return take_value(&OBJ2D::name, false);
    if (word_is("version")) return take_value(&OBJ2D::version, true);
    if (word_is("author")) return take_value(&OBJ2D::author, true);
    if (word_is("type")) return take_value(&OBJ2D::type, true);
    if (is_digit(c)) return take_number(decimal_value(word));
    // Only the first letter decides here, so "c" and "colour" do the same.
    switch (c) {
      case 'x':
      case 'X':
      case 'h':
      case 'H': take_hex(hex_value(word + 1)); return;
      case 'c':
      case 'C': colour_flag = true; return;
      case 's':
      case 'S':
        // A repeated s while a segment is unfinished does not restart it.
        if (!pending) {
          pending = seg2d_new();
          coordinate = 0;
        }
        return;
      default: return;
    }
  }
};

}  // namespace

LIST* obj2d_parse(const char* text) {
  if (!text) {
    obj2d_error();
    return nullptr;
  }
  Reader r;
  r.result = list_new();
  if (!r.result) {
    obj2d_error();
    return nullptr;
  }
  cursor = text;
  while (next_word()) r.act();
  // An object without its closing brace is not in the list yet, so it is dropped here with its
  // texts.
  if (r.open) {
    free_texts(r.open);
    obj2d_free(&r.open);
  }
  if (r.pending) seg2d_free(&r.pending);
  cursor = nullptr;
  return r.result;
}
