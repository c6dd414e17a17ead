// Run messages, the log lines they leave, and the analyzer host callbacks
// that turn an analysis's reports into run messages.
#include <string>

#include "cfront/kenc_host.h"
#include "publish/run.h"
#include "publish/run_state.h"

namespace {

void runLog(const RunMessage& message) {
  Html* log = runState().log.get();
  if (!log || log->failed() || !message.text) return;
  log->printf("(%d%%) ", message.percent);
  log->text(message.text);
  log->newline();
  // Flushed at once, so the log survives an abnormal end.
  log->flush();
}

void send(int kind, int level, const char* file, int line, const char* include, const char* format,
          const char* arg) {
  RunState& s = runState();
  if (!s.callback) return;
  RunMessage message{};
  message.kind = kind;
  message.percent = runPercent();
  // The record's own copy: a message the host sends from inside its
  // callback (its cancel) must not change the text it is reading.
  const char* built = msgBuildText(format, arg);
  const std::string text = built ? built : "";
  message.text = built ? text.c_str() : nullptr;
  message.level = level;
  if (kind == RUN_MSG_INCLUDE || kind == RUN_MSG_FILE) {
    message.fileName = file;
    message.lineNumber = line;
  }
  if (kind == RUN_MSG_INCLUDE) message.includeName = include;
  runLog(message);
  s.callback(message);
}

// The argument of one of our own formats: none is an empty text.
const char* argText(const char* text) { return text ? text : ""; }

// A file's analysis begins (both analyzers); without a file, a tick.
void analyzeMessage(const char* file, int line) {
  if (file)
    runMsgFile(3, file, line, "Analyze: %s", file);
  else
    runMsgFile(3, nullptr, line, nullptr);
}

// Both callbacks: the fraction raises the step's percent, never lowers it.
void stepFraction(float fraction) {
  if (fraction > 0.0f) runStepPercent(static_cast<int>(fraction * 100.0f));
}

}  // namespace

const char* msgBuildText(const char* format, const char* arg) {
  std::string& text = runState().text;
  text.clear();
  if (!format) return nullptr;
  text = format;
  if (arg) {
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, arg);
  }
  return text.c_str();
}

void runMsgErrorStatus(int status, int level, const char* format, const char* arg) {
  send(RUN_MSG_ERROR, level, nullptr, 0, nullptr, format, arg);
  // After the host has seen the error; also without a host, so that a run
  // nobody watches never counts as a success.
  runFail(status);
}

void runMsgError(int level, const char* format, const char* arg) { runMsgErrorStatus(RUN_FAILED, level, format, arg); }

void runMsgStepError(int level, const char* format, const char* arg) {
  send(RUN_MSG_ERROR, level, nullptr, 0, nullptr, format, arg);
  runState().stepErrors = true;
}

void runMsg(int level, const char* format, const char* arg) {
  send(RUN_MSG_PROGRESS, level, nullptr, 0, nullptr, format, arg);
}

void runMsgInclude(int level, const char* file, int line, const char* include, const char* format,
                   const char* arg) {
  send(RUN_MSG_INCLUDE, level, file, line, include, format, arg);
}

void runMsgFile(int level, const char* file, int line, const char* format, const char* arg) {
  send(RUN_MSG_FILE, level, file, line, nullptr, format, arg);
}

void runMsgOrder(int level, const char* format, const char* arg) {
  send(RUN_MSG_ORDER, level, nullptr, 0, nullptr, format, arg);
}

int runCAnalyzerCallback(int code, const char* file, int line, float fraction, const char* text) {
  stepFraction(fraction);
  switch (code) {
    case 0:
      runMsg(3, "Warning: include path '%s' is not readable", argText(text));
      break;
    case 1:
      runMsg(3, "Warning: macro list file '%s' cannot be opened", argText(text));
      break;
    case 3:
      runMsgError(1, "Error: unable to access/update the database");
      break;
    case 9:
    case 13:
      break;
    case 11:
      runMsgInclude(3, file, line, text, "Warning: unable to locate include file '%s'", argText(text));
      break;
    case 12:
      runMsgFile(4, file, line, "Warning: unable to locate include file '%s'", argText(text));
      break;
    case 15:
      analyzeMessage(file, line);
      break;
    case 19:
      runMsg(1, "Error: unable to open '%s'", argText(file));
      break;
    // This analyzer's own reports beyond those above: a problem it stepped
    // over, a file refused for its size, a project source not on disk.
    case 21:
      runMsgFile(3, file, line, "Warning: %s", argText(text));
      break;
    case 22:
      runMsg(1, "Error: '%s' is too large to analyze", argText(file));
      break;
    case 23:
      runMsg(1, "Warning: source file '%s' not found", argText(file));
      break;
    default:
      runMsg(4, nullptr);
      break;
  }
  if (runFailed()) kencCancelled();
  return 0;
}

int runAdaAnalyzerCallback(int code, const char* file, int line, float fraction, const char* text) {
  stepFraction(fraction);
  switch (code) {
    case 0:
      runMsgError(1, "Error: unable to access/update the database");
      break;
    case 1:
      runMsg(1, "Error: unable to open '%s'", argText(file));
      break;
    case 2:
      runMsgError(1, "Error: invalid standard library '%s'", argText(file));
      break;
    case 4:
      runMsg(2, "Error: circular dependency in files");
      break;
    case 5:
      if (file) {
        std::string place = "file " + std::string(file);
        if (line != 0) place += ", line " + std::to_string(line);
        runMsgOrder(3, "Order Error: %s", place.c_str());
      } else if (text) {
        runMsgOrder(3, "Order Error: %s", argText(text));
      } else {
        runMsgOrder(4, "Order Error");
      }
      break;
    case 6:
      runMsgError(1, "Error: unable to find package standard");
      break;
    case 7:
      runMsgFile(4, file, line, "Analyze for order: %s", argText(file));
      break;
    case 8:
      runMsgFile(4, file, line, "Analyze for order (standard): %s", argText(file));
      break;
    case 10:
      runMsg(4, "Order parse complete");
      break;
    case 11:
      analyzeMessage(file, line);
      break;
    case 13:
      runMsgFile(4, file, line, "Analyze (standard): %s", argText(file));
      break;
    case 15:
      runMsgOrder(2, "Error: %s", argText(text));
      break;
    case 16:
      runMsg(3, "Error: %s", argText(text));
      break;
    case 17:
      runMsgFile(2, file, line, "Error: unable to find library unit '%s'", argText(text));
      break;
    case 18:
      break;
    default:
      runMsg(4, nullptr);
      break;
  }
  int answer = 0;
  if (runFailed() && runAdaAnalyzer().checkAbort) answer = runAdaAnalyzer().checkAbort();
  return answer;
}
