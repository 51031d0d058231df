/*
 * Parses a nested text notation of objects, properties and values into a NotationObject tree, and
 * formats strings and numbers back into that notation. A Parser walks the text with one position
 * and one line counter, by recursive descent: Root reads one Object, an Object reads child Objects
 * and Properties until "end", and a Property reads a Value that may itself be a String, a Number,
 * an identifier, or a nested set, list, item collection or binary block. Any error throws
 * NotationError carrying the current line. Object and Value share one depth counter through
 * Nesting.
 */
#include "object_notation.h"

#include "text_file.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace vexa {

namespace {

bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifierChar(char c) {
    // '.' is allowed after the first character, so a dotted name such as Font.Name reads as one
    // identifier.
    return IsIdentifierStart(c) || (c >= '0' && c <= '9') || c == '.';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Subtracting 32 upper-cases ASCII letters only, so "End" and "END" both match "end".
        const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
        const char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    NotationObject Root() {
        SkipSpace();
        NotationObject root = Object();
        SkipSpace();
        // The whole text must be exactly one object; anything but whitespace after its "end"
        // fails.
        if (pos_ < text_.size()) {
            Fail("text after the end of the object");
        }
        return root;
    }

private:
    // Objects and values nest by recursion; a damaged or hostile file must not exhaust the
    // stack. Real pages nest three levels deep.
    static constexpr int kMaxDepth = 256;

    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) {
            // Object and Value each take one level, so a set inside a property value counts one
            // level for the property's value and one for the set.
            if (++parser_.depth_ > kMaxDepth) {
                parser_.Fail("nesting too deep");
            }
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    [[noreturn]] void Fail(const std::string& what) const {
        throw NotationError("Line " + std::to_string(line_) + ": " + what);
    }

    void SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                // Newlines are counted while skipping, so every error names the line where parsing
                // stopped.
                ++line_;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++pos_;
        }
    }

    bool AtEnd() {
        SkipSpace();
        return pos_ >= text_.size();
    }

    char Peek() {
        // AtEnd skips whitespace first, so Peek and everything built on it ignore spaces, tabs and
        // line breaks.
        if (AtEnd()) {
            Fail("unexpected end of file");
        }
        return text_[pos_];
    }

    void Expect(char c) {
        if (Peek() != c) {
            Fail(std::string("'") + c + "' expected");
        }
        ++pos_;
    }

    std::string Identifier() {
        if (!IsIdentifierStart(Peek())) {
            Fail("identifier expected");
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsIdentifierChar(text_[pos_])) {
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    bool NextWordIs(std::string_view word) {
        // Looks ahead without consuming and compares the whole word, so "endpoint" does not match
        // "end".
        if (AtEnd() || !IsIdentifierStart(text_[pos_])) {
            return false;
        }
        std::size_t end = pos_;
        while (end < text_.size() && IsIdentifierChar(text_[end])) {
            ++end;
        }
        return EqualsWord(text_.substr(pos_, end - pos_), word);
    }

    bool AtObjectStart() {
        return NextWordIs("object") || NextWordIs("inherited") || NextWordIs("inline");
    }

    NotationObject Object() {
        const Nesting nesting(*this);
        if (!AtObjectStart()) {
            Fail("'object' expected");
        }
        NotationObject object;
        // The line recorded is that of the keyword.
        object.line = line_;
        // Discards the keyword object, inherited or inline.
        Identifier();
        const std::string first = Identifier();
        // "object Button1: TPanel" gives the name Button1 and the class TPanel; "object TPanel"
        // gives only a class.
        if (Peek() == ':') {
            ++pos_;
            object.name = first;
            object.className = Identifier();
        } else {
            object.className = first;
        }
        if (Peek() == '[') { // the position index of an inherited child
            ++pos_;
            // The index is read and dropped.
            Number();
            Expect(']');
        }
        // When the text ends before "end", the Property branch reaches Identifier, whose Peek
        // fails with "unexpected end of file".
        while (!NextWordIs("end")) {
            if (AtObjectStart()) {
                object.children.push_back(Object());
            } else {
                object.properties.push_back(Property());
            }
        }
        // Consumes "end".
        Identifier();
        return object;
    }

    NotationProperty Property() {
        NotationProperty property;
        property.line = line_;
        property.name = Identifier();
        Expect('=');
        property.value = Value();
        return property;
    }

    NotationValue Value() {
        const Nesting nesting(*this);
        const char c = Peek();
        if (c == '\'' || c == '#') {
            return String();
        }
        // '$' starts a hexadecimal number; a sign or digit starts a decimal one.
        if (IsDigit(c) || c == '-' || c == '+' || c == '$') {
            return Number();
        }
        // A bare word, such as a constant name, is kept as its text.
        if (IsIdentifierStart(c)) {
            NotationValue value;
            value.kind = NotationValue::Kind::Identifier;
            value.text = Identifier();
            return value;
        }
        NotationValue value;
        switch (c) {
        case '[':
            ++pos_;
            value.kind = NotationValue::Kind::Set;
            while (Peek() != ']') {
                value.elements.push_back(Value());
                // Commas are optional, so "[a, b]" and "[a b]" give the same two elements.
                if (Peek() == ',') {
                    ++pos_;
                }
            }
            ++pos_;
            return value;
        case '(':
            ++pos_;
            value.kind = NotationValue::Kind::List;
            while (Peek() != ')') {
                value.elements.push_back(Value());
            }
            ++pos_;
            return value;
        case '<':
            ++pos_;
            value.kind = NotationValue::Kind::Items;
            while (Peek() != '>') {
                // Each item is a run of properties closed by "end"; the collection ends at '>'.
                if (!NextWordIs("item")) {
                    Fail("'item' expected");
                }
                Identifier();
                std::vector<NotationProperty> item;
                while (!NextWordIs("end")) {
                    item.push_back(Property());
                }
                Identifier();
                value.items.push_back(std::move(item));
            }
            ++pos_;
            return value;
        case '{':
            ++pos_;
            value.kind = NotationValue::Kind::Binary;
            // Peek skips whitespace before each character, so the text holds the block's
            // characters with all spaces and line breaks removed, and line counting stays right.
            while (Peek() != '}') {
                value.text += text_[pos_++];
            }
            ++pos_;
            return value;
        default:
            Fail(std::string("unexpected character '") + c + "'");
        }
    }

    NotationValue Number() {
        NotationValue value;
        const std::size_t start = pos_;
        if (text_[pos_] == '$') {
            ++pos_;
            const std::size_t digits = pos_;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            }
            std::uint64_t hex = 0;
            const auto [end, error] =
                std::from_chars(text_.data() + digits, text_.data() + pos_, hex, 16);
            if (error != std::errc() || digits == pos_) {
                Fail("bad hexadecimal number");
            }
            // A value above the int64 range wraps to a negative one; for example,
            // $FFFFFFFFFFFFFFFF gives -1.
            value.integer = static_cast<std::int64_t>(hex);
            return value;
        }
        if (text_[pos_] == '-' || text_[pos_] == '+') {
            ++pos_;
        }
        bool real = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '.' || c == 'e' || c == 'E') {
                real = true;
            } else if (!IsDigit(c) && !((c == '-' || c == '+') && real)) {
                break;
            }
            ++pos_;
        }
        std::string_view digits = text_.substr(start, pos_ - start);
        // from_chars does not accept a leading '+', so it is dropped; '-' stays. For example,
        // "+1.5E+3" parses as 1500.0.
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
        }
        const char* first = digits.data();
        const char* last = first + digits.size();
        if (real) {
            value.kind = NotationValue::Kind::Real;
            const auto [end, error] = std::from_chars(first, last, value.real);
            // Requiring end == last rejects leftovers, such as "1.2.3", that the scan above let
            // in.
            if (error != std::errc() || end != last) {
                Fail("bad number");
            }
        } else {
            const auto [end, error] = std::from_chars(first, last, value.integer);
            if (error != std::errc() || end != last) {
                Fail("bad number");
            }
        }
        return value;
    }

    // Quoted parts and #nnn codes run together; '+' joins the next line's parts.
    NotationValue String() {
        NotationValue value;
        value.kind = NotationValue::Kind::String;
        for (;;) {
            if (pos_ < text_.size() && text_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= text_.size() || text_[pos_] == '\n') {
                        Fail("unterminated string");
                    }
                    if (text_[pos_] == '\'') {
                        // Two quotes inside a quoted part stand for one: 'it''s' gives it's.
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                            value.text += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    value.text += text_[pos_++];
                }
            } else if (pos_ < text_.size() && text_[pos_] == '#') {
                ++pos_;
                const std::size_t start = pos_;
                while (pos_ < text_.size() && IsDigit(text_[pos_])) {
                    ++pos_;
                }
                std::uint32_t code = 0;
                const auto [end, error] =
                    std::from_chars(text_.data() + start, text_.data() + pos_, code);
                // A surrogate half is no character: its UTF-8 form would not survive a save.
                const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
                if (error != std::errc() || start == pos_ || code > 0x10FFFF || surrogate) {
                    Fail("bad character code");
                }
                // The code is appended as UTF-8, so 'a'#13#10'b' yields a, CR, LF, b.
                AppendUtf8(value.text, code);
            } else {
                const std::size_t mark = pos_;
                const int markLine = line_;
                // AtEnd may skip whitespace and newlines before the '+', so the position and line
                // are saved first.
                if (!AtEnd() && text_[pos_] == '+') {
                    ++pos_;
                    SkipSpace();
                    if (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
                        continue;
                    }
                }
                // Without a continuation, the parser returns to just after the last part, so the
                // whitespace and any '+' are left for the caller and line_ is not advanced past
                // them.
                pos_ = mark;
                line_ = markLine;
                return value;
            }
        }
    }

    // A view into the caller's text, which must outlive the parser; ParseObjectNotation keeps it
    // alive for the whole parse.
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int depth_ = 0;
};

} // namespace

NotationObject ParseObjectNotation(std::string_view text) {
    return Parser(text).Root();
}

std::string QuoteNotationString(std::string_view utf8, bool (*unsafe)(char32_t codePoint)) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        // A byte that starts no valid character stands for itself.
        const auto [decoded, length] = DecodeUtf8(utf8.substr(i));
        const char32_t code = length == 0 ? static_cast<unsigned char>(utf8[i]) : decoded;
        i += length == 0 ? 1 : length;
        // Control codes and anything the optional unsafe test picks are written as #n outside
        // quotes; for example, "a\nb" becomes 'a'#10'b'.
        if (code < 32 || (unsafe != nullptr && unsafe(code))) {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            out += '#' + std::to_string(static_cast<std::uint32_t>(code));
            continue;
        }
        if (!quoted) {
            out += '\'';
            quoted = true;
        }
        // A quote inside the text is doubled, matching what the parser's String reads back as one
        // quote.
        if (code == '\'') {
            out += "''";
        } else {
            out += utf8.substr(start, i - start);
        }
    }
    // Closes an open quoted run; empty input gives '', and input made only of codes, such as "\n",
    // gives #10 with no quotes.
    if (quoted || out.empty()) {
        out += quoted ? "'" : "''";
    }
    return out;
}

std::string FormatNotationNumber(double value) {
    // For example, 42.0 prints as "42", while 2.5 and 1e16 go to FormatNotationReal.
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    return FormatNotationReal(value);
}

std::string FormatNotationReal(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // A whole value such as 3 prints as "3" and gets ".0" so it reads back as Real. Text that
    // already holds '.', an exponent, or an 'n' (as in inf or nan) is left as it is.
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace vexa
