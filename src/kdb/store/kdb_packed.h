// The packed text field shared by the SNAPSHOT, STOREDFILE, DEPENDS,
// ARCHITECTURE and BLOB payloads:
//
//   packing (1 byte): 0 plain, 1 zlib stream
//   length L of the text (4 bytes, big-endian)
//   packing 0: the L text bytes
//   packing 1: length Z of the stream (4 bytes), then the Z-byte zlib stream
//
// Texts longer than 100 bytes are compressed when that saves more than the
// four bytes of the stream length.
#pragma once

#include <string>
#include <string_view>

// Appends the packed field of text to out.
void kdbPackedTextWrite(std::string& out, std::string_view text);

// Size in bytes of the field kdbPackedTextWrite would append for text.
int kdbPackedTextSize(std::string_view text);

// Decodes the field at data (available bytes). On return *text holds the text
// and *used (when not null) the bytes the field takes. Status 0, or
// Kdb_DBCorrupt when the field runs past the data or its packing is unknown
// (*text empty, *used 0). A stream that does not inflate to exactly L bytes
// gives an empty text with status 0: the field's extent is still known.
int kdbPackedTextRead(const unsigned char* data, int available, std::string* text, int* used);
