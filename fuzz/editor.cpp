// The program editor: any file loads, then the input's tail plays keys and commands on it. The
// editor never throws, the caret and the block stay inside the text, and undoing everything
// gives the loaded text back.
//
// Layout: FILE, then 2 × N command bytes, then the byte N.

#include "support.h"

#include "editor/editcore.h"

#include <exception>

using namespace panolcd;
using namespace panolcd::fuzz;

namespace {

class Prompts final : public EditorPrompts {
public:
    void Error(const std::string&) override {}
    void Information(const std::string&) override {}
    ReplaceAnswer ConfirmReplace(const std::string& findText) override {
        return static_cast<ReplaceAnswer>(findText.size() % 4);
    }
};

class Clipboard final : public EditorClipboard {
public:
    std::string Text() override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_ = "A\r\n\tb";
};

void Play(SmartEditCore& editor, std::uint8_t op, std::uint8_t arg) {
    using K = KeyStroke::Key;
    const char ch = static_cast<char>(arg);
    switch (op % 8) {
    case 0: // a printable character
        editor.KeyDown({K::Char, static_cast<char>(32 + arg % 95)});
        break;
    case 1: // Ctrl, Shift and Alt with a letter, digit or any byte
        editor.KeyDown({K::Char, (arg & 0x80) != 0 ? static_cast<char>('A' + arg % 26) : ch,
                        (op & 0x10) != 0, (op & 0x20) != 0, (op & 0x40) != 0});
        break;
    case 2: // a named key with modifiers
        editor.KeyDown({static_cast<K>(1 + arg % static_cast<int>(K::Other)), 0, (op & 0x10) != 0,
                        (op & 0x20) != 0, (op & 0x40) != 0});
        break;
    case 3:
        editor.RunCommand(arg % 40);
        break;
    case 4:
        editor.Move(arg % 16, (op & 0x10) != 0);
        break;
    case 5: { // a mouse drag from the caret to a place of the text, as the window makes it
        const std::size_t anchor = editor.CaretOffset();
        const std::size_t at = editor.OffsetAt(
            arg % 64, static_cast<std::int32_t>((op >> 3) % (editor.Text().LineCount() + 1)));
        editor.SetCaretOffset(at);
        editor.SelectRange(std::min(anchor, at), std::max(anchor, at));
        break;
    }
    case 6: // search for a piece of the text
    {
        const std::size_t at = arg * 5u % (editor.Text().Length() + 1);
        editor.search = {static_cast<std::uint8_t>(op >> 3), editor.Text().Text(at, arg % 4 + 1)};
        editor.replace = {static_cast<std::uint8_t>(op >> 3), editor.search.findText,
                          std::string(arg % 3, ch)};
        if ((arg & 1) != 0)
            editor.Replace((arg & 2) != 0);
        else
            editor.FindNext();
        break;
    }
    default:
        if ((arg & 1) != 0)
            editor.Undo();
        else
            editor.Redo();
        break;
    }
}

void CheckPlaces(SmartEditCore& editor) {
    const TextBuffer& text = editor.Text();
    if (editor.CaretOffset() > text.Length())
        Fail("the caret lies past the end of the text");
    // A begin after the end is a block marked the wrong way round: no block.
    if (text.blockBegin < 0 || text.blockEnd < 0 ||
        static_cast<std::size_t>(text.blockBegin) > text.Length() ||
        static_cast<std::size_t>(text.blockEnd) > text.Length())
        Fail("the block lies outside the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshContext();
    std::size_t commands = 0;
    if (size > 0) {
        commands = std::min<std::size_t>(data[size - 1], (size - 1) / 2);
        --size;
    }
    const std::size_t fileSize = size - 2 * commands;
    Prompts prompts;
    Clipboard clipboard;
    SmartEditCore editor;
    editor.prompts = &prompts;
    editor.clipboard = &clipboard;
    editor.History().SetLimit(1 << 20); // every step can be undone
    try {
        editor.Load(ScratchFile("INPUT.PRG", AsText(data, fileSize)));
    } catch (const std::exception& e) {
        if (std::string_view(e.what()).empty())
            Fail("a refused file has no message");
        return 0;
    }
    const std::string loaded = editor.Text().AllText();
    try {
        for (std::size_t i = 0; i < commands; ++i) {
            Play(editor, data[fileSize + 2 * i], data[fileSize + 2 * i + 1]);
            CheckPlaces(editor);
        }
        editor.EndKeyState();
        while (editor.Undo())
            CheckPlaces(editor);
    } catch (const std::exception& e) {
        Fail(std::string("the editor throws: ") + e.what());
    }
    if (editor.Text().AllText() != loaded)
        Fail("undoing everything does not give the loaded text back");
    return 0;
}
