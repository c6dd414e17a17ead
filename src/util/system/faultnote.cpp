/*
 * Reports fatal signals. Install gathers everything the handler needs while allocation is still
 * allowed: loaded segments, system name and release, UTC offset, stack bounds, a warmed-up
 * unwinder, an alternate stack, the log name and the faultnote program's path. It then claims five
 * signals. When one arrives, Filter appends a text report to the log using only write(2), runs
 * faultnote on that log in a child process, and restores the earlier handler so the fault proceeds
 * as it would have. Everything is shared through one State object that is never freed.
 */
#include "util/system/faultnote.h"

#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "util/memory/mem.h"
#include "util/system/sys.h"
#include "util/system/vlthome.h"

extern char** environ;

namespace {

// The order matters: State::previous keeps each earlier handler at the same index, which
// signalIndex finds again.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kMaxStackLines = 500;
constexpr long kMaxWalkSteps = 1L << 22;  // guards against a looping unwind
constexpr std::size_t kAltStackSize = 256 * 1024;
// A fault this close below (or just above) the stack's lowest address is
// taken for a stack overflow.
constexpr std::uintptr_t kOverflowBelow = 1024 * 1024;
constexpr std::uintptr_t kOverflowAbove = 64 * 1024;

// Allocation tags: each text is freed through release with the same tag it was allocated under.
constexpr const char* kTagLog = "FaultNote::SetLogFileName";
constexpr const char* kTagMessage = "FaultNote::SetMessage";
constexpr const char* kTagProgram = "FaultNote::Install";

struct Segment {
  std::uintptr_t start;
  std::uintptr_t length;
};

// Section numbers in reports are 1-based indexes into segments, which counts only PT_LOAD headers,
// in header order.
struct Module {
  std::string path;
  std::vector<Segment> segments;  // the loadable segments, numbered from 1
};

// Everything the signal handler reads, prepared outside it.
struct State {
  // Keeps Install and Uninstall from running twice; the handler does not read it.
  int installed = 0;
  struct sigaction previous[kSignalCount] = {};
  stack_t previousAltStack = {};
  void* altStack = nullptr;
  char* logName = nullptr;
  char* program = nullptr;  // absolute path of faultnote, or null when none was found
  char* message = nullptr;
  std::string exePath;
  std::vector<Module> modules;
  std::string osName;
  std::string osText;
  int osMajor = 0;
  int osMinor = 0;
  int osPatch = 0;
  // Seconds east of UTC, taken at Install because the handler cannot call localtime; a
  // daylight-saving change after Install is not reflected.
  long utcOffset = 0;
  // Bounds of the stack of the thread that called Install. They are used for overflow detection
  // and as the ceiling of the frame-pointer walk.
  std::uintptr_t stackLow = 0;
  std::uintptr_t stackHigh = 0;
};

// Allocated once and never freed: the handler may run during exit.
State* g_state = nullptr;
// Set on the first entry into Filter and never cleared, so any later or nested fault skips the
// report and takes the default action.
volatile sig_atomic_t g_inFilter = 0;

void release(char*& text, const char* tag) {
  if (text) memFree(text, tag);
  text = nullptr;
}

State& state() {
  // Created on first use by Install, SetLogFileName or SetMessage; Filter and LogicalAddress read
  // g_state directly and never allocate.
  if (!g_state) g_state = new State;
  return *g_state;
}

// ---------------------------------------------------------------------------
// Preparation (outside the handler)

std::string selfExe() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty result leaves both the default log name and the search beside the program empty.
  return ec ? std::string() : p.string();
}

std::string defaultLogName(const std::string& program) {
  if (program.empty()) return {};
  std::size_t slash = program.rfind('/');
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = program.rfind('.');
  // Replaces the extension of the last component. "/opt/tool.bin" and "/opt/tool" both give
  // "/opt/tool.log", and "/opt/v1.2/tool" gives "/opt/v1.2/tool.log" because its only dot lies
  // before the base name.
  if (dot != std::string::npos && dot >= base) return program.substr(0, dot + 1) + "log";
  return program + ".log";
}

// Called by dl_iterate_phdr once per loaded object; returning 0 continues the iteration. A segment
// starts at the object's load bias plus the header's virtual address.
int addModule(dl_phdr_info* info, std::size_t, void* data) {
  auto& modules = *static_cast<std::vector<Module>*>(data);
  Module m;
  if (info->dlpi_name && *info->dlpi_name) {
    m.path = info->dlpi_name;
  } else if (modules.empty()) {
    m.path = state().exePath;  // the main program comes first, without a name
  }
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD) m.segments.push_back({info->dlpi_addr + ph.p_vaddr, ph.p_memsz});
  }
  modules.push_back(std::move(m));
  return 0;
}

_Unwind_Reason_Code ignoreFrame(_Unwind_Context*, void*) { return _URC_NO_REASON; }

void prepare(State& s) {
  // exePath must be set before the iteration, because addModule reads it through state() for the
  // unnamed main program.
  s.exePath = selfExe();
  s.modules.clear();
  dl_iterate_phdr(addModule, &s.modules);

  utsname uts{};
  if (uname(&uts) == 0) {
    s.osName = uts.sysname;
    s.osText = uts.release;
    // Missing fields stay 0; a release "6.1-foo" gives 6, 1 and 0.
    std::sscanf(uts.release, "%d.%d.%d", &s.osMajor, &s.osMinor, &s.osPatch);
  }

  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) s.utcOffset = local.tm_gmtoff;

  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attr, &low, &size) == 0) {
      s.stackLow = reinterpret_cast<std::uintptr_t>(low);
      s.stackHigh = s.stackLow + size;
    }
    pthread_attr_destroy(&attr);
  }

  // The first unwind loads and sets up the unwinder, which the handler must
  // not have to do.
  _Unwind_Backtrace(ignoreFrame, nullptr);

  // The stack is mapped once and kept across Uninstall. If mmap fails, no alternate stack is set
  // and the handler runs on the faulting thread's own stack.
  if (!s.altStack) {
    void* p = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    if (p != MAP_FAILED) s.altStack = p;
  }
}

bool isExecutable(const std::string& path) {
  std::error_code ec;
  return !path.empty() && access(path.c_str(), X_OK) == 0 &&
         std::filesystem::is_regular_file(path, ec);
}

// faultnote under the home's bin directory, else beside the running program
// (where the build puts every program); none when neither exists.
void findReportProgram(State& s) {
  // The text from vlthomeBuildBin is copied into path and freed at once under kTagProgram.
  char* built = vlthomeBuildBin("faultnote");
  std::string path = built ? built : "";
  release(built, kTagProgram);
  if (!isExecutable(path)) {
    path = std::filesystem::path(s.exePath).parent_path() / "faultnote";
    if (s.exePath.empty() || !isExecutable(path)) path.clear();
  }
  // The path is made absolute so that execve in the handler does not depend on the working
  // directory at the time of the fault.
  if (!path.empty()) path = std::filesystem::absolute(path).lexically_normal().string();
  release(s.program, kTagProgram);
  s.program = path.empty() ? nullptr : memString(path.c_str(), kTagProgram);
}

// ---------------------------------------------------------------------------
// Output inside the handler: no allocation, no stdio, only write(2).

class Writer {
 public:
  // Buffers 1024 bytes and writes them when full, at each newline and on destruction. With fd -1
  // every write fails and the text is dropped, so a report without a log costs nothing.
  explicit Writer(int fd) : fd_(fd) {}
  ~Writer() { flush(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  Writer& ch(char c) {
    if (len_ == sizeof buffer_) flush();
    buffer_[len_++] = c;
    if (c == '\n') flush();  // every finished line reaches the file at once
    return *this;
  }
  Writer& text(const char* s) {
    if (s) {
      while (*s) ch(*s++);
    }
    return *this;
  }
  // Pads with zeros up to width and never truncates: hex(0x1F, 4) writes "001F", and hex(0x12345,
  // 4) writes "12345".
  Writer& hex(std::uint64_t value, int width) {
    char digits[16];
    int n = 0;
    do {
      digits[n++] = "0123456789ABCDEF"[value & 15];
      value >>= 4;
    } while (value);
    for (int i = n; i < width; ++i) ch('0');
    while (n) ch(digits[--n]);
    return *this;
  }
  Writer& dec(long value, int width = 0) {
    char digits[24];
    int n = 0;
    bool negative = value < 0;
    // Negating in unsigned arithmetic also prints LONG_MIN correctly. The sign goes before the
    // padding, so dec(-7, 3) writes "-007".
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    if (negative) ch('-');
    for (int i = n; i < width; ++i) ch('0');
    while (n) ch(digits[--n]);
    return *this;
  }
  void flush() {
    std::size_t done = 0;
    while (done < len_) {
      ssize_t w = write(fd_, buffer_ + done, len_ - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;  // a log that cannot be written loses its lines
      done += static_cast<std::size_t>(w);
    }
    len_ = 0;
  }

 private:
  int fd_;
  char buffer_[1024];
  std::size_t len_ = 0;
};

const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// "Error occurred on Tuesday, March 5, 2024 at 18:35:02." in local time,
// computed by hand because localtime is not async-signal-safe.
void writeDate(Writer& w, long utcOffset) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Adding the offset turns UTC seconds into local seconds. The split then floors: t = -1 gives
  // days -1 and secs 86399, which prints as 23:59:59.
  long long t = static_cast<long long>(ts.tv_sec) + utcOffset;
  long long days = t / 86400;
  long long secs = t % 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
  long long z = days + 719468;
  // The lines below turn a day count into year, month and day using 400-year eras of 146097 days
  // and years that start in March. That is why a month of 1 or 2 adds one to the year.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long day = doy - (153 * mp + 2) / 5 + 1;
  long long month = mp < 10 ? mp + 3 : mp - 9;
  long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  // The +7 keeps the index non-negative for negative day counts: days = -1 gives (-1 + 11) % 7 =
  // 3.
  int weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday

  w.text("Error occurred on ").text(kWeekdays[weekday]).text(", ").text(kMonths[month - 1]);
  w.text(" ").dec(static_cast<long>(day)).text(", ").dec(static_cast<long>(year)).text(" at ");
  w.dec(static_cast<long>(secs / 3600), 2).ch(':').dec(static_cast<long>(secs / 60 % 60), 2);
  w.ch(':').dec(static_cast<long>(secs % 60), 2).text(".\n\n");
}

bool isStackOverflow(const State& s, const siginfo_t* info) {
  if (!info || s.stackLow == 0) return false;
  auto addr = reinterpret_cast<std::uintptr_t>(info->si_addr);
  // Example: with stackLow 0x70000000, fault addresses from 0x6FF00000 up to 0x7000FFFF count as
  // an overflow. Without stack bounds the answer is always false.
  return addr + kOverflowBelow >= s.stackLow && addr < s.stackLow + kOverflowAbove;
}

// The fault's name; the names follow the kinds of fault, the texts of other
// signals are the system's descriptions.
const char* faultName(const State& s, int sig, const siginfo_t* info) {
  int code = info ? info->si_code : 0;
  switch (sig) {
    case SIGSEGV:
      return isStackOverflow(s, info) ? "STACK_OVERFLOW" : "ACCESS_VIOLATION";
    case SIGBUS:
      return code == BUS_ADRALN ? "DATATYPE_MISALIGNMENT" : "IN_PAGE_ERROR";
    case SIGILL:
      return code == ILL_PRVOPC || code == ILL_PRVREG ? "PRIV_INSTRUCTION" : "ILLEGAL_INSTRUCTION";
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV: return "INT_DIVIDE_BY_ZERO";
        case FPE_INTOVF: return "INT_OVERFLOW";
        case FPE_FLTDIV: return "FLT_DIVIDE_BY_ZERO";
        case FPE_FLTOVF: return "FLT_OVERFLOW";
        case FPE_FLTUND: return "FLT_UNDERFLOW";
        case FPE_FLTRES: return "FLT_INEXACT_RESULT";
        case FPE_FLTINV: return "FLT_INVALID_OPERATION";
        case FPE_FLTSUB: return "ARRAY_BOUNDS_EXCEEDED";
        default: break;
      }
      break;
    default:
      break;
  }
  // SIGABRT, and any code not matched above, fall back to the system's description, or "" when
  // there is none.
  const char* description = sigdescr_np(sig);
  return description ? description : "";
}

struct Registers {
  bool valid = false;
  std::uintptr_t ip = 0;
  std::uintptr_t sp = 0;
  std::uintptr_t fp = 0;
};

// Only x86-64 contexts are read; elsewhere valid stays false, and the report then has no registers
// and no call stack.
Registers registersOf(const void* context) {
  Registers r;
#if defined(__x86_64__)
  if (context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    r.valid = true;
    r.ip = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    r.sp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
    r.fp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RBP]);
  }
#else
  (void)context;
#endif
  return r;
}

void writeRegisters(Writer& w, const void* context) {
#if defined(__x86_64__)
  // Called only after registersOf found a context, so uc is not null here.
  const auto* uc = static_cast<const ucontext_t*>(context);
  const greg_t* g = uc->uc_mcontext.gregs;
  struct Named {
    const char* name;
    int index;
  };
  static const Named general[] = {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX},
                                  {"RDX", REG_RDX}, {"RSI", REG_RSI}, {"RDI", REG_RDI},
                                  {"R8", REG_R8},   {"R9", REG_R9},   {"R10", REG_R10},
                                  {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13},
                                  {"R14", REG_R14}, {"R15", REG_R15}};
  w.text("\nRegisters:\n");
  for (const Named& n : general) {
    w.text(n.name).ch(':').hex(static_cast<std::uint64_t>(g[n.index]), 16).ch('\n');
  }
  // CSGSFS packs cs, gs, fs and (on current kernels) ss in 16-bit fields.
  auto segments = static_cast<std::uint64_t>(g[REG_CSGSFS]);
  std::uint64_t cs = segments & 0xFFFF;
  std::uint64_t gs = (segments >> 16) & 0xFFFF;
  std::uint64_t fs = (segments >> 32) & 0xFFFF;
  std::uint64_t ss = (segments >> 48) & 0xFFFF;
  w.text("CS:RIP:").hex(cs, 4).ch(':').hex(static_cast<std::uint64_t>(g[REG_RIP]), 16).ch('\n');
  w.text("SS:RSP:").hex(ss, 4).ch(':').hex(static_cast<std::uint64_t>(g[REG_RSP]), 16);
  w.text("  RBP:").hex(static_cast<std::uint64_t>(g[REG_RBP]), 16).ch('\n');
  // DS and ES are not used in 64-bit mode and not saved.
  w.text("DS:").hex(0, 4).text("  ES:").hex(0, 4).text("  FS:").hex(fs, 4).text("  GS:").hex(gs, 4);
  w.ch('\n');
  w.text("Flags:").hex(static_cast<std::uint64_t>(g[REG_EFL]), 8).ch('\n');
#else
  (void)context;
  w.text("\nRegisters:\n");
#endif
}

// Prints the frames of the call stack: a return address repeated many times
// in a row (deep recursion) is shown five times and then summarised, and at
// most kMaxStackLines frames are printed.
class StackPrinter {
 public:
  explicit StackPrinter(Writer& w) : w_(w) {}

  // False once the line budget is spent.
  bool frame(std::uintptr_t address, std::uintptr_t frame) {
    // Example: address A eight times and then B. A prints five times while repeat_ goes from 0 to
    // 4, the next three are only counted, and B's arrival writes "REPEAT PREVIOUS ADDRESS 3 TIMES"
    // before B.
    bool same = havePrevious_ && address == previous_;
    if (!same && repeat_ > 4) {
      int times = repeat_ - 4;
      w_.text("***REPEAT PREVIOUS ADDRESS ").dec(times).text(" TIME").text(times > 1 ? "S" : "");
      w_.ch('\n');
    }
    if (!same || ++repeat_ < 5) {
      const char* module = "";
      int section = 0;
      std::uintptr_t offset = 0;
      FaultNote::LogicalAddress(address, &module, &section, &offset);
      w_.hex(address, 16).text("  ").hex(frame, 16).text("  ");
      w_.hex(static_cast<std::uint64_t>(section), 4).ch(':').hex(offset, 8).ch(' ');
      w_.text(module).ch('\n');
      // The printed addresses are kept for the one-line summary in finish; stopping at
      // kMaxStackLines keeps count_ inside the array.
      recorded_[count_++] = address;
      if (count_ == kMaxStackLines) {
        w_.text("***TRUNCATED DUE TO MAX LINES OUTPUT***\n");
        return false;
      }
    }
    if (!same) {
      previous_ = address;
      havePrevious_ = true;
      repeat_ = 0;
    }
    return true;
  }

  void finish() {
    w_.text("\nStack:");
    for (int i = 0; i < count_; ++i) w_.ch(' ').hex(recorded_[i], 16);
    w_.ch('\n');
  }

 private:
  Writer& w_;
  std::uintptr_t previous_ = 0;
  bool havePrevious_ = false;
  int repeat_ = 0;
  std::uintptr_t recorded_[kMaxStackLines] = {};
  int count_ = 0;
};

// found turns true at the frame whose IP equals the faulting instruction; steps counts every frame
// visited, skipped ones included, against kMaxWalkSteps.
struct UnwindWalk {
  StackPrinter* printer;
  std::uintptr_t faultIp;
  bool found = false;
  long steps = 0;
};

// The unwinder starts in the handler itself; frames are printed from the
// faulting instruction on, which the unwinder reaches through the signal
// frame.
_Unwind_Reason_Code onUnwindFrame(_Unwind_Context* context, void* data) {
  auto& walk = *static_cast<UnwindWalk*>(data);
  if (++walk.steps > kMaxWalkSteps) return _URC_END_OF_STACK;
  int beforeInstruction = 0;
  auto ip = static_cast<std::uintptr_t>(_Unwind_GetIPInfo(context, &beforeInstruction));
  if (!walk.found) {
    // Frames of the handler, the unwinder and the signal trampoline are skipped until the faulting
    // IP appears.
    if (ip != walk.faultIp) return _URC_NO_REASON;
    walk.found = true;
  } else if (ip == 0) {
    return _URC_END_OF_STACK;  // the outermost frame has no caller
  }
  auto cfa = static_cast<std::uintptr_t>(_Unwind_GetCFA(context));
  return walk.printer->frame(ip, cfa) ? _URC_NO_REASON : _URC_END_OF_STACK;
}

// Fallback when the unwinder cannot get past the signal frame: follow the
// saved frame pointers, staying inside the stack.
void walkFramePointers(const State& s, StackPrinter& printer, const Registers& r) {
  std::uintptr_t ip = r.ip;
  std::uintptr_t fp = r.fp;
  // A pointer is followed only if it is aligned, not below the faulting stack pointer, and has two
  // words of room under stackHigh, so both reads stay inside the stack.
  auto readable = [&](std::uintptr_t p) {
    return p % sizeof(void*) == 0 && p >= r.sp && s.stackHigh > 2 * sizeof(void*) &&
           p <= s.stackHigh - 2 * sizeof(void*);
  };
  for (long step = 0; step < kMaxWalkSteps; ++step) {
    if (!printer.frame(ip, fp) || !readable(fp)) return;
    const auto* words = reinterpret_cast<const std::uintptr_t*>(fp);
    // Word 0 holds the caller's frame pointer and word 1 the return address. Each next frame
    // pointer must be higher, which guarantees the walk ends.
    std::uintptr_t nextFp = words[0];
    ip = words[1];
    if (ip == 0 || nextFp <= fp || !readable(nextFp)) return;
    fp = nextFp;
  }
}

void writeCallStack(Writer& w, const State& s, const Registers& r) {
  w.text("\nCall stack:\n");
  w.text("Address           Frame             Logical addr  Module\n");
  StackPrinter printer(w);
  UnwindWalk walk{&printer, r.ip};
  _Unwind_Backtrace(onUnwindFrame, &walk);
  // Used only when the unwinder never reached the faulting IP.
  if (!walk.found) walkFramePointers(s, printer, r);
  printer.finish();
}

void writeReport(Writer& w, const State& s, int sig, const siginfo_t* info, const void* context) {
  w.text("=====================================================\n");
  writeDate(w, s.utcOffset);
  w.text("Operating system: ").text(s.osName.c_str()).ch(' ').text(s.osText.c_str()).text("  [");
  w.dec(s.osMajor, 2).ch('.').dec(s.osMinor, 2).ch('.').dec(s.osPatch).text("]\n");
  w.text("Build: 410\n");
  Registers r = registersOf(context);
  if (info) {
    // The signal number is shown in hex; signal 11 prints as 0000000B.
    w.text("Exception code: ").hex(static_cast<std::uint64_t>(sig), 8).ch(' ');
    w.text(faultName(s, sig, info)).ch('\n');
    const char* module = "";
    int section = 0;
    std::uintptr_t offset = 0;
    FaultNote::LogicalAddress(r.ip, &module, &section, &offset);
    w.text("Fault address:  ").hex(r.ip, 16).ch(' ').hex(static_cast<std::uint64_t>(section), 2);
    w.ch(':').hex(offset, 8).ch(' ').text(module).ch('\n');
  } else {
    w.text("Exception code: BAD EXCEPTION RECORD\n");
  }
  // Set through SetMessage, for example with the text of a failed contract check.
  if (s.message && *s.message) w.text("Message: ").text(s.message).ch('\n');
  if (r.valid) {
    writeRegisters(w, context);
    writeCallStack(w, s, r);
  } else {
    w.text("\nRegisters: BAD CONTEXT RECORD\n");
  }
  w.ch('\n');
}

pid_t forkForReport() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  return _Fork();  // async-signal-safe: runs no fork handlers
#else
  // C libraries without _Fork use fork.
  return fork();
#endif
}

// Starts faultnote on the log (no shell, the argument as it stands) and waits
// for it; a failure is reported on standard error.
void runReportProgram(const State& s) {
  if (!s.program || !s.logName) return;
  pid_t pid = forkForReport();
  if (pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    // The handler's mask blocks every signal and survives fork and execve, so the child clears it
    // before starting faultnote.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* const argv[] = {s.program, s.logName, nullptr};
    execve(s.program, argv, environ);
    // _exit skips exit handlers and stdio flushing in this copy of the crashed process. Status 127
    // then counts as a failure in the parent.
    _exit(127);
  }
  int status = 0;
  bool ok = false;
  if (pid > 0) {
    pid_t done;
    do {
      done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    // Anything but a normal exit with status 0, a failed fork included, prints the failure line.
    ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  if (!ok) {
    Writer err(STDERR_FILENO);
    err.text("FaultNote: the crash-report program ").text(s.program).text(" failed\n");
  }
}

int signalIndex(int sig) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] == sig) return i;
  }
  return -1;
}

// Lets the fault take its course with the handler that was there before ours
// (an ignored fault would repeat forever, so that becomes the default). A
// fault of an instruction happens again when the handler returns; a signal
// that was sent (abort, kill) is sent again.
void passOn(int sig, const siginfo_t* info, const struct sigaction* previous) {
  struct sigaction action = {};
  if (previous) action = *previous;
  // An SA_SIGINFO handler is restored as it was. A plain SIG_IGN, or no previous handler at all,
  // becomes SIG_DFL.
  if (!previous || (!(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN)) {
    action.sa_handler = SIG_DFL;
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
  }
  sigaction(sig, &action, nullptr);
  // An si_code of 0 or less marks a signal sent by a process (kill, raise, abort). Raised here it
  // stays pending, because the handler blocks every signal, and reaches the restored handler when
  // Filter returns. A hardware fault instead repeats when the instruction runs again.
  if (!info || info->si_code <= 0) raise(sig);
}

}  // namespace

void FaultNote::Filter(int sig, siginfo_t* info, void* context) {
  // errno is restored on both paths so the interrupted code sees it unchanged if execution
  // resumes.
  int savedErrno = errno;
  State* s = g_state;
  int index = signalIndex(sig);
  if (g_inFilter || !s) {
    // A fault while reporting: no second report.
    passOn(sig, info, nullptr);
    errno = savedErrno;
    return;
  }
  g_inFilter = 1;
  // O_APPEND keeps earlier reports. Without a log name fd is -1: the report is dropped and
  // runReportProgram does nothing.
  int fd = s->logName ? open(s->logName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
  {
    // The Writer lives in its own block so its destructor flushes the last bytes before close and
    // before faultnote reads the file.
    Writer w(fd);
    writeReport(w, *s, sig, info, context);
  }
  if (fd >= 0) close(fd);
  runReportProgram(*s);
  passOn(sig, info, index >= 0 ? &s->previous[index] : nullptr);
  errno = savedErrno;
}

int FaultNote::LogicalAddress(std::uintptr_t address, const char** module, int* section,
                              std::uintptr_t* offset) {
  const char* foundModule = "";
  int foundSection = 0;
  std::uintptr_t foundOffset = 0;
  int found = 0;
  if (g_state) {
    for (const Module& m : g_state->modules) {
      for (std::size_t i = 0; i < m.segments.size() && !found; ++i) {
        const Segment& seg = m.segments[i];
        // The first module in load order whose segment contains the address wins; the offset
        // counts from that segment's start.
        if (address >= seg.start && address - seg.start <= seg.length) {
          foundModule = m.path.c_str();
          foundSection = static_cast<int>(i + 1);
          foundOffset = address - seg.start;
          found = 1;
        }
      }
      if (found) break;
    }
  }
  if (module) *module = foundModule;
  if (section) *section = foundSection;
  if (offset) *offset = foundOffset;
  return found;
}

void FaultNote::Install() {
  State& s = state();
  // prepare and the log and program lookups finish before any handler is set, so Filter never sees
  // a half-built state.
  if (s.installed) return;
  s.installed = 1;
  prepare(s);
  // Resets the log to the default name, replacing any name set before Install.
  SetLogFileName(nullptr);
  findReportProgram(s);
  if (s.altStack) {
    stack_t stack = {};
    stack.ss_sp = s.altStack;
    stack.ss_size = kAltStackSize;
    // The previous alternate stack is saved so that Uninstall can put it back.
    sigaltstack(&stack, &s.previousAltStack);
  }
  struct sigaction action = {};
  action.sa_sigaction = Filter;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigfillset(&action.sa_mask);  // nothing else runs while the report is made
  // Each old handler is saved at its signal's index for passOn and Uninstall.
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &s.previous[i]);
}

void FaultNote::Uninstall() {
  if (!g_state || !g_state->installed) return;
  State& s = *g_state;
  s.installed = 0;
  // State is kept, with the mapped stack and the module list, so a later Install reuses the stack
  // and prepares everything else again.
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &s.previous[i], nullptr);
  if (s.altStack) sigaltstack(&s.previousAltStack, nullptr);
}

int FaultNote::IsInstalled() { return g_state && g_state->installed ? 1 : 0; }

void FaultNote::SetLogFileName(const char* name) {
  State& s = state();
  // A null name is derived from the running program. An empty result stores null, which turns off
  // both the log and the faultnote run.
  std::string path = name ? std::string(name) : defaultLogName(selfExe());
  char* old = s.logName;
  // The new text is stored before the old one is freed.
  s.logName = path.empty() ? nullptr : memString(path.c_str(), kTagLog);
  release(old, kTagLog);
}

void FaultNote::SetMessage(const char* text) {
  State& s = state();
  char* old = s.message;
  s.message = memString(text, kTagMessage);
  release(old, kTagMessage);
}

void FaultNote::ProcessArgs(int* argc, char*** argv, int installByDefault) {
  if (argc && argv && *argv) {
    char** words = *argv;
    // removeAt also moves words[*argc], the terminating null, down, so argv must end with that
    // null.
    auto removeAt = [&](int i) {
      // Moves the later words and the vector's null end marker down.
      for (int j = i; j < *argc; ++j) words[j] = words[j + 1];
      --*argc;
    };
    int i = 0;
    // Words are handled left to right, and the last of -crash_log and -no_crash_log wins;
    // -no_crash_log also prevents the final default install.
    while (i < *argc) {
      const char* word = words[i] ? words[i] : "";
      if (std::strcmp(word, "-crash_log") == 0) {
        Install();
        removeAt(i);
      } else if (std::strcmp(word, "-no_crash_log") == 0) {
        installByDefault = 0;
        Uninstall();
        removeAt(i);
      } else if (std::strcmp(word, "-abort") == 0) {
        // -abort is not removed. It installs the handler only while installation is still wanted,
        // then calls sysFatal.
        if (installByDefault) Install();
        sysFatal();
      } else {
        ++i;
      }
    }
  }
  // Install returns at once if -crash_log already installed the handler.
  if (installByDefault) Install();
}
