#pragma once
// An editor window without a desk: no caption, no dialogs, nobody to tell. Only the message
// boxes reach the user.

#include "editor/editorwindow.h"

#include <optional>
#include <string>

namespace panolcd::testing {

class NullEditorPort : public EditorWindowPort {
public:
    void SetCaption(const std::string&) override {}
    void RefreshEditor() override {}
    void CloseWindow() override {}
    std::optional<std::string> AskSaveFileName(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskInsertFileName(const std::string&) override {
        return std::nullopt;
    }
    void Broadcast(FileRecId) override {}
    void BringForward() override {}
};

} // namespace panolcd::testing
