#pragma once
// The process-wide state of the project model: the LCD size and the caches of the LCD fonts and
// bitmaps in use.

#include "common/installedservice.h"
#include "project/lcdbitmap.h"
#include "project/lcdfont.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace panolcd {

struct ProjectContext : InstalledService<ProjectContext> {
    // From the terminal type (TER); 240 × 128 until it is read.
    LcdSize lcdSize;
    TLCDFonts_Man fonts;
    TLCDBitmaps_Man bitmaps;
    // Told of each file a drawing cannot use and why (UTF-8); the file is empty when the project
    // names none. The windows leave it unset: what they say they show themselves. The batch
    // renderer reports it.
    std::function<void(const std::string& file, const std::string& why)> fileNotice;
};

inline ProjectContext& ProjectCtx() {
    return ProjectContext::Installed();
}

inline void NoticeFile(const std::string& file, const std::string& why) {
    if (ProjectCtx().fileNotice)
        ProjectCtx().fileNotice(file, why);
}

// While it lives, the files noticed are gathered (each once), for a window to name them.
class NoticedFiles {
public:
    NoticedFiles() : previous_(std::move(ProjectCtx().fileNotice)) {
        ProjectCtx().fileNotice = [this](const std::string& file, const std::string& why) {
            if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
            if (previous_)
                previous_(file, why);
        };
    }
    ~NoticedFiles() { ProjectCtx().fileNotice = std::move(previous_); }
    NoticedFiles(const NoticedFiles&) = delete;
    NoticedFiles& operator=(const NoticedFiles&) = delete;

    std::vector<std::string> files;

private:
    std::function<void(const std::string&, const std::string&)> previous_;
};

} // namespace panolcd
