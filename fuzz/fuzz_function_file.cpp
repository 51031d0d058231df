// The object notation and the function-file reader on the real catalogue: errors are only
// NotationError and FunctionFileError, and a page that was read is saved and read back unchanged.
#include "block_test_support.h"
#include "function_file.h"
#include "fuzz_check.h"
#include "object_notation.h"
#include "text_file.h"

#include <cstdint>
#include <string>

namespace {

using namespace vexa;
using fuzz::Check;

// Every string of the tree, quoted and read back, is the same string.
void CheckStrings(const std::vector<NotationProperty>& properties);

void CheckString(const NotationValue& value) {
    switch (value.kind) {
    case NotationValue::Kind::String: {
        const NotationObject again =
            ParseObjectNotation("object A: T\n  S = " + QuoteNotationString(value.text) + "\nend");
        Check(again.properties.size() == 1 && again.properties[0].value.text == value.text,
              "a string of the notation reads back from its quoted form");
        break;
    }
    case NotationValue::Kind::Set:
    case NotationValue::Kind::List:
        for (const NotationValue& element : value.elements) {
            CheckString(element);
        }
        break;
    case NotationValue::Kind::Items:
        for (const auto& item : value.items) {
            CheckStrings(item);
        }
        break;
    default:
        break;
    }
}

void CheckStrings(const std::vector<NotationProperty>& properties) {
    for (const NotationProperty& property : properties) {
        CheckString(property.value);
    }
}

void CheckObject(const NotationObject& object) {
    CheckStrings(object.properties);
    for (const NotationObject& child : object.children) {
        CheckObject(child);
    }
}

void FuzzNotation(std::string_view text) {
    NotationObject root;
    try {
        root = ParseObjectNotation(text);
    } catch (const NotationError&) {
        return;
    }
    CheckObject(root);
}

// As Open reads a function file: code page bytes, converted; as Save writes it back.
void FuzzFunctionFile(std::string_view bytes) {
    static test::BlockBench bench;
    std::unique_ptr<TatDiagram> page;
    try {
        page = ReadFunctionText(Cp1251ToUtf8(bytes), bench.environment, {});
    } catch (const FunctionFileError&) {
        return;
    }
    const std::string text = FunctionFileText(*page);
    const std::string saved = Utf8ToCp1251(text);
    const auto again = ReadFunctionText(Cp1251ToUtf8(saved), bench.environment, {});
    Check(FunctionFileText(*again) == text, "a saved page reads back as it was");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzNotation(text);
    FuzzFunctionFile(text);
    return 0;
}
