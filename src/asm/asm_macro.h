// Macro entities and the entity subclasses of the two symbol handlers.
//
// A macro is made from a definition text, "NAME", "NAME value", "NAME=value"
// or "NAME(a, b) value": only a '(' directly after the name opens a
// parameter list, and only an '=' directly after the name (or the list) is
// passed over, so "X = 1" defines X as "= 1".
//
// Debug flag: kenasm:macro traces definitions and expansions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asm/asm_record.h"

namespace Asm {

class Macro : public Entity {
 public:
  // definition: null or empty gives a macro without name and without value.
  explicit Macro(const char* definition);
  ~Macro() override;

  // The value text; null only for a null or empty definition.
  const char* GetValueText() const override;
  // The parameter names joined with ',' (tagged text, memFree); null for an
  // object-like macro.
  char* GetArgumentText() const override;

  const char* Value() const { return hasValue_ ? value_.c_str() : nullptr; }
  const std::vector<std::string>& Parameters() const { return parameters_; }
  int ParameterCount() const { return static_cast<int>(parameters_.size()); }
  int IsFunctional() const { return functional_; }
  int IsDefined() const { return defined_; }
  void SetDefined(int flag) { defined_ = flag; }

  // Takes over the value and the parameters of the new definition; the
  // entity itself (name, kind, flags, data) stays.
  void Redefine(std::unique_ptr<Macro> newMacro);

  // The expansion text of a call with the argument text (none for a call
  // without parentheses), or nothing when the dialect expands no macros.
  virtual std::optional<std::string> Expand(Symbol* symbolHandler, const std::optional<std::string>& arguments) = 0;

 private:
  struct Parsed;
  static Parsed Parse(const char* text);
  explicit Macro(Parsed&& parsed);

  std::string value_;
  bool hasValue_ = false;
  std::vector<std::string> parameters_;
  int functional_ = 0;
  int defined_ = 1;
};

// The macros of "MASM IA32": kept as entities, never expanded.
class MacroIA32 : public Macro {
 public:
  using Macro::Macro;
  std::optional<std::string> Expand(Symbol* symbolHandler, const std::optional<std::string>& arguments) override;
};

// The C-style macros of "Intel IA64": a call expands through macroExpandLine.
class MacroC : public Macro {
 public:
  using Macro::Macro;
  std::optional<std::string> Expand(Symbol* symbolHandler, const std::optional<std::string>& arguments) override;
};

// A name or file of the MASM IA32 handler, with the type text of a
// parameter.
class EntityIA32 : public Entity {
 public:
  using Entity::Entity;
  const char* GetTypeText() const override { return type_ ? type_->c_str() : nullptr; }
  void SetTypetext(std::optional<std::string> text) { type_ = std::move(text); }

 private:
  std::optional<std::string> type_;
};

// A name, file or section of the Intel IA64 handler; a section keeps the
// section that was current when it was entered.
class EntityIA64 : public Entity {
 public:
  using Entity::Entity;
  EntityIA64* GetPreviousSection() const { return previous_; }
  void SetPreviousSection(EntityIA64* section) { previous_ = section; }

 private:
  EntityIA64* previous_ = nullptr;
};

}  // namespace Asm
