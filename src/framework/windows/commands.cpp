/*
 * Sets a file command record, and maps a kWmFileCmd record id to the record it announces.
 */
#include "framework/windows/commands.h"

namespace panolcd {

void TFileCmdRec::Set(std::string_view name, std::uint8_t command) {
    FileName = std::string(name);
    Command = command;
}

TFileCmdRec& FileCmdRecs::Of(FileRecId id) {
    switch (id) {
    case FileRecId::Prg:
        return Prg;
    case FileRecId::Pri:
        return Pri;
    case FileRecId::Ed:
        return Ed;
    case FileRecId::Saved:
    case FileRecId::EdSettings: // carries no file
        break;
    }
    // EdSettings carries no file, so it falls through to the Saved record, as does any id outside
    // the enum.
    return Saved;
}

} // namespace panolcd
