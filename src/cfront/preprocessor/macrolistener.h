// The listener that the macro expander tells about every macro name it meets
// and every identifier inside macro arguments; the preprocessor's reference
// recorder derives from it and turns what it hears into macro references.
#pragma once

class MacroRefListener {
 public:
  virtual ~MacroRefListener() = default;
  // A name offered for expansion: fromSource is 1 when the name was taken
  // from the text being expanded (0 inside a replacement); undefined is 1
  // when no macro of that name exists (or, in a condition line, when the
  // macro has an empty body).
  virtual void MacroName(const char* name, int fromSource, int undefined) = 0;
  // An identifier inside the argument list of a function-like macro.
  virtual void ArgumentIdentifier(const char* name, int fromSource) = 0;
};
