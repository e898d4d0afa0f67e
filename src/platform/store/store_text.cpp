/*
 * Converts between the bytes of a settings file and a list of lines, each holding its raw text
 * and, if it parses, the decoded value. Parse cuts the bytes at line feeds and ParseStoreLine
 * splits a line at its separator, then unescapes both sides. Lookups and edits work on the decoded
 * values, while Serialise writes only the raw text, so an edit has to update both.
 */
#include "platform/store/store_text.h"

#include "base/same_name.h"

namespace quorvels {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void AppendEscaped(std::string& out, std::string_view text, bool is_name) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Unsigned, so that bytes from 0x80 up don't compare as below 0x20 where char is signed; they
    // are written raw.
    const auto byte = static_cast<unsigned char>(c);
    // Only the outermost blank needs escaping, since it shields the ones next to it: "a" and two
    // blanks become "a \s", and reading that restores both.
    const bool at_end = i == 0 || i + 1 == text.size();
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\0':
        out += "\\0";
        continue;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else if (c == ' ' && at_end) {
      out += "\\s";  // a raw blank at either end would be trimmed on reading
    } else if (is_name && (c == '=' || (i == 0 && (c == ';' || c == '#' || c == '[')))) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the escapes of one side of a line. Raw blanks and tabs at either end are layout, not
// content (escaped ones are content). Nullopt for a broken escape.
std::optional<std::string> Unescape(std::string_view part) {
  std::size_t i = 0;
  while (i < part.size() && IsBlank(part[i])) ++i;
  std::string out;
  // Grows on every non-blank or escaped character. For "a \s " it ends at 3: the escaped blank
  // keeps the raw one before it, and the last raw one is cut.
  std::size_t keep = 0;  // length without trailing raw blanks
  while (i < part.size()) {
    const char c = part[i++];
    if (c != '\\') {
      out += c;
      if (!IsBlank(c)) keep = out.size();
      continue;
    }
    if (i == part.size()) return std::nullopt;
    const char e = part[i++];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case 's':
        out += ' ';
        break;
      case 'x': {
        // Both digits must be present: "\x4" at the end of a part is a broken escape.
        if (i + 2 > part.size()) return std::nullopt;
        const int high = HexValue(part[i]);
        const int low = HexValue(part[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        out += e;  // \\, \=, \; and any other character stand for themselves
        break;
    }
    keep = out.size();
  }
  out.resize(keep);
  return out;
}

}  // namespace

std::string EncodeStoreLine(std::string_view name, std::string_view text) {
  std::string line;
  line.reserve(name.size() + text.size() + 1);
  AppendEscaped(line, name, true);
  line += '=';
  AppendEscaped(line, text, false);
  return line;
}

std::optional<StoreValue> ParseStoreLine(std::string_view line) {
  if (line.size() > kMaxStoreLineBytes) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited with CR LF ends
  // A raw zero byte marks damage, as the encoder writes zeros as "\0".
  if (line.find('\0') != std::string_view::npos) return std::nullopt;
  std::size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  if (first == line.size() || line[first] == ';' || line[first] == '#') return std::nullopt;

  std::size_t equals = std::string_view::npos;
  for (std::size_t i = first; i < line.size(); ++i) {
    if (line[i] == '\\') {
      // Steps over the escaped character, so an escaped "=" never separates: "a\=b=c" splits at
      // its second "=", giving name "a=b" and text "c".
      ++i;
    } else if (line[i] == '=') {
      equals = i;
      break;
    }
  }
  if (equals == std::string_view::npos) return std::nullopt;
  auto name = Unescape(line.substr(0, equals));
  auto text = Unescape(line.substr(equals + 1));
  if (!name || !text) return std::nullopt;
  return StoreValue{std::move(*name), std::move(*text)};
}

StoreText StoreText::Parse(std::string_view bytes) {
  StoreText result;
  while (!bytes.empty()) {
    // Without a line feed, end is npos and substr takes all that is left. Bytes ending in a line
    // feed add no empty line after it.
    const std::size_t end = bytes.find('\n');
    const std::string_view raw = bytes.substr(0, end);
    result.lines_.push_back({std::string(raw), ParseStoreLine(raw)});
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return result;
}

StoreText StoreText::Fresh() {
  StoreText result;
  result.lines_.push_back(
      {"; Quorvels settings: one value per line as Name=text, in the order they were created.",
       std::nullopt});
  result.lines_.push_back(
      {"; Escapes: \\\\ \\n \\r \\t \\0 \\xHH, \\s for a blank at either end, \\= in names.",
       std::nullopt});
  return result;
}

std::string StoreText::Serialise() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line.raw;
    out += '\n';
  }
  return out;
}

// The pointer refers into the line list, so use it before the next Set or Remove.
const StoreValue* StoreText::Find(std::string_view name) const {
  for (const auto& line : lines_) {
    if (line.value && SameName(line.value->name, name)) return &*line.value;
  }
  return nullptr;
}

std::vector<StoreValue> StoreText::Values() const {
  std::vector<StoreValue> values;
  for (const auto& line : lines_) {
    // Comparing addresses tells the first occurrence from later duplicates, whose own lookup leads
    // back to the first.
    if (line.value && Find(line.value->name) == &*line.value) values.push_back(*line.value);
  }
  return values;
}

bool StoreText::Set(std::string_view name, std::string_view text) {
  for (auto& line : lines_) {
    if (line.value && SameName(line.value->name, name)) {
      // Leaves the raw line alone too, so spacing added by hand survives a write of the same text.
      if (line.value->text == text) return false;
      line.value->text = std::string(text);
      line.raw = EncodeStoreLine(line.value->name, text);
      return true;
    }
  }
  lines_.push_back({EncodeStoreLine(name, text), StoreValue{std::string(name), std::string(text)}});
  return true;
}

bool StoreText::Remove(std::string_view name) {
  // Erases duplicates as well; otherwise a later line of that name would become the value Find
  // returns.
  return std::erase_if(lines_, [&](const Line& line) {
           return line.value && SameName(line.value->name, name);
         }) > 0;
}

}  // namespace quorvels
