// A host callback that records every message of the Ada analyzer, with an
// optional reaction run inside the callback (as a host that stops the run).
#pragma once

#include <functional>
#include <string>
#include <vector>

struct AdaHostMsg {
  int code;
  std::string file;  // "-" for none
  int line;
  float fraction;
  std::string text;  // "-" for none
};

struct AdaHostRecorder {
  std::vector<AdaHostMsg> msgs;
  std::function<void(const AdaHostMsg&)> react;

  static AdaHostRecorder*& current() {
    static AdaHostRecorder* r = nullptr;
    return r;
  }
  AdaHostRecorder() { current() = this; }
  ~AdaHostRecorder() { current() = nullptr; }
  AdaHostRecorder(const AdaHostRecorder&) = delete;
  AdaHostRecorder& operator=(const AdaHostRecorder&) = delete;

  static int callback(int code, const char* file, int line, float fraction, const char* text) {
    AdaHostRecorder* r = current();
    if (!r) return 0;
    r->msgs.push_back({code, file ? file : "-", line, fraction, text ? text : "-"});
    if (r->react) r->react(r->msgs.back());
    return 0;
  }

  std::vector<int> codes() const {
    std::vector<int> out;
    for (const AdaHostMsg& m : msgs) out.push_back(m.code);
    return out;
  }
};
