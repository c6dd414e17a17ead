// A host callback that records every message, with an optional reaction run
// inside the callback (as a host that answers or cancels would).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cfront/kenc_host.h"

struct HostMsg {
  int code;
  std::string file;  // "-" for none
  int line;
  float fraction;
  std::string text;  // "-" for none
};

struct HostRecorder {
  std::vector<HostMsg> msgs;
  std::function<void(const HostMsg&)> react;

  static HostRecorder*& current() {
    static HostRecorder* r = nullptr;
    return r;
  }
  HostRecorder() { current() = this; }
  ~HostRecorder() {
    current() = nullptr;
    kencClearCallback();
  }
  HostRecorder(const HostRecorder&) = delete;
  HostRecorder& operator=(const HostRecorder&) = delete;

  static int callback(int code, const char* file, int line, float fraction, const char* text) {
    HostRecorder* r = current();
    if (!r) return 0;
    r->msgs.push_back({code, file ? file : "-", line, fraction, text ? text : "-"});
    if (r->react) r->react(r->msgs.back());
    return 0;
  }

  std::vector<int> codes() const {
    std::vector<int> out;
    for (const HostMsg& m : msgs) out.push_back(m.code);
    return out;
  }
};
