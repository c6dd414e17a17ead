// The diagram image renderer: draws a configured view's diagram of one entity
// straight into a PNG or JPEG file through gd, without a drawing device. It
// creates the diagram with options merged from an option string, checks the
// image size against limits, renders the laid-out tree or declaration
// diagram with gd's primitives and FreeType text, and writes the file. It
// keeps one process-wide current font, which its text measurer sets.
#pragma once

#include <cstdint>

#include "graph/diagrams/diagram.h"

struct KdbEntity;
struct OptionList;
typedef struct gdImageStruct* gdImagePtr;

enum KgrResult : int {
  KGR_OK = 0,
  KGR_NO_RELATION = 2,  // the view's relation rules do not apply to the entity
  KGR_NO_IMAGE = 4,     // no view applies to the entity, or no diagram
  KGR_TOO_BIG = 5,      // over a limit, or the image could not be made
  KGR_NO_FILE = 6,      // the file could not be created or written
  KGR_BAD_TYPE = 7,     // the name does not end in ".jpg" or ".png"
};

// JPEG images are at most this wide and high.
constexpr int kKgrJpegLimit = 65500;

// Draws the view (by title) of the entity into the file. Limits of 0 or less
// mean none. With skipRule the view's relation rules are not asked.
int kgr_FileDrawView(const char* viewName, KdbEntity* entity, const char* options, const char* path, int maxWidth,
                     int maxHeight, int64_t maxArea, int skipRule);
// Checks, renders and writes the diagram, which it destroys.
int kgr_FileSave(Diagram* diagram, const char* path, int maxWidth, int maxHeight, int64_t maxArea);
// A new palette image of the laid-out diagram, or null.
gdImagePtr kgr_FileDrawTree(Diagram* diagram);
gdImagePtr kgr_FileDrawDecl(Diagram* diagram);

// Sets the options the string names ("[section] name=value;..." items) in
// the list: items without a section first, then those of the section.
OptionList* kgr_optionConvertFromString(const char* text, const char* section, OptionList* list);

// The path of an existing font file for the name, or null; the text lives
// until the next lookup.
const char* kgr_FontLocate(const char* name);
// kgr_FontLocate of the name, else of "default.ttf", "times.ttf", "cetus.ttf".
const char* kgr_FontFind(const char* name);
// The bounding box of the text in the current font; 0 by 0 without text,
// font file or size.
void kgr_TextExtent(const char* text, int* width, int* height);

// Draws the text in the current font with its baseline starting at (x, y),
// without anti-aliasing: the pixels of gd's FreeType drawing. A diagram draws
// the same labels over and over, and gd runs every glyph through FreeType's
// hinting each time, so each text's pixels are rendered once and remembered.
void kgr_DrawString(gdImagePtr image, int x, int y, const char* text, int colour);

// The diagram host of the renderer: measures labels in the current font.
class kgr_TextMeasure : public DiagramHost {
 public:
  int FontSize() override;
  void SetFont(const char* name, int size) override;
  void MeasureText(const char* text, int* width, int* height, int textColour, int fillColour) override;
};
