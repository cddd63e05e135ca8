// The built-ins through which TAM code talks to the host application: its beep and character input, its window
// title, the four application-identity texts the host shows, and whether the program runs in a GUI. Each node is
// a thin adaptor from the value stack to an operation of the language's core services or of the host side.
#pragma once

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_EXENode.h"
#include "lib/core/HV_TextStreamFormatter.h"

// The text of the String on top of the value stack, popped.
HVString TAMPopStringArgument();

// A built-in procedure of one String argument, handed to Setting::Apply. Setting also gives the dump text.
template <class Setting>
class TAMTextArgumentEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << Setting::DumpText; }
    void Execute() override
    {
        Child->Execute();
        Setting::Apply(TAMPopStringArgument());
    }
};

// The host's window title; the host ignores it.
struct TAMGUIMainWindowTitleSetting
{
    static constexpr const char* DumpText = "Set GUI Main Window Title";
    static void Apply(const HVString& Text);
};
// The four identity texts: TAMApplicationShortName, TAMApplicationLongName, TAMApplicationVersion and
// TAMApplicationBuild.
struct TAMApplicationShortNameSetting
{
    static constexpr const char* DumpText = "Set TAM Application Short Name";
    static void Apply(const HVString& Text);
};
struct TAMApplicationLongNameSetting
{
    static constexpr const char* DumpText = "Set TAM Application Long Name";
    static void Apply(const HVString& Text);
};
struct TAMApplicationVersionSetting
{
    static constexpr const char* DumpText = "Set TAM Application Version";
    static void Apply(const HVString& Text);
};
struct TAMApplicationBuildSetting
{
    static constexpr const char* DumpText = "Set TAM Application Build";
    static void Apply(const HVString& Text);
};

using SetGUIMainWindowTitleEXENode = TAMTextArgumentEXENode<TAMGUIMainWindowTitleSetting>;
using SetTAMApplicationShortNameEXENode = TAMTextArgumentEXENode<TAMApplicationShortNameSetting>;
using SetTAMApplicationLongNameEXENode = TAMTextArgumentEXENode<TAMApplicationLongNameSetting>;
using SetTAMApplicationVersionEXENode = TAMTextArgumentEXENode<TAMApplicationVersionSetting>;
using SetTAMApplicationBuildEXENode = TAMTextArgumentEXENode<TAMApplicationBuildSetting>;

// The host's beep.
class BeepEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// The results of the character built-ins: a String of one character, held by the node itself, which its next run
// overwrites.
class TAMCharacterResult
{
protected:
    // Makes the result the one character of the low byte of Code and pushes it.
    void PushCharacter(int Code);
    // Makes the result the empty text and pushes it.
    void PushNoCharacter();

private:
    StringBackingTAMObjectClass Result;
};

// The character the host reads; the empty text when the host has none to give.
class GetCharEXENode : public EXENode, private TAMCharacterResult
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// Child: an Integer code. The character of its low byte: 10 and 266 both give the line feed, 0 the character 0.
class GetCharFromASCIIEXENode : public OneChildEXENode, private TAMCharacterResult
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// True exactly when the core services' GUI mode is 1, which nothing in the system sets.
class InGUIModeEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};
