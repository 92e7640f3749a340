// dialog_controls.cpp: the controls drawn into a dialog's picture: 3-D frames
// in the system's grey, text through the glyph piece, each control clipped to
// its own rectangle and to the area being drawn.
#include <algorithm>
#include <string>

#include "platform/dialog_record.h"
#include "platform/encoding.h"

namespace platform {

namespace {

// Colours, 0x00RRGGBB.
constexpr uint32_t kFace = 0xF0F0F0;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kLight = 0xFFFFFF;
// Each pair of these greys forms one ring of a 3-D edge: light on the top and left looks raised,
// shadow there looks sunken.
constexpr uint32_t kShadow = 0xA0A0A0;
constexpr uint32_t kDarkShadow = 0x696969;
constexpr uint32_t kWindow = 0xFFFFFF;
constexpr uint32_t kSelection = 0x3399FF;
constexpr uint32_t kSelectedText = 0xFFFFFF;

// Two pixels of sunken frame and one of padding. DrawEdit and EditOffsetAt both use it, so a click
// lands on the character drawn there.
constexpr int kEditMargin = 3;      // frame and padding left of an edit's text
constexpr int kBorderedMargin = 3;  // the same in a bordered static
constexpr int kGroupCaptionLeft = 8;
constexpr int kTabColumns = 8;
// Coverage runs from 0 to 64 inclusive. It is also the divisor in Mix, so the two must change
// together.
constexpr uint32_t kFullCoverage = 64;

// Rectangles that do not meet give an inverted result, not a zeroed one: the spans 0..10 and
// 20..30 yield left 20 and right 10.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Control characters draw nothing (a source line keeps its CR); a tab moves
// on to the next stop of eight columns.
std::string Displayed(const std::string& text) {
  // Columns are counted in output bytes, so a two-byte character takes two of them.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    // The pair is copied whole, so a trail byte is never tested as a character of its own. A lead
    // byte with nothing after it falls through and is kept.
    if (IsLeadByte(c) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
    } else if (c == '\t') {
      // The loop adds a space before it tests, so a tab on a stop still moves a full eight: "ab"
      // grows by six spaces to 8, while eight letters grow to 16.
      do out += ' ';
      while (out.size() % kTabColumns != 0);
    } else if (c >= 0x20 && c != 0x7F) {
      out += text[i];
    }
  }
  return out;
}

// Drawing into the picture inside one clip rectangle.
class Painter {
 public:
  Painter(DialogRecord& d, const Rect& clip) : d_(d), clip_(clip) {}

  void Fill(const Rect& r, uint32_t colour) {
    const Rect c = Intersect(r, clip_);
    for (int y = c.top; y < c.bottom; ++y) {
      // Rows are addressed without a check against the picture's size, so the painter's clip has
      // to lie inside the picture.
      uint32_t* row = d_.picture.data() + static_cast<size_t>(y) * d_.picture_width;
      std::fill(row + c.left, row + c.right, colour);
    }
  }

  // A one-pixel frame just inside r.
  void Frame(const Rect& r, uint32_t top_left, uint32_t bottom_right) {
    Fill(Rect{r.left, r.top, r.right, r.top + 1}, top_left);
    Fill(Rect{r.left, r.top, r.left + 1, r.bottom}, top_left);
    // Bottom and right are painted last, so they own the two corners shared with the top and left
    // edges.
    Fill(Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottom_right);
    Fill(Rect{r.right - 1, r.top, r.right, r.bottom}, bottom_right);
  }

  // Text blended by the glyphs' 65-level coverage: at dialog sizes the
  // bilevel text loses thin strokes.
  void Text(int x, int y, const std::string& text, uint32_t colour) {
    if (clip_.Empty() || text.empty()) return;
    // y is the top of the line. Glyphs hang from the baseline, which lies the font's ascent below
    // it: y 10 with ascent 11 puts it at 21.
    const int baseline = y + d_.font->Metrics().ascent;
    int pen = x;
    for (size_t i = 0; i < text.size();) {
      const GlyphBitmap& g = d_.font->Glyph(NextCharCode(text.data(), text.size(), &i));
      if (!g.coverage.empty()) Blend(g, pen + g.origin_x, baseline - g.origin_y, colour);
      // The pen moves even for a glyph without coverage, which is how a space takes up room.
      pen += g.advance;
    }
  }

  // The same picture with the clip narrowed to r.
  Painter Narrowed(const Rect& r) const { return Painter(d_, Intersect(clip_, r)); }

  int Width(const std::string& text) { return d_.font->TextWidth(text.data(), text.size()); }
  int LineHeight() const { return d_.font->Metrics().height; }

 private:
  void Blend(const GlyphBitmap& g, int left, int top, uint32_t colour) {
    // The glyph box is cut to the clip first, so At is asked only for pixels within the glyph and
    // row is written only within the clip.
    const int x0 = std::max(left, clip_.left), x1 = std::min(left + g.width, clip_.right);
    const int y0 = std::max(top, clip_.top), y1 = std::min(top + g.height, clip_.bottom);
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = d_.picture.data() + static_cast<size_t>(y) * d_.picture_width;
      for (int x = x0; x < x1; ++x) {
        const uint32_t a = g.At(x - left, y - top);
        if (a != 0) row[x] = Mix(row[x], colour, a);
      }
    }
  }

  // a of kFullCoverage parts of over on under, per channel.
  static uint32_t Mix(uint32_t under, uint32_t over, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const uint32_t u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
      // Half the divisor is added to round to nearest. Black over white at coverage 32 gives (255
      // * 32 + 0 + 32) / 64 = 128, and coverage 64 gives exactly the over colour.
      out |= ((u * (kFullCoverage - a) + o * a + kFullCoverage / 2) / kFullCoverage) << shift;
    }
    return out;
  }

  DialogRecord& d_;
  Rect clip_;
};

Rect Inset(const Rect& r, int n) { return Rect{r.left + n, r.top + n, r.right - n, r.bottom - n}; }

void Sunken(Painter& p, const Rect& r) {
  p.Frame(r, kShadow, kLight);
  p.Frame(Inset(r, 1), kDarkShadow, kFace);
}

uint32_t StaticBackground(DialogRecord& d, const ControlRecord& c) {
  uint32_t colour = kFace;
  if (d.proc) {
    // The procedure runs in the middle of the drawing while c still refers into d.controls, so
    // that vector must not be resized during the call. Without a procedure, or with a result of 0,
    // the face colour stays.
    const auto brush = static_cast<BrushHandle>(d.proc(d.window, kWmCtlColorStatic, 0, c.id));
    if (brush != 0) BrushColour(brush, &colour);
  }
  return colour;
}

void DrawStatic(DialogRecord& d, Painter& p, const ControlRecord& c) {
  p.Fill(c.rect, StaticBackground(d, c));
  // Displayed drops line breaks, so the text is one line however tall the control is.
  p.Text(c.rect.left, c.rect.top, Displayed(c.text), kText);
}

void DrawBorderedStatic(DialogRecord& d, Painter& p, const ControlRecord& c) {
  p.Fill(c.rect, StaticBackground(d, c));
  p.Frame(c.rect, kShadow, kLight);
  const int h = c.rect.bottom - c.rect.top;
  // A rectangle 20 high with a line of 12 starts its text 4 pixels down. With a line taller than
  // the rectangle the offset goes negative and the clip trims the glyphs.
  p.Text(c.rect.left + kBorderedMargin, c.rect.top + (h - p.LineHeight()) / 2, Displayed(c.text),
         kText);
}

void DrawGroupBox(Painter& p, const ControlRecord& c) {
  const std::string caption = Displayed(c.text);
  // The top edge runs through the middle of the caption line, so the frame begins below the
  // control's own top.
  const int line = c.rect.top + p.LineHeight() / 2;
  const Rect frame{c.rect.left, line, c.rect.right, c.rect.bottom};
  p.Frame(frame, kShadow, kShadow);
  // The light copy lies one pixel right and down, which makes the line look etched. Its right and
  // bottom edges fall outside the control's clip and do not show. The interior is never filled, so
  // controls drawn earlier inside the box remain visible.
  p.Frame(Rect{frame.left + 1, frame.top + 1, frame.right + 1, frame.bottom + 1}, kLight, kLight);
  if (caption.empty()) return;
  const int x = c.rect.left + kGroupCaptionLeft;
  // Wipes the frame's line behind the caption with two pixels to spare on each side. It must come
  // after the frames and before the text.
  p.Fill(Rect{x - 2, c.rect.top, x + p.Width(caption) + 2, c.rect.top + p.LineHeight()}, kFace);
  p.Text(x, c.rect.top, caption, kText);
}

void DrawButton(Painter& p, const ControlRecord& c, bool pressed) {
  p.Fill(c.rect, kFace);
  if (pressed) {
    p.Frame(c.rect, kDarkShadow, kDarkShadow);
    p.Frame(Inset(c.rect, 1), kShadow, kFace);
  } else {
    p.Frame(c.rect, kLight, kDarkShadow);
    p.Frame(Inset(c.rect, 1), kFace, kShadow);
  }
  const std::string text = Displayed(c.text);
  const int w = c.rect.right - c.rect.left, h = c.rect.bottom - c.rect.top;
  const int shift = pressed ? 1 : 0;
  // A text 40 wide in a button 75 wide starts 17 pixels in, or 18 when pressed: the label moves
  // with the button.
  p.Text(c.rect.left + (w - p.Width(text)) / 2 + shift,
         c.rect.top + (h - p.LineHeight()) / 2 + shift, text, kText);
}

// The edit's text scrolled so that the caret stays inside it.
void DrawEdit(Painter& p, ControlRecord& c, bool focused) {
  p.Fill(c.rect, kWindow);
  Sunken(p, c.rect);
  // The raw text is drawn, not Displayed's version, because the caret and the selection are byte
  // offsets into it.
  const std::string& text = c.edit.text();
  const int inner = std::max(1, c.rect.right - c.rect.left - 2 * kEditMargin);
  const int caret_x = p.Width(text.substr(0, c.edit.caret()));
  // Scrolls just far enough to put the caret in the last inner column. With inner 94, caret_x 120
  // and scroll 0, scroll becomes 27 and the caret stands at 93. The value is kept in the record,
  // so the text does not jump between paints and EditOffsetAt can undo it.
  if (caret_x - c.scroll >= inner) c.scroll = caret_x - inner + 1;
  if (caret_x < c.scroll) c.scroll = caret_x;
  const int x0 = c.rect.left + kEditMargin - c.scroll;
  const int y = c.rect.top + (c.rect.bottom - c.rect.top - p.LineHeight()) / 2;
  Painter inside = p.Narrowed(Inset(c.rect, 2));
  inside.Text(x0, y, text, kText);
  // Without the focus neither selection nor caret is shown, but the scroll above has still been
  // brought up to date.
  if (!focused) return;
  if (c.edit.HasSelection()) {
    const size_t from = c.edit.SelectionStart(), to = c.edit.SelectionEnd();
    const std::string selected = text.substr(from, to - from);
    const int sx = x0 + p.Width(text.substr(0, from));
    // The selected part is painted over the plain text already there: the fill hides the dark
    // glyphs, then the same bytes are drawn again in white.
    inside.Fill(Rect{sx, y, sx + p.Width(selected), y + p.LineHeight()}, kSelection);
    inside.Text(sx, y, selected, kSelectedText);
  }
  const int cx = x0 + caret_x;
  // Drawn last so that the selection's fill cannot cover it.
  inside.Fill(Rect{cx, y, cx + 1, y + p.LineHeight()}, kText);
}

}  // namespace

void DrawDialogArea(DialogRecord& d, const Rect& area) {
  // This fill is clipped by area alone, so area itself must lie inside the picture. It also erases
  // what a control now hidden had drawn.
  Painter(d, area).Fill(area, kFace);
  for (size_t i = 0; i < d.controls.size(); ++i) {
    ControlRecord& c = d.controls[i];
    const Rect clip =
        Intersect(Intersect(c.rect, area), Rect{0, 0, d.picture_width, d.picture_height});
    if (!c.visible || clip.Empty()) continue;
    Painter p(d, clip);
    switch (c.kind) {
      case ControlKind::kStatic: DrawStatic(d, p, c); break;
      case ControlKind::kBorderedStatic: DrawBorderedStatic(d, p, c); break;
      case ControlKind::kGroupBox: DrawGroupBox(p, c); break;
      case ControlKind::kButton:
        // pressed and focus hold indexes into controls, not control ids. A held button is drawn
        // raised again while pressed_inside is false.
        DrawButton(p, c, d.pressed == static_cast<int>(i) && d.pressed_inside);
        break;
      case ControlKind::kEdit: DrawEdit(p, c, d.focus == static_cast<int>(i)); break;
    }
  }
}

size_t EditOffsetAt(DialogRecord& d, const ControlRecord& edit, int x) {
  const std::string& text = edit.edit.text();
  // Turns client x into a distance from the start of the unscrolled text, the reverse of x0 in
  // DrawEdit.
  const int target = x - (edit.rect.left + kEditMargin) + edit.scroll;
  size_t best = 0;
  int best_distance = target < 0 ? -target : target;
  for (size_t i = 0; i < text.size();) {
    i += IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
    const int w = d.font->TextWidth(text.data(), i);
    const int distance = w > target ? w - target : target - w;
    // A tie keeps the earlier boundary. With characters 8 wide and target 12, offsets 1 and 2 are
    // both 4 away and 1 wins. A target left of the text gives 0, one far right gives the end.
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace platform
