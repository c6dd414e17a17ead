// A fixture for the Ada scanner and parser: the preprocessor's tables, a host
// that records messages, analyzer modules that record the scanner's line and
// comment reports, and helpers that scan or parse a text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/front/eval.h"
#include "ada/front/kenada.h"
#include "ada/front/kenada_internal.h"
#include "ada/front/kenada_modules.h"
#include "ada/front/lex.h"
#include "ada/front/macro.h"
#include "ada/front/pars.h"
#include "ada/front/pp.h"
#include "cfront/host_recorder.h"

// Records the scanner's reports to the counting and comment modules.
struct AdaScanModules : ada::KenadaModules {
  std::vector<std::string> calls;

  AdaScanModules() { ada::kenadaModulesSet(this); }
  ~AdaScanModules() override { ada::kenadaModulesSet(nullptr); }
  AdaScanModules(const AdaScanModules&) = delete;
  AdaScanModules& operator=(const AdaScanModules&) = delete;

  void CntCodeLine(int line) override { calls.push_back("code " + std::to_string(line)); }
  void CntBlankLine(int line) override { calls.push_back("blank " + std::to_string(line)); }
  void CntCommentLine(int line) override { calls.push_back("comment " + std::to_string(line)); }
  void CntCodeCommentLine(int line) override { calls.push_back("codecomment " + std::to_string(line)); }
  void CmmtParse(const std::string& text, int line, int column) override {
    calls.push_back("cmmt [" + text + "] " + std::to_string(line) + ":" + std::to_string(column));
  }
};

struct AdaToken {
  int code;
  std::string text;  // for the tokens that carry one
  int line;
  int column;
};

class AdaScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ada::macroInit();
    ada::evalInit();
    ada::ppModeSet(0);
    ada::kenada_StateSet(HostRecorder::callback, ada::KENADA_PHASE_PARSE);
    // A test that cancelled an analysis leaves the host stopped, which
    // silences its messages; scanning starts with a host that listens.
    ada::kenada_state().stopped = 0;
    ada::lexInit(1);
    ada::parsInit();
  }
  void TearDown() override {
    ada::parsFinish();
    ada::lexFinish();
    ada::kenada_StateSet(nullptr, ada::KENADA_PHASE_IDLE);
    ada::macroFinish();
    ada::evalFinish();
  }

  // Every token of the text in that dialect.
  static std::vector<AdaToken> scan(const std::string& text, int dialect = 1) {
    ada::lexInit(dialect);
    ada::lexInputSet(text, 1);
    std::vector<AdaToken> out;
    for (int code = ada::yylex(); code != 0; code = ada::yylex()) {
      const ada::ParsValue& v = ada::lexValue();
      AdaToken t{code, "", 0, 0};
      if (code >= ada::NUMERIC_LITERAL && code <= ada::XOR_) {
        t.text = v.text();
        t.line = static_cast<int>(v.word[1]);
        t.column = static_cast<int>(v.word[2]);
      } else if (code >= ada::ABORT && code <= ada::SEMICOLON) {
        t.line = static_cast<int>(v.word[0]);
        t.column = static_cast<int>(v.word[1]);
      }
      out.push_back(t);
    }
    return out;
  }
  static std::vector<int> codes(const std::string& text, int dialect = 1) {
    std::vector<int> out;
    for (const AdaToken& t : scan(text, dialect)) out.push_back(t.code);
    return out;
  }

  // Parses the text as one file.
  static int parse(const std::string& text, int dialect = 1) {
    ada::lexInit(dialect);
    ada::lexInputSet(text, 1);
    ada::parsReset();
    return ada::yyparse();
  }

  // The texts of the host's error messages (code 15), with their lines.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const HostMsg& m : host_.msgs)
      if (m.code == 15) out.push_back(std::to_string(m.line) + ": " + m.text);
    return out;
  }

  HostRecorder host_;
};
