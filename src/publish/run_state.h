// The module state of the publishing run, shared by its sources.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "publish/html.h"
#include "publish/run.h"

struct RunState {
  RunHostCallback callback = nullptr;
  bool failed = false;
  int status = RUN_OK;  // the first failure's status
  bool stepErrors = false;  // runMsgStepError was sent
  time_t startTime = 0;
  int totalSteps = 0;
  int stepsBegun = 0;
  int stepPercent = 0;
  std::unique_ptr<Html> log;  // genlog.html while the run lasts
  std::string text;           // the text of the last message
};

RunState& runState();
// Marks the run failed; the first failure's status is the run's result.
void runFail(int status);
// runMsgError with the status the failure gives the run.
void runMsgErrorStatus(int status, int level, const char* format, const char* arg = nullptr);
// The installed Ada analyzer (entries null when none).
const RunAdaAnalyzer& runAdaAnalyzer();
