// The built-ins that save the program state to a file and load commands from one: SaveStateToFile writes every
// object and global variable as a command stream, LoadStateFromFile runs the command stream of a file found along
// the object-file search path. Errors of either operation pass to the TAM code unchanged.
#pragma once

#include "language/runtime/TAM_HostNodes.h"

// The file name without its leading and trailing blanks.
struct TAMSaveStateSetting
{
    static constexpr const char* DumpText = "Save State to File";
    static void Apply(const HVString& Text);
};
// The file name as given; progress is shown while the file is read. A file that cannot be found or read raises
// error 118.
struct TAMProcessCommandsSetting
{
    static constexpr const char* DumpText = "Process TAM Commands from File";
    static void Apply(const HVString& Text);
};

using SaveStateToFileEXENode = TAMTextArgumentEXENode<TAMSaveStateSetting>;
// The node of the built-in LoadStateFromFile.
using ProcessTAMCommandsFromFileEXENode = TAMTextArgumentEXENode<TAMProcessCommandsSetting>;
