#include "csv/sheet_layout.h"

namespace {

bool isCandidate(char c) { return c == ',' || c == ';' || c == '\t'; }

// The `sep=X` line at the start, as Excel writes it: X one of the
// candidates, then the line's end.
std::size_t directiveSize(const char* text, std::size_t size) {
  if (size < 5 || text[0] != 's' || text[1] != 'e' || text[2] != 'p' || text[3] != '=' || !isCandidate(text[4])) {
    return 0;
  }
  if (size == 5) {
    return 5;
  }
  if (text[5] == '\n') {
    return 6;
  }
  if (text[5] == '\r') {
    return size > 6 && text[6] == '\n' ? 7 : 6;
  }
  return 0;
}

}  // namespace

SheetLayout findLayout(const char* text, std::size_t size) {
  SheetLayout layout;
  layout.directiveSize = directiveSize(text, size);
  if (layout.directiveSize > 0) {
    layout.separator = text[4];
    return layout;
  }
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  std::size_t tabs = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;  // a doubled quote turns it twice
    } else if (!quoted && (c == '\n' || c == '\r')) {
      break;
    } else if (!quoted) {
      commas += c == ',';
      semicolons += c == ';';
      tabs += c == '\t';
    }
  }
  if (semicolons > commas && semicolons >= tabs) {
    layout.separator = ';';
  } else if (tabs > commas && tabs > semicolons) {
    layout.separator = '\t';
  }
  return layout;
}
