#pragma once

/// The executable's "save" command for inspecting and making save files:
///   save show FILE        prints the record as JSON (enumerations as numbers, the date as ticks)
///   save make JSON FILE   writes a save file from such JSON
/// argv[0] is "save". Returns 0 on success; 1 with a message on stderr on bad input, leaving no file
/// (or the old one untouched) behind.
int runSaveCommand(int argc, char** argv);
