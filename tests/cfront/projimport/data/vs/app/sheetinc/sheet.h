/* Header in the property sheet's include directory sheetinc; it defines SHEET. */
#define SHEET 1
