/*
 * Stands in for the main window and its active screen in the controller and life-cycle tests.
 * FakeMainForm answers each MainFormPort call from public fields a test sets beforehand, and
 * appends one text line per call to `log`; Take() hands that log back and empties it. FakeScreen
 * holds zoom, a layer bitmask and help flags as plain fields and logs insertions, ordering and
 * grid changes the same way. File dialogs are answered in order from the `answers` queue.
 * TestStore passes loads and saves to a FileProjectStore unless `failSave` is set.
 */
#pragma once
// A main window that records what the main window's logic asks of it, for the controller tests.

#include "app/mainformports.h"
#include "app/projectstore.h"
#include "framework/windows/windowscontext.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace panolcd::testing {

// Layer visibility is one bit per layer index in `layers`. Show and hide set or clear bit 1u <<
// layer, so a layer index must stay below 32.
class FakeScreen final : public ScreenWindowOps {
public:
    int zoom = 1;
    // Bits 0, 1, 2 and 31 start set. The controller tests' expected masks, such as 0x80000006u,
    // are worked out from bit patterns of this kind.
    std::uint32_t layers = 0x80000007u;
    std::uint8_t flags = 0;
    std::vector<std::string> log;

    int Zoom() const override { return zoom; }
    void SetZoom(int z) override { zoom = z; }
    std::uint32_t VisibleLayers() const override { return layers; }
    void ShowLayer(int layer) override { layers |= 1u << layer; }
    void HideLayer(int layer) override { layers &= ~(1u << layer); }
    void HideLayers(std::uint32_t mask) override { layers &= ~mask; }
    std::uint8_t Flags() const override { return flags; }
    // Only 0x80 or 0 is ever stored, so any other flag bits a test wrote into `flags` are lost
    // here.
    void SetHelpMode(bool on) override { flags = on ? 0x80 : 0; }
    void InsertObject(std::uint8_t layer, std::uint8_t home, std::uint8_t help,
                      std::uint8_t kind) override {
        // Logged as "insert kind layer/home help". For example, kind 7 on layer 1 with home 1 and
        // help 0 gives "insert 7 1/1 0", the form the insertion tests compare against.
        log.push_back("insert " + std::to_string(kind) + " " + std::to_string(layer) + "/" +
                      std::to_string(home) + " " + std::to_string(help));
    }
    void DeleteAll() override { log.push_back("delete all"); }
    void SelectedToBack() override { log.push_back("to back"); }
    void SelectedToFront() override { log.push_back("to front"); }
    void SetGrid(int step, bool on) override {
        log.push_back("grid " + std::to_string(step) + (on ? " on" : " off"));
    }
};

class FakeMainForm final : public MainFormPort {
public:
    std::vector<std::string> log;
    // Each AskFile pops the front entry. A queued nullopt and an empty queue both act as a
    // cancelled dialog.
    std::deque<std::optional<FileChoice>> answers; // per file dialog; empty: cancelled
    ChildKind active = ChildKind::None;
    FakeScreen screen;
    bool rootOpen = false;
    bool prgEditor = false;
    // Nesting count: BeginBusy adds one and EndBusy takes one away, so 0 after a call means the
    // calls balanced.
    int busy = 0;

    TTransferBuffObj& TransferBuffer() override { return transfer_; }
    void BeginBusy() override { ++busy; }
    void EndBusy() override { --busy; }

    void PostProjectCmd(ProjectCmd command) override {
        log.push_back("post " + std::to_string(static_cast<int>(command)));
    }
    std::uint32_t fileReply = 0; // what the windows answer to a file command
    std::uint32_t BroadcastFileCmd(FileRecId record) override {
        // Indexed by the record's integer value, so FileRecId must stay within these six names.
        static const char* const kNames[] = {"", "Prg", "Pri", "Ed", "Saved", "EdSettings"};
        // The file name and command are read at call time from the shared WindowsCtx record, so
        // the log shows what the code under test set just before broadcasting.
        const TFileCmdRec& rec = WindowsCtx().fileCmds.Of(record);
        log.push_back(std::string("file ") + kNames[static_cast<int>(record)] + " '" +
                      rec.FileName + "' " + std::to_string(rec.Command));
        return fileReply;
    }
    std::uint32_t commitReply = 0; // what the windows answer to ecCommitEdits
    std::uint32_t BroadcastEditCmd(EditCmd command) override {
        log.push_back("edit " + std::to_string(command));
        // Only ecCommitEdits receives commitReply. Every other edit command answers 0.
        return command == ecCommitEdits ? commitReply : 0;
    }
    std::optional<FileChoice> AskFile(FileDialogKind dialog, const std::string& dir,
                                      const std::string& name, int filter) override {
        log.push_back("ask " + std::to_string(static_cast<int>(dialog)) + " '" + dir + "' '" +
                      name + "' " + std::to_string(filter));
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void SetLcdToolbarsVisible(bool visible) override {
        log.push_back(visible ? "toolbars on" : "toolbars off");
    }
    // Succeeds and logs only while rootOpen is set. CreateRootWindow sets the flag and
    // CloseProjectWindows clears it, so "raise root" appears only after a root was created.
    bool RaiseRootWindow() override {
        if (rootOpen)
            log.push_back("raise root");
        return rootOpen;
    }
    void CreateRootWindow(TDataBase&, TDBRecordObj* record) override {
        rootOpen = true;
        // The log tells whether the root window was given a record.
        log.push_back(record != nullptr ? "create root" : "create root without record");
    }
    void CloseProjectWindows() override {
        rootOpen = false;
        log.push_back("close project windows");
    }
    bool MayEndCompile() override { return true; } // no compiler runs here
    void ProjectClosed() override {}
    void ShowCompilerOutput(const std::string&) override {}
    bool RaisePrgEditor() override { return prgEditor; }
    bool HasPrgEditor() const override { return prgEditor; }
    bool editorWindows = true; // false: CreatePrgEditor opens nothing, as before editors exist
    void CreatePrgEditor() override {
        // prgEditor follows editorWindows. With editorWindows false, later RaisePrgEditor and
        // HasPrgEditor calls report no editor.
        prgEditor = editorWindows;
        log.push_back("create prg '" + WindowsCtx().fileCmds.Prg.FileName + "'");
    }
    void ShowErrorLocation(const TCompileResult& result) override {
        log.push_back("error at " + std::to_string(static_cast<int>(result.where)) + " " +
                      std::to_string(result.line) + ":" + std::to_string(result.begin) + "-" +
                      std::to_string(result.end) + " '" + result.file + "'");
    }
    ChildKind ActiveChild() const override { return active; }
    ScreenWindowOps* ActiveScreen() override {
        // Only a Screen child exposes the fake screen. Every other child kind gets null, so screen
        // commands then have nowhere to go.
        return active == ChildKind::Screen ? &screen : nullptr;
    }

    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // Swapping with an empty vector both returns the entries and empties the log, so
        // successive calls see separate stretches of calls.
        taken.swap(log);
        return taken;
    }

private:
    TTransferBuffObj transfer_;
};

// The project file store, with writes that can be made to fail.
class TestStore final : public ProjectStore {
public:
    // While set, Save returns false before recording or writing anything. `saved` therefore lists
    // only names that reached the file store.
    bool failSave = false;
    std::vector<std::string> saved;
    bool Load(const std::string& fileName) override { return files_.Load(fileName); }
    bool Save(const std::string& fileName) override {
        if (failSave)
            return false;
        saved.push_back(fileName);
        return files_.Save(fileName);
    }

private:
    FileProjectStore files_;
};

} // namespace panolcd::testing
