// The blocks command: lists the typed blocks of a database file with a
// one-line description each, dumps one block's bytes in hexadecimal, or
// decodes the preheader and header of one PARSE block. It only reads.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_architecture.h"
#include "kdb/store/kdb_blob.h"
#include "kdb/objects/kdb_depends.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/objects/kdb_sourceset.h"
#include "kdb/store/kdb_store.h"
#include "kdb/objects/kdb_storedfile.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"
#include "util/memory/mem.h"
#include "util/system/time.h"

namespace {

// Options of one blocks command as read from the words. A decodeId or rawId of 0 means that action
// was not asked for, and snapshot counts only when hasSnapshot is set.
struct BlocksCommand {
  std::string db;
  bool hasDb = false;
  int decodeId = 0, rawId = 0, snapshot = -1;
  bool hasSnapshot = false;
  bool help = false, list = false, hex = false, verbose = false;
};

void usage() {
  static const char* const kLines[] = {
      "blocks [db] [options] [decodeid]:\n", " -db db\n", " -decode block-id\n", " -hex\n",
      " -l,-list\n", " -raw block-id\n", " -s,-snapshot id\n", " -v,-verbose\n",
  };
  for (const char* line : kLines) std::fputs(line, stdout);
}

// The preheader of a PARSE block, every length checked against the block.
struct Preheader {
  // Fields in block order: the language byte at offset 4; version, modification time and parse
  // time as 4-byte values at 5, 9 and 13; the two names from 17; then the entity and reference
  // counts in the 8 bytes after the preheader.
  int language = 0;
  unsigned version = 0, modtime = 0, parsetime = 0;
  std::string file, library;
  int numEnt = 0, numRef = 0;
};

// Fills p from the start of the block and returns false, possibly with p partly filled, when any
// check fails. The first 4 bytes give the preheader length L, and the counts sit at L and L+4, so
// L+8 bytes must fit in the block. Example: file "a.c" with an empty library gives L = 17 + 4 + 1
// = 22, so the block needs at least 30 bytes.
bool readPreheader(KdbBlock* block, Preheader& p) {
  int size = kdb_sBlockSize(block);
  const unsigned char* bytes = size >= 4 ? kdb_sBlockRead(block, 0, 4) : nullptr;
  if (!bytes) return false;
  uint32_t length = kdb_sDecodeInt(bytes, 4);
  // The fixed fields, two terminators and the two header counts must fit.
  if (length < 19 || length > static_cast<uint32_t>(size) - 8) return false;
  // Reads again, now the whole preheader plus both counts, so every later offset lies in this one
  // buffer.
  bytes = kdb_sBlockRead(block, 0, static_cast<int>(length) + 8);
  if (!bytes) return false;
  p.language = bytes[4];
  p.version = kdb_sDecodeInt(bytes + 5, 4);
  p.modtime = kdb_sDecodeInt(bytes + 9, 4);
  p.parsetime = kdb_sDecodeInt(bytes + 13, 4);
  const char* text = reinterpret_cast<const char*>(bytes);
  // The file name must end with a NUL inside the preheader; otherwise the string copy below would
  // have no end within L.
  const void* end = std::memchr(text + 17, '\0', length - 17);
  if (!end) return false;
  p.file = text + 17;
  // Offset of the library name, just past the file name's terminator; with file "a.c" it is 21.
  size_t at = 17 + p.file.size() + 1;
  // The library name needs its own terminator before L as well; when at equals L, no room is left
  // for it.
  if (at >= length || !std::memchr(text + at, '\0', length - at)) return false;
  p.library = text + at;
  p.numEnt = static_cast<int>(kdb_sDecodeInt(bytes + length, 4));
  p.numRef = static_cast<int>(kdb_sDecodeInt(bytes + length + 4, 4));
  return true;
}

// Maps the language codes, single bits from 1 to 128, to names; any other value gives null and the
// caller prints the number instead.
const char* languageName(int language) {
  switch (language) {
    case 1: return "Ada";
    case 2: return "C++";
    case 4: return "C#";
    case 8: return "Fortran";
    case 16: return "Java";
    case 32: return "Jovial";
    case 64: return "Pascal";
    case 128: return "Plm";
    default: return nullptr;
  }
}

// Prints a one-line description of a block, without a newline, chosen by block kind. name, type,
// time and id are scratch values filled by whichever kind's lookup runs.
void describe(KdbBlock* block, const BlocksCommand& c) {
  int kind = kdb_sBlockKind(block);
  std::string name, type;
  int time = 0, id = 0;
  switch (kind) {
    case Kdbs_Free: std::printf("FREE"); break;
    case Kdbs_Parse:
    case Kdbs_ParseSystem: {
      std::printf("%s", kind == Kdbs_Parse ? "PARSE" : "PARSE SYSTEM");
      Preheader p;
      // A preheader that fails its checks is noted in the line, and the listing goes on.
      if (!readPreheader(block, p)) {
        std::printf(" <preheader does not decode>");
        break;
      }
      std::printf(" '%s'", p.file.c_str());
      if (c.verbose) {
        const char* language = languageName(p.language);
        if (language) std::printf(" (lang=%s", language);
        else std::printf(" (lang=%d", p.language);
        std::printf(" vers=%08X pars=%s)", p.version, kencTimeText(p.parsetime).c_str());
      }
      break;
    }
    case Kdbs_Project: std::printf("PROJECT"); break;
    case Kdbs_Project2: std::printf("PROJECT2"); break;
    case Kdbs_SourceSet: std::printf("SOURCESET '%s'", Kdb::SourceSet::BlockName(block).c_str()); break;
    case Kdbs_Architecture:
    case Kdbs_ArchitectureTemplate:
      Kdb::Architecture::BlockName(name, block);
      std::printf("%s '%s'", kind == Kdbs_Architecture ? "ARCHITECTURE" : "ARCHITECTURE TEMPLATE",
                  name.c_str());
      break;
    case Kdbs_MaintainProject: std::printf("Maintain PROJECT"); break;
    case Kdbs_StoredFile:
      Kdb::StoredFile::BlockInfo(block, name, type, time);
      std::printf("STOREDFILE '%s' [%s]", name.c_str(), kencTimeText(time).c_str());
      if (c.verbose) std::printf(" (%s)", type.c_str());
      break;
    case Kdbs_Snapshot:
      Kdb::Snapshot::BlockInfo(block, name, time, id);
      std::printf("SNAPSHOT '%s', [%s] id=%d", name.c_str(), kencTimeText(time).c_str(), id);
      break;
    case Kdbs_Depends:
      Kdb::Depends::BlockName(block, name);
      std::printf("DEPENDS '%s'", name.c_str());
      break;
    case Kdbs_Blob: {
      int blobKind = Kdb::Blob::BlockKind(block);
      std::printf("BLOB '%d=%s'", blobKind, Kdb::Blob::KindName(blobKind));
      break;
    }
    default: std::printf("%d", kind); break;
  }
}

// Digits needed for the largest id, capped at 5, with the limit rising 9, 99, 999, 9999 on each
// pass. Example: 9 blocks give 1, 10 give 2, 250 give 3 and 200000 give 5.
int idWidth(int count) {
  int width = 1;
  for (int limit = 9; count > limit && width < 5; limit = limit * 10 + 9) ++width;
  return width;
}

// Prints one line per block, its id being its 1-based position in the store's list. With a
// snapshot filter, only blocks whose extra value equals that id print, but ids keep their
// positions, so the numbers can skip.
void listBlocks(KdbBlock** blocks, int count, const BlocksCommand& c) {
  int width = idWidth(count);
  for (int i = 0; i < count; ++i) {
    KdbBlock* block = blocks[i];
    int snapshot = kdb_sBlockExtra(block);
    if (c.hasSnapshot && snapshot != c.snapshot) continue;
    std::printf("%*d - ", width, i + 1);
    describe(block, c);
    // With -verbose the block's size and offset are added, in hexadecimal under -hex.
    if (c.verbose)
      std::printf(c.hex ? " size=0x%X +0x%X" : " size=%d +%d", kdb_sBlockSize(block),
                  kdb_sBlockOffset(block));
    // Without a snapshot filter, a block tied to a snapshot (extra other than 0 or -1) is tagged
    // with that snapshot's name, or with its number when no stored snapshot has that id.
    if (!c.hasSnapshot && snapshot != 0 && snapshot != -1) {
      Kdb::Snapshot stored;
      Kdb::Snapshot::LookupId(stored, snapshot);
      if (stored.IsValid()) {
        std::string name;
        stored.Name(name);
        std::printf(" {%s}", name.c_str());
      } else {
        std::printf(" {snapshot=%d}", snapshot);
      }
    }
    std::printf("\n");
  }
}

// Prints 16 bytes a line: the offset, the bytes in hex in groups of four, then characters 32 to
// 126 as they are and a dot for any other byte. An empty block prints nothing.
void rawDump(KdbBlock* block) {
  int size = kdb_sBlockSize(block);
  const unsigned char* bytes = size > 0 ? kdb_sBlockRead(block, 0, size) : nullptr;
  if (size > 0 && !bytes) {
    kencCommandError("cannot read block");
    return;
  }
  // The offset width follows the block size. Example: 300 bytes give 4 digits, so lines start at
  // 0000, 0010 and on up to 0120, whose line holds the last 12 bytes.
  int digits = size < 256 ? 2 : size <= 65535 ? 4 : size <= 16777215 ? 6 : 8;
  for (int line = 0; line < size; line += 16) {
    std::printf("%0*X - ", digits, line);
    for (int i = 0; i < 16; ++i) {
      if (line + i < size) std::printf("%02X", bytes[line + i]);
      else std::printf("  ");
      if (i % 4 == 3) std::printf(" ");
    }
    std::printf("  ");
    for (int i = 0; i < 16 && line + i < size; ++i) {
      unsigned char b = bytes[line + i];
      std::putchar(b >= 32 && b <= 126 ? b : '.');
    }
    std::printf("\n");
  }
}

// Only PARSE and PARSE SYSTEM blocks decode; the numeric preheader fields print in hexadecimal,
// except the language, which stays decimal.
void decode(KdbBlock* block) {
  int kind = kdb_sBlockKind(block);
  if (kind != Kdbs_Parse && kind != Kdbs_ParseSystem) {
    std::printf("No decode for this block kind\n");
    return;
  }
  Preheader p;
  if (!readPreheader(block, p)) {
    kencCommandError("preheader does not decode");
    return;
  }
  std::printf("Preheader: Language  = %d\n", p.language);
  std::printf("Preheader: Version   = %08x\n", p.version);
  std::printf("Preheader: Modtime   = %08x\n", p.modtime);
  std::printf("Preheader: Parsetime = %08x\n", p.parsetime);
  std::printf("Preheader: Filename  = '%s'\n", p.file.c_str());
  std::printf("Preheader: Library   = '%s'\n", p.library.c_str());
  std::printf("Header: NumEnt = %d\n", p.numEnt);
  std::printf("Header: NumRef = %d\n", p.numRef);
}

// Turns a 1-based id from the command line into a block. Ids outside 1..count report an error and
// give null, so the caller skips that action.
KdbBlock* blockById(KdbBlock** blocks, int count, int id) {
  if (id < 1 || id > count) {
    kencCommandError("bad block id");
    return nullptr;
  }
  return blocks[id - 1];
}

// Reads the words; a missing argument ends the reading (false) after its
// message, and the command goes on with what was read.
bool readWords(char** words, BlocksCommand& c) {
  for (char** w = words; *w; ++w) {
    const char* word = *w;
    if (kencWordIs(word, "-db")) {
      const char* value = kencNextWord(w);
      if (!value) return kencCommandError("missing db argument"), false;
      c.db = value;
      c.hasDb = true;
    } else if (kencWordIs(word, "-decode")) {
      const char* value = kencNextWord(w);
      if (!value) return kencCommandError("missing blockid after -decode"), false;
      // atoi gives 0 for a word that is not a number, which reads as no decode asked.
      c.decodeId = std::atoi(value);
    } else if (kencWordIs(word, "-h,-help")) {
      // Help stops the reading at once, so any words after it are never looked at.
      c.help = true;
      return true;
    } else if (kencWordIs(word, "-hex")) {
      c.hex = true;
    } else if (kencWordIs(word, "-list,-l")) {
      c.list = true;
    } else if (kencWordIs(word, "-raw")) {
      const char* value = kencNextWord(w);
      if (!value) return kencCommandError("missing blockid after -raw"), false;
      c.rawId = std::atoi(value);
    } else if (kencWordIs(word, "-s,-snapshot")) {
      const char* value = kencNextWord(w);
      if (!value) return std::printf("missing snapshot id after -snapshot"), false;
      c.snapshot = std::atoi(value);
      c.hasSnapshot = true;
    } else if (kencWordIs(word, "-v,-verbose")) {
      c.verbose = true;
    } else if (word[0] != '-' && !c.hasDb) {
      c.db = word;
      c.hasDb = true;
    } else if (word[0] == '-' || c.decodeId != 0) {
      kencCommandError("unknown option '%s'", word);
      c.help = true;
      return true;
    } else {
      c.decodeId = std::atoi(word);
    }
  }
  return true;
}

}  // namespace

// Reads the words, then either shows help or opens the database for analysis. It fetches the
// store's block list once, runs the list, the raw dump and the decode in that order (any
// combination in one run) and then closes the database.
void kencBlocks(char** words) {
  BlocksCommand c;
  // A false return only means a missing argument; whatever was read before it is still used.
  readWords(words, c);
  // With no action given, listing is the default; this also happens when -decode or -raw got a
  // non-number, which leaves its id at 0.
  if (!c.help && !c.list && c.rawId == 0 && c.decodeId == 0) c.list = true;
  if (c.help) {
    usage();
    return;
  }
  // Checked after help, so help works without a database.
  if (!c.hasDb) {
    kencCommandError("db required\n");
    return;
  }
  kencCheckStatus(kdbDbOpenAnalyze(c.db.c_str(), nullptr), 1);
  KdbBlock** blocks = nullptr;
  int count = 0;
  kdb_sBlockList(kdbDbStore(), &blocks, &count);
  if (c.list) listBlocks(blocks, count, c);
  if (c.rawId != 0)
    if (KdbBlock* block = blockById(blocks, count, c.rawId)) rawDump(block);
  if (c.decodeId != 0)
    if (KdbBlock* block = blockById(blocks, count, c.decodeId)) decode(block);
  kdbDbClose();
}
