#pragma once
// Where a screen's picture may be written, shared by the design window's Ctrl+F11 and the
// command-line renderer: names made from screen symbols, never one of the project's own files,
// never a second spelling beside an existing file, and put in place whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace panolcd {

class ScreenRecordView;

// A file name from a screen's symbol (ASCII letters, digits, "_" and "-"; anything else becomes
// "_", so that no symbol leaves the folder), "screen" + its number when the symbol is empty.
std::string ScreenFileStem(const ScreenRecordView& view);

// The project's own files: the project, its program and generated files, and every file its
// font and bitmap banks name.
std::vector<std::string> ProjectFiles(const std::string& project);

// Checks `output` before a picture is written to it. The failure (Windows-1250, starting with
// the name) when it, or its safety copy when one is kept, would replace one of `projectFiles`:
// the same name but for letter case (the project finds its files so), or the same file on disk,
// a link included. Otherwise `output` becomes the spelling of an existing file whose name differs
// only by letter case, which is replaced rather than given a twin.
std::optional<std::string> CheckPictureOutput(std::string& output,
                                              const std::vector<std::string>& projectFiles,
                                              bool safetyCopy);

// Written whole under a temporary name, then put in place, the previous file kept as its safety
// copy when `safetyCopy`: a failed write leaves the previous picture. The failure (Windows-1250)
// names the file and the system's reason.
std::optional<std::string> WritePicture(const std::string& file,
                                        const std::vector<std::uint8_t>& bytes, bool safetyCopy);

} // namespace panolcd
