#pragma once

#include <string>

#include "inspect/capture_info.h"

namespace vortan {

// The JSON documents of a look inside, as docs/vort-info.schema.json.in
// describes them: one object, printed with two-space indentation and a
// final line end. Names from the dump are shown byte by byte as Latin-1
// code points (Latin1ToUtf8), so the document is valid UTF-8 whatever they
// hold and the bytes can be recovered.
std::string CaptureInfoJson(const CaptureInfo& info);
std::string LibraryInfoJson(const LibraryInfo& info);

}  // namespace vortan
