// The commands of the workspace's "&Window" menu, each with its update message: the pane answers Restore and
// Maximize, the standard workspace the others. The select command and its update carry the item they stand for.
#pragma once

#include "lib/gui/HVF_StandardMessages.h"

class WorkspaceItemGlyph;

class HVFRestoreCommandMessage : public HVFStandardCommandMessage {};
class HVFRestoreCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFMaximizeCommandMessage : public HVFStandardCommandMessage {};
class HVFMaximizeCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFNextWorkspaceItemCommandMessage : public HVFStandardCommandMessage {};
class HVFNextWorkspaceItemCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFPreviousWorkspaceItemCommandMessage : public HVFStandardCommandMessage {};
class HVFPreviousWorkspaceItemCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};

class HVFSelectWorkspaceItemToggleCommandMessage : public HVFStandardCommandMessage
{
public:
    explicit HVFSelectWorkspaceItemToggleCommandMessage(WorkspaceItemGlyph* anItem) : Item(anItem) {}
    WorkspaceItemGlyph* GetItem() const { return Item; }

private:
    WorkspaceItemGlyph* Item;
};

// Enabled always; checked for the active item.
class HVFSelectWorkspaceItemToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage
{
public:
    explicit HVFSelectWorkspaceItemToggleCommandUpdateMessage(WorkspaceItemGlyph* anItem) : Item(anItem) {}
    WorkspaceItemGlyph* GetItem() const { return Item; }

private:
    WorkspaceItemGlyph* Item;
};
