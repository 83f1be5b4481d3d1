#include "platform/files/ini_document.h"

#include <vector>

#include "platform/text/gbk_scan.h"
#include "platform/text/text_compare.h"

namespace velnor::ini {
namespace {

// A CR counts as a blank so that a stray CR (a lone one at the end of the file) never
// becomes part of a name or value; canStore() keeps CRs out of what is written.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

enum class Kind { other, section, key };

struct Line {
    std::size_t begin = 0;       // first byte of the line
    std::size_t contentEnd = 0;  // end of the line without its line ending
    std::size_t end = 0;         // past the line ending
    Kind kind = Kind::other;
    std::string_view name;        // section or key name, trimmed
    std::size_t valueBegin = 0;   // key lines: first byte after '=' and the blanks after it
};

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

Line classify(std::string_view content, std::size_t begin, std::size_t contentEnd, std::size_t end) {
    Line line;
    line.begin = begin;
    line.contentEnd = contentEnd;
    line.end = end;
    std::string_view text = content.substr(begin, contentEnd - begin);
    if (begin == 0 && text.substr(0, byteOrderMark.size()) == byteOrderMark) text.remove_prefix(byteOrderMark.size());
    std::size_t skipped = 0;
    while (skipped < text.size() && isBlank(text[skipped])) ++skipped;
    text.remove_prefix(skipped);
    if (text.empty() || text.front() == ';' || text.front() == '#') return line;
    if (text.front() == '[') {
        const std::size_t close = gbkFindAscii(text, ']', 1);
        if (close != std::string_view::npos) {
            line.kind = Kind::section;
            line.name = trimBlanks(text.substr(1, close - 1));
        }
        return line;
    }
    // '=' (0x3D) is never a GBK trail byte, so a byte search is safe here.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = Kind::key;
    line.name = trimBlanks(text.substr(0, equals));
    std::size_t valueBegin = static_cast<std::size_t>(text.data() - content.data()) + equals + 1;
    while (valueBegin < contentEnd && isBlank(content[valueBegin])) ++valueBegin;
    line.valueBegin = valueBegin;
    return line;
}

std::vector<Line> splitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < content.size()) {
        const std::size_t newline = content.find('\n', begin);
        const std::size_t end = newline == std::string_view::npos ? content.size() : newline + 1;
        std::size_t contentEnd = newline == std::string_view::npos ? content.size() : newline;
        if (contentEnd > begin && content[contentEnd - 1] == '\r') --contentEnd;
        lines.push_back(classify(content, begin, contentEnd, end));
        begin = end;
    }
    return lines;
}

bool sameName(std::string_view a, std::string_view b) {
    return textEqualsIgnoringAsciiCase(Text(a), Text(b));
}

Text decodeValue(std::string_view raw) {
    std::string_view value = trimBlanks(raw);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return Text(value);
}

Text encodeValue(const Text& value) {
    if (value.empty()) return value;
    auto needsQuotes = [](char c) { return isBlank(c) || c == '"'; };
    if (needsQuotes(value.front()) || needsQuotes(value.back())) return '"' + value + '"';
    return value;
}

std::string_view lineEndingOf(std::string_view content) {
    const std::size_t newline = content.find('\n');
    if (newline == std::string_view::npos) return "\r\n";
    return (newline > 0 && content[newline - 1] == '\r') ? "\r\n" : "\n";
}

struct Found {
    const Line* sectionHeader = nullptr;  // the first section of that name
    const Line* lastInFirstSection = nullptr;  // its last key line, or its header
    const Line* keyLine = nullptr;        // the first matching key in any such section
};

Found locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Found found;
    bool inSection = false;
    bool inFirstSection = false;
    for (const Line& line : lines) {
        if (line.kind == Kind::section) {
            inSection = sameName(line.name, section);
            inFirstSection = inSection && found.sectionHeader == nullptr;
            if (inFirstSection) {
                found.sectionHeader = &line;
                found.lastInFirstSection = &line;
            }
        } else if (line.kind == Kind::key && inSection) {
            if (inFirstSection) found.lastInFirstSection = &line;
            if (found.keyLine == nullptr && sameName(line.name, key)) found.keyLine = &line;
        }
    }
    return found;
}

bool hasLineBreak(const Text& text) { return text.find_first_of("\r\n") != Text::npos; }

}  // namespace

std::optional<Text> findValue(std::string_view content, const Text& section, const Text& key) {
    const std::string_view wantedSection = trimBlanks(section);
    const std::string_view wantedKey = trimBlanks(key);
    if (wantedSection.empty() || wantedKey.empty()) return std::nullopt;
    const std::vector<Line> lines = splitLines(content);
    const Found found = locate(lines, wantedSection, wantedKey);
    if (found.keyLine == nullptr) return std::nullopt;
    return decodeValue(content.substr(found.keyLine->valueBegin, found.keyLine->contentEnd - found.keyLine->valueBegin));
}

namespace {

// The last character is a lead byte on its own: whatever byte is written after the text
// may be read as its trail byte (a ']' is one).
bool endsInLoneLeadByte(std::string_view text) {
    std::size_t pos = 0, last = 0;
    while (pos < text.size()) {
        last = pos;
        pos += gbkCharacterSize(text, pos);
    }
    const auto byte = text.empty() ? 0u : static_cast<unsigned char>(text[last]);
    return pos - last == 1 && byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

bool canStore(const Text& section, const Text& key, const Text& value) {
    const std::string_view sectionName = trimBlanks(section);
    const std::string_view keyName = trimBlanks(key);
    if (sectionName.empty() || keyName.empty()) return false;
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
    if (gbkFindAscii(sectionName, ']') != std::string_view::npos || endsInLoneLeadByte(sectionName)) return false;
    if (keyName.find('=') != std::string_view::npos) return false;
    const char keyStart = keyName.front();
    if (keyStart == ';' || keyStart == '#' || keyStart == '[') return false;
    // A key line must not be mistaken for the byte-order mark of a first line.
    if (keyName.substr(0, byteOrderMark.size()) == byteOrderMark) return false;
    return true;
}

std::string withValue(std::string_view content, const Text& section, const Text& key, const Text& value) {
    const std::string_view sectionName = trimBlanks(section);
    const std::string_view keyName = trimBlanks(key);
    const std::vector<Line> lines = splitLines(content);
    const Found found = locate(lines, sectionName, keyName);
    const Text encoded = encodeValue(value);
    std::string out;
    out.reserve(content.size() + sectionName.size() + keyName.size() + encoded.size() + 8);

    if (found.keyLine != nullptr) {
        out.append(content.substr(0, found.keyLine->valueBegin));
        out.append(encoded);
        out.append(content.substr(found.keyLine->contentEnd));
        return out;
    }
    const std::string_view eol = lineEndingOf(content);
    const std::string newKeyLine = std::string(keyName) + "=" + encoded;
    if (found.sectionHeader != nullptr) {
        const Line& after = *found.lastInFirstSection;
        out.append(content.substr(0, after.end));
        if (content[after.end - 1] != '\n') out.append(eol);  // the file's last line, unended
        out.append(newKeyLine).append(eol);
        out.append(content.substr(after.end));
        return out;
    }
    out.append(content);
    if (!content.empty() && content.back() != '\n') out.append(eol);
    out.append("[").append(sectionName).append("]").append(eol);
    out.append(newKeyLine).append(eol);
    return out;
}

}  // namespace velnor::ini
