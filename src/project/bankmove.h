#pragma once
// Save as into another directory: the font and bitmap files the banks name without a directory
// lie beside the old project file and would be left behind. The user chooses to copy them beside
// the new file or to keep them where they are, named in full; on a cancel, a refusal or a failed
// save nothing is changed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace panolcd {

class ReplacingFile;
class TDBRecordObj;

class BankFilesMove {
public:
    BankFilesMove();
    // Without Commit the banks get their names back and no copy is put in place.
    ~BankFilesMove();
    BankFilesMove(const BankFilesMove&) = delete;
    BankFilesMove& operator=(const BankFilesMove&) = delete;

    // For the open project, before it is written as `newProject`: asks about the files left
    // behind (if any), writes the copies under temporary names and names the others in full in
    // their banks. False when the user cancelled or something cannot be done (said): nothing
    // has changed then.
    bool Prepare(std::string_view oldProject, std::string_view newProject);
    // The project has been written: the copies take their names (a failure is said).
    void Commit();

private:
    struct Renamed {
        TDBRecordObj* bank;
        std::string name; // what the bank named before
    };
    std::vector<Renamed> renamed_;
    std::vector<std::unique_ptr<ReplacingFile>> copies_;
};

} // namespace panolcd
