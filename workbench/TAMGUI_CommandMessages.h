// The workbench's command messages and their update messages. Menus and toolbar buttons send them along the focus
// path of the main window; the view manager handles the case-wide ones, the focused view those that act on a
// selection. A glyph recognises a command by its class.
#pragma once

#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_String.h"

// Defines a type for each command, mostly in pairs: one class orders the action, the other asks
// for the state of its menu entry or button. Commands without an argument are empty classes, while
// the others take their argument in the constructor and hand it out unchanged through a getter.
// Update messages for commands with an on and off state derive from the toggle base class. The
// user options share two templates, and the aliases below them give each option its own pair of
// types.
class TAMGUI_ViewType;

// ---- File commands ----

class TAMGUI_NewCommandMessage : public HVFStandardCommandMessage {};
// Not derived from the command class, so code that looks for the command does not run it when only
// its state is asked for.
class TAMGUI_NewCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class TAMGUI_OpenCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_OpenCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class TAMGUI_SaveCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_SaveCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
// A sibling of the save command and not derived from it: a handler that casts to the save command
// does not catch this one.
class TAMGUI_SaveAsCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_SaveAsCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};

// ---- Views ----

class TAMGUI_CreateViewCommandMessage : public HVFStandardCommandMessage
{
public:
    // Keeps the pointer without checking it, so a null would reach whoever calls GetViewType.
    explicit TAMGUI_CreateViewCommandMessage(TAMGUI_ViewType* aViewType) : ViewType(aViewType) {}
    TAMGUI_ViewType* GetViewType() const { return ViewType; }

private:
    // Not owned: the view type has to outlive the message.
    TAMGUI_ViewType* ViewType;
};

class TAMGUI_CreateViewCommandUpdateMessage : public HVFStandardCommandUpdateMessage
{
public:
    // Carries the view type as the command does, so that the entry of each view type can be
    // enabled on its own.
    explicit TAMGUI_CreateViewCommandUpdateMessage(TAMGUI_ViewType* aViewType) : ViewType(aViewType) {}
    TAMGUI_ViewType* GetViewType() const { return ViewType; }

private:
    TAMGUI_ViewType* ViewType;
};

// ---- TAM actions, reports and help ----

// Runs the TAM action of that name.
class TAMGUI_TAMMenuCommandMessage : public HVFStandardCommandMessage
{
public:
    explicit TAMGUI_TAMMenuCommandMessage(const HVString& anActionName) : ActionName(anActionName) {}
    // The reference points into the message and is valid only as long as the message is; copy the
    // text to keep it.
    const HVString& GetActionName() const { return ActionName; }

private:
    // A copy, so the text given to the constructor may go away while the message is under way.
    HVString ActionName;
};

// Always sent with an empty text, which the view manager enables.
class TAMGUI_TAMMenuCommandUpdateMessage : public HVFStandardCommandUpdateMessage
{
public:
    explicit TAMGUI_TAMMenuCommandUpdateMessage(const HVString& aText) : Text(aText) {}
    const HVString& GetText() const { return Text; }

private:
    HVString Text;
};

// Creates the library report at that index (decimal text).
class TAMGUI_DisplayReportCommandMessage : public HVFStandardCommandMessage
{
public:
    // The text is neither converted nor checked here: "3" arrives as the text "3", and the
    // receiver has to turn it into a number and test its range.
    explicit TAMGUI_DisplayReportCommandMessage(const HVString& anIndex) : Index(anIndex) {}
    const HVString& GetIndex() const { return Index; }

private:
    HVString Index;
};

// Shows a topic of the user's guide.
class TAMGUI_ShowHelpCommandMessage : public HVFStandardCommandMessage
{
public:
    // The topic is passed on as given; whether it exists is for the receiver to find out.
    explicit TAMGUI_ShowHelpCommandMessage(const HVString& aTopic) : Topic(aTopic) {}
    const HVString& GetTopic() const { return Topic; }

private:
    HVString Topic;
};

// ---- User options: a command and a toggle update per value ----

template <int Kind>
class TAMGUI_OptionCommandMessage : public HVFStandardCommandMessage
{
public:
    // The value is not checked against the range of the option, which this class does not know.
    explicit TAMGUI_OptionCommandMessage(int aValue) : Value(aValue) {}
    int GetValue() const { return Value; }

private:
    int Value;
};

// No member uses Kind; it only makes the messages of different options different types. A cast to
// the user level message therefore fails for a report level message, even when both carry the
// value 1.
template <int Kind>
class TAMGUI_OptionCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage
{
public:
    // Each message asks about one value, so a menu with entries for 0, 1 and 2 needs three
    // messages that differ only in Value.
    explicit TAMGUI_OptionCommandUpdateMessage(int aValue) : Value(aValue) {}
    int GetValue() const { return Value; }

private:
    int Value;
};

// Template arguments that convert to int, from 0 for uoUserLevel to 3 for uoSlotDisplayOrder. They
// must stay distinct: two equal values would make two aliases the same type, and a handler could
// no longer tell the options apart.
enum TAMGUI_UserOptionKind
{
    uoUserLevel,
    uoReportLevel,
    uoWarningLevel,
    uoSlotDisplayOrder
};

using TAMGUI_SetUserLevelCommandMessage = TAMGUI_OptionCommandMessage<uoUserLevel>;
using TAMGUI_SetUserLevelCommandUpdateMessage = TAMGUI_OptionCommandUpdateMessage<uoUserLevel>;
using TAMGUI_SetReportLevelCommandMessage = TAMGUI_OptionCommandMessage<uoReportLevel>;
using TAMGUI_SetReportLevelCommandUpdateMessage = TAMGUI_OptionCommandUpdateMessage<uoReportLevel>;
using TAMGUI_SetWarningLevelCommandMessage = TAMGUI_OptionCommandMessage<uoWarningLevel>;
using TAMGUI_SetWarningLevelCommandUpdateMessage = TAMGUI_OptionCommandUpdateMessage<uoWarningLevel>;
using TAMGUI_SetSlotDisplayOrderCommandMessage = TAMGUI_OptionCommandMessage<uoSlotDisplayOrder>;
using TAMGUI_SetSlotDisplayOrderCommandUpdateMessage = TAMGUI_OptionCommandUpdateMessage<uoSlotDisplayOrder>;

// ---- Commands the views handle on their selection ----

class TAMGUI_AddCommandMessage : public HVFStandardCommandMessage {};
// Names no object, as the view that handles it looks at its own selection.
class TAMGUI_AddCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class TAMGUI_ShowDetailedInformationCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_ShowDetailedInformationCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class TAMGUI_SetSlotToUndefinedCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_SetSlotToUndefinedCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class TAMGUI_ResetSlotToDefaultValueCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_ResetSlotToDefaultValueCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class TAMGUI_ShowSlotValuesToggleCommandMessage : public HVFStandardCommandMessage {};
// A toggle update, unlike those of the plain commands around it, because the entry also shows
// whether it is on.
class TAMGUI_ShowSlotValuesToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage {};
class TAMGUI_ShowSlotFunctionsToggleCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_ShowSlotFunctionsToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage {};
class TAMGUI_ShowSlotValuesAndFunctionsToggleCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_ShowSlotValuesAndFunctionsToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage {};
class TAMGUI_ImportObjectCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_ImportObjectCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class TAMGUI_ExportObjectCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_ExportObjectCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class TAMGUI_SortObjectsCommandMessage : public HVFStandardCommandMessage {};
class TAMGUI_SortObjectsCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
