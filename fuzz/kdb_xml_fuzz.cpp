// Fuzz target: arbitrary bytes as a dependency record's XML.
//
// Walking the text with the reader must end in Error or EndOfDocument with
// every step moving forward; the record read from it must write back as XML
// that reads back to the same record. A broken rule stops the run with a trap.
#include <cstdint>
#include <string>

#include "kdb/objects/kdb_depends.h"
#include "kdb/xml/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  XmlReader r(text, (size & 1) != 0);
  std::string name, value;
  for (size_t steps = 0; r.State() != XmlReader::Error && r.State() != XmlReader::EndOfDocument; ++steps) {
    if (steps > size + 1) __builtin_trap();  // no progress
    switch (r.State()) {
      case XmlReader::Element:
        r.EnterElement(name, steps % 3 != 0);
        if (steps % 3 == 0) r.SkipElement();
        break;
      case XmlReader::Attribute:
        r.ReadAttribute(name, value);
        break;
      case XmlReader::Data:
        r.ReadData(value);
        break;
      default:
        r.SkipElement();
        break;
    }
  }

  Kdb::Depends first, second;
  first.ParseXml(text);
  second.ParseXml(first.Xml());
  if (!(first == second)) __builtin_trap();
  return 0;
}
