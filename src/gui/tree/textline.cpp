/*
 * Measures, draws and selects styled text that is split into segments. TextLine lays its segments
 * end to end from x + xOffset and measures each one on its device. Each TextSegment draws in one
 * call when it is wholly selected or not selected at all, and one character at a time otherwise,
 * so the selected range can swap colours. Mouse positions are mapped back to text with the same
 * widths: IndexAt finds the segment, CharIndex the character boundary, and the Select methods
 * store selStart/selEnd in each segment, which SelectedText and InSelection read. Width uses
 * whatever font the device holds, which is the last one a segment's Draw set.
 */
#include "gui/tree/textline.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

namespace {

wxColour ToColour(Rgb c) { return wxColour(c.red, c.green, c.blue); }

}  // namespace

int TextWidthOn(wxDC& device, const std::string& text) {
  // An empty text returns 0 without asking the device.
  if (text.empty()) return 0;
  wxCoord w = 0, h = 0;
  device.GetTextExtent(wxString::FromUTF8(text), &w, &h);
  return static_cast<int>(w);
}

// Draw puts this colour behind selected characters and draws them in the segment's background
// colour.
Rgb SelectionColour() { return Rgb{35, 35, 117}; }

void TextSegment::CopyStyle(const TextSegment* from) {
  if (!from) return;
  italic = from->italic;
  bold = from->bold;
  foreground = from->foreground;
  background = from->background;
  note_ = from->note_;
}

void TextSegment::SetNote(const std::string& note) {
  if (note.empty())
    note_.reset();
  else
    note_ = note;
}

bool TextSegment::IsWhollySelected() const {
  // For an empty text, size - 1 is -1, so only selStart 0 with selEnd -1 counts as wholly
  // selected.
  return selStart == 0 && selEnd == static_cast<int>(text_.size()) - 1;
}

void TextSegment::SelectAll() {
  selStart = 0;
  // On an empty text this gives selStart 0 and selEnd -1: HasSelection is true, yet no character
  // is selected.
  selEnd = static_cast<int>(text_.size()) - 1;
}

std::optional<std::string> TextSegment::SelectedText() const {
  const int length = static_cast<int>(text_.size());
  if (selStart < 0) return std::nullopt;
  // The whole case is checked before the bounds, so an empty text selected by SelectAll yields an
  // empty string rather than none. For "abcdef" with selStart 2 and selEnd 4 the result is "cde".
  if (selStart == 0 && selEnd == length - 1) return text_;
  if (selStart >= length || selEnd >= length || selEnd < selStart) return std::nullopt;
  return text_.substr(selStart, selEnd - selStart + 1);
}

std::optional<std::string> TextSegment::TextBeforeSelection() const {
  const int length = static_cast<int>(text_.size());
  // For "abcdef" with selStart 2 the result is "ab".
  if (selStart <= 0 || selStart >= length || selEnd >= length) return std::nullopt;
  return text_.substr(0, selStart);
}

void TextSegment::Draw(wxDC& device, int x, int y, const wxFont* font) const {
  wxFont base = font && font->IsOk() ? *font : device.GetFont();
  if (base.IsOk()) {
    // Only the base font's point size and family carry over to the bold or italic font.
    if (bold || italic) {
      wxFont styled = *wxTheFontList->FindOrCreateFont(
          base.GetPointSize(), base.GetFamily(), italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
          bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false);
      device.SetFont(styled);
    } else {
      device.SetFont(base);
    }
  }
  // The font stays set on the device even when the text is empty.
  if (text_.empty()) return;
  const wxColour selection = ToColour(SelectionColour());
  // Selected characters are reversed: the selection colour goes behind them, and the segment's
  // background colour becomes their text colour.
  if (IsWhollySelected()) {
    device.SetTextBackground(selection);
    device.SetTextForeground(ToColour(background));
    device.DrawText(wxString::FromUTF8(text_), x, y);
  } else if (HasSelection()) {
    // Each character is drawn and measured on its own, and x advances by its width, so the pieces
    // line up with the widths that CharIndex measures.
    for (int i = 0; i < static_cast<int>(text_.size()); ++i) {
      const bool selected = i >= selStart && i <= selEnd;
      device.SetTextBackground(selected ? selection : ToColour(background));
      device.SetTextForeground(selected ? ToColour(background) : ToColour(foreground));
      const std::string one(1, text_[i]);
      device.DrawText(wxString::FromUTF8(one), x, y);
      x += TextWidthOn(device, one);
    }
  } else {
    device.SetTextBackground(ToColour(background));
    device.SetTextForeground(ToColour(foreground));
    device.DrawText(wxString::FromUTF8(text_), x, y);
  }
}

void TextLine::Append(std::unique_ptr<TextSegment> segment, bool copyStyle) {
  if (!segment) return;
  // The template's style is copied before the segment is stored; a null segment is ignored.
  if (copyStyle) segment->CopyStyle(&template_);
  segments_.push_back(std::move(segment));
}

std::string TextLine::FullText() const {
  std::string text;
  for (const auto& segment : segments_) text += segment->Text();
  return text;
}

int TextLine::Width(const std::string& text) const {
  return device_ ? TextWidthOn(*device_, text) : 0;
}

// With withIndent, xOffset 2 and an "X" 8 pixels wide add 2 / 8 = 0, plus 1.
int TextLine::TextLength(bool withIndent) const {
  int length = 0;
  for (const auto& segment : segments_) length += static_cast<int>(segment->Text().size());
  if (withIndent) {
    const int x = Width("X");
    length += (x > 0 ? xOffset / x : 0) + 1;
  }
  return length;
}

// Spans are closed, so on a shared edge x = s + width the earlier segment wins. A position left of
// xOffset or past the last span gives -1.
int TextLine::IndexAt(int x, int* start) const {
  int s = xOffset;
  for (size_t i = 0; i < segments_.size(); ++i) {
    const int width = Width(segments_[i]->Text());
    if (x >= s && x <= s + width) {
      if (start) *start = s;
      return static_cast<int>(i);
    }
    s += width;
  }
  return -1;
}

TextSegment* TextLine::SegmentAt(int x) const {
  const int i = IndexAt(x, nullptr);
  return i < 0 ? nullptr : segments_[i].get();
}

// Returns the first boundary at or right of x. For "abc" at s 10 with 6-pixel characters, x 17
// gives 2, because the boundaries are 10, 16, 22. An x at or before s gives 0, and an x past the
// end gives the length.
int TextLine::CharIndex(const TextSegment& segment, int s, int x) const {
  const std::string& text = segment.Text();
  for (size_t k = 0; k <= text.size(); ++k)
    if (s + Width(text.substr(0, k)) >= x) return static_cast<int>(k);
  return static_cast<int>(text.size());
}

bool TextLine::InSelection(int x) const {
  int s = 0;
  const int i = IndexAt(x, &s);
  if (i < 0) return false;
  const TextSegment& segment = *segments_[i];
  if (segment.IsWhollySelected() && !segment.Text().empty()) return true;
  if (!segment.HasSelection()) return false;
  // The selected part spans from just after the prefix's width to the prefix plus the selected
  // width; an x exactly on the prefix edge is outside.
  const int prefix = s + Width(segment.TextBeforeSelection().value_or(""));
  if (x <= prefix) return false;
  return x <= prefix + Width(segment.SelectedText().value_or(""));
}

int TextLine::StartIndex(int x, int* start) const {
  if (segments_.empty()) return -1;
  // A press left of the indent starts at the first segment's span.
  if (x < xOffset) {
    *start = xOffset;
    return 0;
  }
  return IndexAt(x, start);
}

// For "abc" at s 10 with 6-pixel characters, x1 11 gives selStart 1 and x2 17 gives selEnd 1, so
// "b" is selected. Segments outside the range keep whatever selection they had.
void TextLine::SelectRange(int x1, int x2) {
  int s = 0;
  const int first = StartIndex(x1, &s);
  if (first < 0) return;
  TextSegment& segment = *segments_[first];
  const int length = static_cast<int>(segment.Text().size());
  const int width = Width(segment.Text());
  segment.selStart = CharIndex(segment, s, x1);
  const int k2 = CharIndex(segment, s, x2);
  // A boundary at or past the end selects through the last character.
  segment.selEnd = k2 < length ? k2 - 1 : length - 1;
  // When x2 lies beyond this segment, the segments ending before x2 are wholly selected, and the
  // one holding x2 is selected from its start to the boundary there. If that leaves nothing, its
  // selection is cleared.
  if (x2 <= s + width) return;
  s += width;
  for (size_t i = first + 1; i < segments_.size(); ++i) {
    TextSegment& next = *segments_[i];
    const int w = Width(next.Text());
    if (s + w < x2) {
      next.SelectAll();
    } else {
      next.selStart = 0;
      next.selEnd = CharIndex(next, s, x2) - 1;
      if (next.selEnd < 0) next.ClearSelection();
      return;
    }
    s += w;
  }
}

void TextLine::SelectFrom(int x) {
  int s = 0;
  const int first = StartIndex(x, &s);
  if (first < 0) return;
  TextSegment& segment = *segments_[first];
  segment.selStart = CharIndex(segment, s, x);
  segment.selEnd = static_cast<int>(segment.Text().size()) - 1;
  // An x on the segment's right edge leaves nothing to select, so the segment is cleared rather
  // than given an inverted range.
  if (segment.selStart > segment.selEnd) segment.ClearSelection();
  for (size_t i = first + 1; i < segments_.size(); ++i) segments_[i]->SelectAll();
}

// Selects from the line's start up to x: each segment wholly before x is selected whole, and the
// segment holding x is cut at the boundary there.
void TextLine::SelectTo(int x) {
  int s = xOffset;
  for (const auto& segment : segments_) {
    const int width = Width(segment->Text());
    if (x >= s && x <= s + width) {
      segment->selStart = 0;
      segment->selEnd = CharIndex(*segment, s, x) - 1;
      if (segment->selEnd < 0) segment->ClearSelection();
      return;
    }
    segment->SelectAll();
    s += width;
  }
}

void TextLine::SelectAll() {
  for (const auto& segment : segments_) segment->SelectAll();
}

void TextLine::ClearSelection() {
  for (const auto& segment : segments_) segment->ClearSelection();
}

std::optional<std::string> TextLine::SelectedText() const {
  std::string text;
  for (const auto& segment : segments_)
    if (segment->HasSelection()) text += segment->SelectedText().value_or("");
  if (text.empty()) return std::nullopt;
  return text;
}

void TextLine::Draw(int x, int y, const wxFont* font) const {
  // Without a device nothing is drawn; Width would also return 0.
  if (!device_) return;
  int x0 = x + xOffset;
  for (const auto& segment : segments_) {
    segment->Draw(*device_, x0, y, font);
    x0 += Width(segment->Text());
  }
}
