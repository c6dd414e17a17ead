// Styled text lines: a TextLine is one row of display text made of
// TextSegments, each a run of text with its own colours, emphasis and
// character selection. Tree nodes that show composed text carry one; the
// tree rows measure, draw and select through the line's drawing device.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxDC;
class wxFont;

struct Rgb {
  unsigned char red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

class TextSegment {
 public:
  explicit TextSegment(std::string text = {}) : text_(std::move(text)) {}

  // Copies emphasis, colours and note (text and selection stay). None: nothing.
  void CopyStyle(const TextSegment* from);
  // An empty text clears the note.
  void SetNote(const std::string& note);
  const std::optional<std::string>& Note() const { return note_; }

  const std::string& Text() const { return text_; }

  bool HasSelection() const { return selStart >= 0; }
  bool IsWhollySelected() const;
  void SelectAll();
  void ClearSelection() { selStart = selEnd = -1; }
  // The selected characters; none without a selection or when it runs past
  // the text.
  std::optional<std::string> SelectedText() const;
  // The characters ahead of the selection; none when the selection starts at
  // the first character or runs past the text.
  std::optional<std::string> TextBeforeSelection() const;

  // Draws at (x, y); font none: the device's current font.
  void Draw(wxDC& device, int x, int y, const wxFont* font) const;

  int italic = 0;
  int bold = 0;
  Rgb foreground{0, 0, 0};
  Rgb background{255, 255, 255};
  // Selected characters, both ends inclusive; -1/-1 when nothing is selected.
  int selStart = -1;
  int selEnd = -1;

 private:
  std::optional<std::string> note_;
  std::string text_;
};

// Width of a text on a device, truncated.
int TextWidthOn(wxDC& device, const std::string& text);

// The colour behind selected characters.
Rgb SelectionColour();

class TextLine {
 public:
  explicit TextLine(wxDC* device) : device_(device) {}

  // copyStyle: the segment first takes the template's style.
  void Append(std::unique_ptr<TextSegment> segment, bool copyStyle);
  TextSegment& Template() { return template_; }
  const TextSegment& Template() const { return template_; }
  void SetDevice(wxDC* device) { device_ = device; }
  wxDC* Device() const { return device_; }

  TextSegment* FirstSegment() const { return segments_.empty() ? nullptr : segments_[0].get(); }
  const std::vector<std::unique_ptr<TextSegment>>& Segments() const { return segments_; }
  std::string FullText() const;
  // Characters of all segments; withIndent adds the x offset in widths of
  // "X", plus one.
  int TextLength(bool withIndent) const;

  // The segment whose span [start, start + width] holds x (the earlier one on
  // a boundary); none past the last or on an empty line.
  TextSegment* SegmentAt(int x) const;
  bool InSelection(int x) const;

  void SelectRange(int x1, int x2);
  void SelectFrom(int x);
  void SelectTo(int x);
  void SelectAll();
  void ClearSelection();
  // The selected texts of all segments; none when nothing is selected.
  std::optional<std::string> SelectedText() const;

  // Draws every segment from x + the x offset.
  void Draw(int x, int y, const wxFont* font) const;

  // Width of a text on the line's device, truncated; 0 without a device.
  int Width(const std::string& text) const;

  int xOffset = 2;

 private:
  // The segment index holding x, or -1; the start of its span in *start.
  int IndexAt(int x, int* start) const;
  // The index of the segment a selection from x starts in, with its start.
  int StartIndex(int x, int* start) const;
  // Characters of the segment starting at s that lie left of x.
  int CharIndex(const TextSegment& segment, int s, int x) const;

  wxDC* device_;
  TextSegment template_;
  std::vector<std::unique_ptr<TextSegment>> segments_;
};
