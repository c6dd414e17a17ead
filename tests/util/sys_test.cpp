/*
 * Runs each scenario in a child process through runChild and checks its exit status and captured
 * output, because the fatal stop, the exits and SIGINT all end the process. Covers the fatal
 * callback, hooks set with sysAtExit, and interrupts under nested holds.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "util/child_process.h"
#include "util/system/sys.h"

namespace {

// The parent never changes this counter, so each child starts from 0 and its first callback prints
// 1.
int g_calls = 0;

void countingCallback() { std::printf("callback %d\n", ++g_calls); }

// Calls sysFatal from inside the fatal callback; the expected output shows a single callback line.
void fatalAgain() {
  std::printf("callback %d\n", ++g_calls);
  sysFatal();
}

void exitHook() { std::printf("exit hook ran\n"); }

void interruptHook() { std::printf("interrupt hook ran\n"); }

TEST(Sys, FatalRunsTheCallbackOnceThenFails) {
  ChildResult r = runChild([] {
    sysFatalCallbackSet(countingCallback);
    std::printf("before\n");  // buffered output must survive the stop
    sysFatal();
  });
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.output, "before\ncallback 1\n");

  // A callback that stops again does not run a second time.
  ChildResult again = runChild([] {
    sysFatalCallbackSet(fatalAgain);
    sysFatal();
  });
  EXPECT_TRUE(again.failed());
  EXPECT_EQ(again.output, "callback 1\n");
}

TEST(Sys, FatalWithoutOrWithRemovedCallbackStillFails) {
  ChildResult r = runChild([] {
    sysFatalCallbackSet(countingCallback);
    // Setting null removes the callback, so the stop prints nothing.
    sysFatalCallbackSet(nullptr);
    sysFatal();
  });
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.output, "");
}

TEST(Sys, ExitsAndTheExitHook) {
  EXPECT_TRUE(runChild([] { sysExitOk(); }).exited(0));
  // sysExitOk ends with status 0 and sysExitError with status 1.
  EXPECT_TRUE(runChild([] { sysExitError(); }).exited(1));

  ChildResult hooked = runChild([] {
    sysAtExit(exitHook);
    sysExitOk();
  });
  EXPECT_TRUE(hooked.exited(0));
  EXPECT_EQ(hooked.output, "exit hook ran\n");

  ChildResult cleared = runChild([] {
    sysAtExit(exitHook);
    sysAtExit(nullptr);
    sysExitError();
  });
  EXPECT_TRUE(cleared.exited(1));
  EXPECT_EQ(cleared.output, "");

  // Clearing and setting again registers the runner once more: it runs twice.
  ChildResult reset = runChild([] {
    sysAtExit(exitHook);
    sysAtExit(nullptr);
    sysAtExit(exitHook);
    sysExitOk();
  });
  EXPECT_EQ(reset.output, "exit hook ran\nexit hook ran\n");
}

TEST(Sys, InterruptEndsWithStatusZero) {
  ChildResult bare = runChild([] {
    // With no hook, SIGINT ends the child at once with status 0, so the following lines never run.
    sysOnInterrupt(nullptr);
    std::raise(SIGINT);
    std::printf("not reached\n");
    sysExitError();
  });
  EXPECT_TRUE(bare.exited(0));
  EXPECT_EQ(bare.output, "");

  ChildResult hooked = runChild([] {
    sysOnInterrupt(interruptHook);
    std::raise(SIGINT);
    sysExitError();
  });
  EXPECT_TRUE(hooked.exited(0));
  EXPECT_EQ(hooked.output, "interrupt hook ran\n");
}

// An interrupt inside a held section waits for the outermost release; the
// section sees it pending in the meantime.
TEST(Sys, InterruptWaitsForTheOutermostRelease) {
  ChildResult held = runChild([] {
    sysOnInterrupt(interruptHook);
    sysInterruptHold();
    // Holds nest, so two releases are needed before the pending interrupt acts.
    sysInterruptHold();
    std::raise(SIGINT);
    std::printf("pending %d\n", sysInterruptPending() ? 1 : 0);
    sysInterruptRelease();
    std::printf("still held\n");
    sysInterruptRelease();
    std::printf("not reached\n");
    sysExitError();
  });
  EXPECT_TRUE(held.exited(0));
  EXPECT_EQ(held.output, "pending 1\nstill held\ninterrupt hook ran\n");

  // Without an interrupt, holds change nothing.
  ChildResult quiet = runChild([] {
    sysOnInterrupt(interruptHook);
    sysInterruptHold();
    sysInterruptRelease();
    std::printf("pending %d\n", sysInterruptPending() ? 1 : 0);
    sysExitError();
  });
  // With no signal, the child reaches sysExitError and ends with status 1.
  EXPECT_TRUE(quiet.exited(1));
  EXPECT_EQ(quiet.output, "pending 0\n");
}

}  // namespace
