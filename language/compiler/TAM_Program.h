// The program object: the one object of the process that owns the compiled program. It knows the program-list
// file that describes the model, the source files the list names and when each was last read, and every top-level
// declaration under its lower-cased name. RefreshProgram brings the compiled program up to date on demand: it
// re-reads only the files that changed, recompiles what they declare and every declaration compiled against what
// changed, deletes what disappeared, checks that every class member has a body and caches the run-time library's
// base classes. Actions and code fragments run through it.
//
// Compiled code refers directly to the code and storage of the declarations it used, and instances to their class
// and its members' code. A refresh therefore never leaves either pointing at freed memory: every declaration that
// used a re-read or deleted one is compiled again, and what a replaced declaration owned is kept, cleared of its
// values, for as long as any instance lives that may still reach it (instances made before an edit keep the class
// they were made of). Files that change while TAM code runs are read at the first refresh after it.
#pragma once

#include "language/compiler/TAM_DecNode.h"
#include "language/runtime/TAM_ProgramServices.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Functor.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

#include <vector>

class DecNode;
class EXETree;
class HVFileName;
class HVTextStreamFormatter;
class TAMCompilerErrorException;
class IdentifierInfo;
class InstanceVMT;
class TAMClassInfo;

class TAMProgram : public TAMProgramServices
{
public:
    // The resource that holds the run-time library's source, as the declaration splitter names it.
    static constexpr const char* RuntimeLibraryFileName = "RESOURCE:TAMGUI_TAMRTLIB";

    // Installs itself as the program services; the program list is "testprog.gam" until one is set.
    TAMProgram();
    TAMProgram(const TAMProgram&) = delete;
    TAMProgram& operator=(const TAMProgram&) = delete;
    ~TAMProgram() override;

    // ---- Loading and refresh ----
    // Forgets every declaration and file time and takes Name as the program list; its directory becomes the first
    // place where the list's files are looked for, the current directory the second.
    void SetProgramListFile(const HVString& Name);
    const HVString& GetProgramListFileName() const { return ProgramListFileName; }
    // Forgets every declaration and file time, then reads and compiles the whole program.
    void CompileProgram();
    // Brings the program up to date (see the top of this file). A compile error propagates as the declaration's
    // TAMCompilerErrorException: later pending declarations stay pending and the next refresh tries them again.
    void RefreshProgram();
    // The program statement's name; nothing reads it.
    void SetProgramName(const HVString& Name) { ProgramName = Name; }
    const HVString& GetProgramName() const { return ProgramName; }
    // A source file the program list names, read at the next refresh.
    void AddProgramFile(const HVString& FileName);
    HVReadOnlyIterator<HVString> GetTAMFileSearchPathIterator() const;
    HVReadOnlyIterator<HVString> GetNAMFileSearchPathIterator() const;

    // ---- Declarations ----
    // Any letter case.
    DecNode* FindDeclaration(const HVString& Name) const;
    DecNode* FindOrCreateDeclaration(const HVString& Name);
    // The compiler's route to a global name: the declaration compiled first when it is not, recorded as a
    // dependency of the declaration being compiled; null when the name is not declared.
    IdentifierInfo* LookupDeclaration(const HVString& Name, int Line, int Column) override;
    // The declaration of the name, compiled now when its compilation is pending (a refresh that failed left it
    // out): that compile error propagates, so that what needs the declaration reports why it is missing. Null when
    // the name is not declared.
    DecNode* FindCompiledDeclaration(const HVString& Name);
    // The class declared under the name; null when the name is not declared or is no compiled class.
    TAMClassInfo* FindClass(const HVString& Name) const;
    // The same, the class's declaration compiled first as FindCompiledDeclaration does.
    TAMClassInfo* LookupClass(const HVString& Name);
    // The same, asserting "DN" (declared), "IDI" (compiled) and "CIDI" (a class).
    TAMClassInfo* GetClassByName(const HVString& Name) const;
    // The name is declared and compiled as an action.
    bool IsAction(const HVString& Name) const;
    // Every declaration under its lower-cased name, in map order.
    HVReadOnlyIterator<HVMapKeyValuePair<HVString, DecNode*>> GetDeclarationIterator() const;

    // ---- The run-time library's classes, cached by the last refresh ----
    // The root of the class tree; null while it is not compiled (after a failed refresh).
    TAMClassInfo* GetTopLevelBaseClass() const;
    TAMClassInfo* GetExceptionClass() override;
    TAMClassInfo* GetUndefinedValueExceptionClass() override;

    // ---- Running ----
    // Refreshes the program and runs the action: error 38 when the name is no action. A TAM exception that no
    // handler caught becomes the HVException "Uncaught user-defined TAM exception"; other errors propagate.
    void ExecuteAction(const HVString& ActionName);
    // Compiles Source as a statement list in a frame of its own and runs it; returns a parser over the values it
    // sent with __SendString, __SendFloat and __SendInteger, in the order sent. A language error of the fragment
    // is logged with the fragment's text, shown through the code-fragment error callback and ends the caller's
    // operation with HVCancelCurrentOperationException. Fragments do not nest.
    HVBinaryStreamParser ExecuteCodeFragment(const HVString& Source);

    // Writes a language error for a reader: its text, number and place as the error writes itself; an error of
    // running code, which has no place of its own, is placed at the line of the innermost declaration it passed
    // through, and every declaration it passed through is listed, innermost first. Must be called before
    // anything else clears the record of stack frames.
    void WriteErrorReport(HVTextStreamFormatter& F, const TAMCompilerErrorException& Error) const;

    // ---- Cases (TAM_StateSaver, TAM_ProcessTAMCommandStream) ----
    // Every object, then every global variable, as a command stream.
    void WriteState(HVTextStreamFormatter& F);
    // Writes the state into the file, sorted; the file is replaced only by a complete state.
    void SaveStateToFile(const HVFileName& Name) override;
    // ProcessTAMCommandsFromFile.
    void ProcessCommandsFromFile(const HVFileName& Name, bool ShowProgress) override;
    // The setvar command: the global variable's value read from Text, replaced only when the whole text reads.
    // Error 98 "Global variable name expected." when Name is no compiled global variable; the type's errors.
    void SetGlobalVariable(const HVString& Name, const HVString& Text);

    // ---- The record of stack frames (TAMGetStackFrameRecord) ----
    void ClearStackFrames() { TAMGetStackFrameRecord().ClearStackFrames(); }
    void RecordStackFrame(long Line, DecNode* Declaration, long LevelsNested)
    {
        TAMGetStackFrameRecord().RecordStackFrame(Line, Declaration, LevelsNested);
    }
    void DeactivateStackFrameLogging() { TAMGetStackFrameRecord().DeactivateStackFrameLogging(); }
    void ReactivateStackFrameLogging() { TAMGetStackFrameRecord().ReactivateStackFrameLogging(); }
    long GetNumStackFrames() const { return TAMGetStackFrameRecord().GetNumStackFrames(); }
    // The program records only its own declarations.
    void GetStackFrame(long Index, long& Line, DecNode*& Declaration, InstanceVMT*& Instance) const
    {
        TAMDeclaration* Recorded = nullptr;
        TAMGetStackFrameRecord().GetStackFrame(Index, Line, Recorded, Instance);
        Declaration = static_cast<DecNode*>(Recorded);
    }

private:
    // The run-time library's class, compiled now when a failed refresh left it out; its compile error else.
    TAMClassInfo* CompileLibraryClass(const HVString& Name);
    struct FileTime
    {
        // When the program last read the file (the listed-file time until then), and the file's own last-write
        // time seen then.
        HVPointInTime ReadAt;
        HVPointInTime WrittenAt;
    };
    // Identifier information and declarations that a refresh replaced or deleted while instances lived.
    struct RetiredDeclarations
    {
        std::vector<IdentifierInfo*> IdInfos;
        std::vector<DecNode*> Declarations;
    };

    void ResetRunState();
    // A run-time error that came from a slot's value (its own, or one its calculation read) is told where: the
    // innermost slot it passed through and that slot's object are added to its message, after the error's own
    // text, so that every display of the error (the error box, the log, tamrun) shows them.
    void AddSlotOfError(TAMCompilerErrorException& Error);
    // Deletes every declaration; what instances may still reach is retired instead.
    void DeleteAllDeclarations();
    bool HasFileChanged(const HVString& FileName) const;
    // The same for a file that has an entry, giving the last-write time it compared.
    bool HasFileChanged(const HVString& FileName, HVPointInTime& Written) const;
    void RecordFileRead(const HVString& FileName);
    // Records a read of a file whose last-write time was seen when it was checked.
    void RecordFileRead(const HVString& FileName, const HVPointInTime& Written);
    void ParseProgramList();
    // Reads the declarations of a file or resource into their nodes; returns them.
    void ReadDeclarations(const HVString& FileName, std::vector<DecNode*>& Read);
    // Re-reads the files that changed and deletes the declarations they no longer hold; every declaration
    // compiled against one of them is made pending.
    void ReloadChangedFiles();
    // Makes Changed and every declaration compiled against any of them (directly or not) pending, and disposes
    // of what they held; deletes the declarations in Deleted.
    void InvalidateDeclarations(std::vector<DecNode*> Changed, const std::vector<DecNode*>& Deleted);
    // Releases what replaced declarations held, or keeps it while instances live.
    void DisposeOf(std::vector<IdentifierInfo*> IdInfos, std::vector<DecNode*> Declarations);
    // Frees what was kept once no instance lives.
    void FreeRetiredDeclarations();
    void CompilePendingDeclarations();
    void CheckMemberImplementations();
    void CacheBaseClasses();

    HVString ProgramListFileName;
    HVString ProgramName;
    HVMap<HVString, FileTime> FileTimes{251};
    HVMap<HVString, DecNode*> Declarations{2003};
    TAMClassInfo* TopLevelBaseClass = nullptr;
    TAMClassInfo* ExceptionClass = nullptr;
    TAMClassInfo* UndefinedValueExceptionClass = nullptr;
    HVList<HVString> TAMFileSearchPath;
    HVList<HVString> NAMFileSearchPath;
    // The run-time library is read at the first refresh.
    bool RuntimeLibraryPending = true;
    RetiredDeclarations Retired;
    TAMProgramServices* PreviousServices;
};

// The one program object, made on first use.
TAMProgram& TAMGetProgram();

// Compiles Source as a code fragment: a statement list in the frame of an anonymous routine (its var declarations
// are that frame's locals, its link word the first cell), against the declarations the installed program services
// know. A compile error propagates with the code-node stack as it was.
EXETree TAMCompileCodeFragment(const HVString& Source);

// What the host does when a code fragment fails: shows the title and message (the workbench's error box). Without
// one installed the error is only logged.
using TAMCodeFragmentErrorCallback = HVFunctor<void(const HVString& Title, const HVString& Message)>;
void TAMSetCodeFragmentErrorCallback(const TAMCodeFragmentErrorCallback& Callback);
