// Helpers of the program object's tests: a folder of source files that the tests write and edit, a program list
// over them compiled by the one program object, and the output of the language captured while actions run.
#pragma once

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_Win32.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// The number, position and file of a language error.
struct ProgramError
{
    long Code = 0;
    long Line = 0;
    long Column = 0;
    std::string File;
    std::string Title;
    std::string Message;
};

class ProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TAMLoadUnitsDatabase();
        TAMInitRuntimeLibrary();
    }

    void SetUp() override
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        const ::testing::TestInfo* Test = ::testing::UnitTest::GetInstance()->current_test_info();
        Folder = std::string(Temp) + "tam_program_" + std::to_string(GetCurrentProcessId()) + "_" + Test->name() + "\\";
        CreateDirectoryA(Folder.c_str(), nullptr);
        SavedSink = TAMGetOutputFormatter().GetSink();
        TAMSetOutputSink(HVCreateStringStreamSink(Output));
    }

    void TearDown() override
    {
        TAMSetOutputSink(SavedSink);
        // Forgets the program, so that the next test starts from nothing.
        TAMGetProgram().SetProgramListFile("testprog.gam");
        for (const std::string& File : Files)
            DeleteFileA(File.c_str());
        RemoveDirectoryA(Folder.c_str());
    }

    // Writes a file of the folder. Each write gives the file a last-write time of its own, increasing, so that
    // the program sees every edit however quickly the test makes it.
    std::string Write(const std::string& Name, const std::string& Text)
    {
        const std::string Path = Folder + Name;
        {
            std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
            Out << Text;
        }
        Files.push_back(Path);
        HANDLE File = CreateFileA(Path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        FILETIME Now;
        GetSystemTimeAsFileTime(&Now);
        ULARGE_INTEGER Time{{Now.dwLowDateTime, Now.dwHighDateTime}};
        // An hour before now, one second further on with every write.
        Time.QuadPart = Time.QuadPart - 36000000000ULL + 10000000ULL * ++Writes;
        const FILETIME Written{Time.LowPart, Time.HighPart};
        SetFileTime(File, nullptr, nullptr, &Written);
        CloseHandle(File);
        return Path;
    }
    void Remove(const std::string& Name) { DeleteFileA((Folder + Name).c_str()); }

    // Writes the program list "program.gam" naming the files and compiles the program.
    void Compile(const std::string& ProgramList)
    {
        TAMGetProgram().SetProgramListFile(Write("program.gam", ProgramList).c_str());
        TAMGetProgram().CompileProgram();
    }
    // Runs the action; returns what it wrote.
    std::string Run(const char* Action)
    {
        Output = HVString();
        TAMGetProgram().ExecuteAction(Action);
        TAMGetOutputFormatter().Flush();
        return Output.GetChars();
    }
    // The language error that Action raises.
    static ProgramError ErrorOf(const std::function<void()>& Action)
    {
        try
        {
            Action();
        }
        catch (const TAMCompilerErrorException& E)
        {
            return {E.GetErrorCode(), E.GetLine(),         E.GetColumn(), E.GetDeclarationFileName().GetChars(),
                    E.GetTitle().GetChars(), E.GetMessage().GetChars()};
        }
        ADD_FAILURE() << "no language error";
        return {};
    }

    // A new instance of the program's class, in the global variable of that class's type.
    static void PutNewInstance(const char* Variable, const char* Class)
    {
        TAMClassInfo* Info = TAMGetProgram().FindClass(Class);
        ASSERT_NE(Info, nullptr) << Class;
        DecNode* Declaration = TAMGetProgram().FindDeclaration(Variable);
        ASSERT_NE(Declaration, nullptr) << Variable;
        void* Storage = Declaration->GetIdInfo()->GetAddress().GetAbsoluteAddress();
        static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(Storage))->Object =
            TAMObjectHandle(Info->CreateInstance());
    }

    std::string Folder;
    HVString Output;

private:
    HVStreamSink SavedSink;
    std::vector<std::string> Files;
    int Writes = 0;
};

// A program of one source file in which cases are made, saved and opened; the objects are let go at the end.
class CaseTest : public ProgramTest
{
protected:
    CaseTest(const char* aFileName, const char* aSource) : FileName(aFileName), Source(aSource) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        Write(FileName, Source);
        try
        {
            Compile("program Cases;\nuses '" + FileName + "';\n");
            Compiled = true;
        }
        catch (const HVException& Error)
        {
            FAIL() << Error.GetTitle().GetChars() << "\n" << Error.GetMessage().GetChars();
        }
    }
    void TearDown() override
    {
        if (Compiled)
            ForgetObjects();
        for (const std::string& Path : SavedFiles)
            DeleteFileA(Path.c_str());
        ProgramTest::TearDown();
    }

    // Lets every object go: objects that refer to each other keep each other alive until their slots are reset,
    // and the record of the frames an undefined value passed through keeps the objects of those frames. Every
    // global variable goes back to its first value.
    void ForgetObjects()
    {
        Held.clear();
        TAMGetProgram().ClearStackFrames();
        // Held while their slots are reset: a reset may drop the last reference on an object not reset yet.
        const HVArray<InstanceVMT*> Registered = InstanceVMT::GetRegisteredInstances();
        std::vector<TAMObjectHandle> Objects;
        for (int Index = 0; Index < Registered.GetLength(); ++Index)
            Objects.emplace_back(Registered[Index]);
        for (const TAMObjectHandle& Object : Objects)
            for (SlotClassMemberIterator Slots(Object.GetClassInfo(), 1); Slots.IsValid();)
                Object.GetInstanceVMT()->ResetSlot(Slots.GetNext());
        Objects.clear();
        for (auto Entry = TAMGetProgram().GetDeclarationIterator(); Entry.IsValid(); Entry.Advance())
            if (auto* Variable = dynamic_cast<GlobalVarIdInfo*>(Entry->Value->FindIdInfo()))
                Variable->ResetValue();
    }

    static std::string ReadFile(const std::string& Path)
    {
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // Saves the case into the file of the test's folder; its bytes.
    std::string Save(const std::string& Name)
    {
        const std::string Path = Folder + Name;
        SavedFiles.push_back(Path);
        TAMGetProgram().SaveStateToFile(HVFileName(Path.c_str()));
        return ReadFile(Path);
    }

    std::vector<TAMObjectHandle> Held;

private:
    std::string FileName;
    const char* Source;
    bool Compiled = false;
    std::vector<std::string> SavedFiles;
};

// A program of a file of declarations that every test of the fixture shares and a file that each test writes.
class ProgramWithDeclarationsTest : public ProgramTest
{
protected:
    explicit ProgramWithDeclarationsTest(const char* Declarations) : SharedDeclarations(Declarations) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        Write("declarations.tam", SharedDeclarations);
    }
    // Compiles the declarations with Source.
    void CompileWith(const std::string& Source)
    {
        Write("test.tam", Source);
        Compile("uses 'declarations.tam';\nuses 'test.tam';");
    }

private:
    const char* SharedDeclarations;
};
