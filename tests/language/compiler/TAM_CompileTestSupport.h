// Helpers of the code-generation tests: TAM source compiled as a code fragment is (a statement list in the frame of
// an anonymous routine, with its link word) over global variables, types and routines that the test declares,
// run on a fresh value stack with the output of write statements captured; expressions compiled alone for their
// type and errors, and run through an assignment for their value.
#pragma once

#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "lib/core/HV_StreamSink.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/compiler/TAM_UnitsTestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A code tree as text: each node's dump, its children in parentheses.
inline std::string CodeShape(EXENode* Node)
{
    if (Node == nullptr)
        return "null";
    HVStringStream Text;
    Node->Dump(Text);
    std::string Shape = HVString(Text).GetChars();
    const int N = Node->GetNumChildren();
    if (N == 0)
        return Shape;
    Shape += "(";
    for (int i = 0; i < N; ++i)
        Shape += (i > 0 ? ", " : "") + CodeShape(Node->GetChild(i));
    return Shape + ")";
}

// A formal parameter of a routine the test declares.
struct TestParameter
{
    const char* Name;
    TAMType Type;
};

class CompileTest : public RuntimeTest
{
protected:
    static void SetUpTestSuite() { TAMLoadUnitsDatabase(); }

    void SetUp() override
    {
        RuntimeTest::SetUp();
        SavedSink = TAMGetOutputFormatter().GetSink();
        Output = HVString();
        TAMSetOutputSink(HVCreateStringStreamSink(Output));
    }
    void TearDown() override
    {
        TAMSetOutputSink(SavedSink);
        FakeForgetDeclarations();
        Declarations.clear();
        RuntimeTest::TearDown();
    }

    // ---- What the compiled text sees ----

    // A global variable; Text, when given, is its first value as a state file would set it.
    void DeclareVariable(const char* Name, const TAMType& Type, const char* Text = nullptr)
    {
        Declare(Name, new GlobalVarIdInfo(Type));
        if (Text)
            SetValue(Name, Text);
    }
    void DeclareType(const char* Name, const TAMType& Type)
    {
        auto* Info = new TypeIdInfo;
        Info->SetTAMType(Type);
        Declare(Name, Info);
    }
    // A global procedure (ResultType Void) or function whose body is compiled from Body as a routine's body is.
    void DeclareRoutine(const char* Name, const std::vector<TestParameter>& Parameters, const TAMType& ResultType,
                        const char* Body)
    {
        auto* Info = new SubroutineIdInfo(ResultType == VoidTAMType ? decProcedure : decFunction);
        Info->SetTAMType(ResultType);
        Info->SetNestLevel(1);
        DecNode& Declaration = Declare(Name, Info);
        Info->SetCompiledBody(CompileBody(Declaration, TAMType(), Parameters, ResultType, Body));
        SetParameterTypes(*Info, Parameters);
    }
    // A member of Class with its body compiled from Body as a member body is: self below the parameters.
    void DeclareMember(FakeClass& Class, const TAMType& ClassType, const char* Name, DecCategory Category,
                       const std::vector<TestParameter>& Parameters, const TAMType& ResultType, const char* Body)
    {
        ClassMemberInfo* Member = Category == decProcedureMember ? Class.AddProcedure(Name, nullptr)
                                  : Category == decSlotMember    ? Class.AddSlot(Name, ResultType, nullptr)
                                                                 : Class.AddFunction(Name, ResultType, nullptr);
        auto* Info = static_cast<ClassMemberIdInfo*>(Member->GetParentIdInfo());
        SetParameterTypes(*Info, Parameters);
        Info->SetCompiledBody(
            CompileBody(*static_cast<DecNode*>(Member->ParentDecNode), ClassType, Parameters, ResultType, Body));
    }
    // Sets a global variable from text, as a state file would.
    void SetValue(const char* Name, const char* Text)
    {
        static_cast<GlobalVarIdInfo*>(Find(Name)->GetIdInfo())->ParseValue(Text);
    }
    // Makes the global variable of a class type refer to Object.
    void SetObject(const char* Name, const TAMObjectHandle& Object)
    {
        void* Storage = Find(Name)->GetIdInfo()->GetAddress().GetAbsoluteAddress();
        static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(Storage))->Object = Object;
    }
    // The value of a global variable as text.
    HVString ValueOf(const char* Name)
    {
        DecNode* Declaration = Find(Name);
        return Declaration ? static_cast<GlobalVarIdInfo*>(Declaration->GetIdInfo())->FormatValue(HVString())
                           : HVString("<undeclared>");
    }

    // ---- Compiling and running fragments ----

    // The code of Source compiled as a code fragment; a compile error propagates.
    EXETree Compile(const char* Source) { return TAMCompileCodeFragment(Source); }
    // Compiles and runs Source as the host runs code; returns what it wrote.
    HVString Run(const char* Source)
    {
        const EXETree Code = Compile(Source);
        Output = HVString();
        {
            const TAMHostEntry Entry;
            Code.Execute();
        }
        EXPECT_EQ(SP, Base) << Source;
        return Output;
    }
    // The language error that compiling and running Source raises.
    RaisedError ErrorOf(const char* Source)
    {
        return ErrorRaisedBy([&] { Run(Source); });
    }
    // Checks the number and position of an error that Source raised.
    static void ExpectErrorAt(const RaisedError& Error, long Code, long Line, long Column, const char* Source)
    {
        EXPECT_EQ(Error.Code, Code) << Source;
        EXPECT_EQ(Error.Line, Line) << Source;
        EXPECT_EQ(Error.Column, Column) << Source;
    }

    // ---- Expressions ----

    struct Evaluation
    {
        HVString TypeName;
        HVString Value;
    };
    // The type of Expression compiled alone in a fragment's frame, and its value, formatted as the type formats
    // values, assigned to a global of that type.
    Evaluation Evaluate(const char* Expression)
    {
        const TAMType Type = TypeOf(Expression);
        DeclareVariable("Result", Type);
        const HVString Statement = HVString("Result := ") + Expression;
        Run(Statement.GetChars());
        return {Type.GetName(), ValueOf("Result")};
    }
    // The type an expression compiles to; the node stack is left as it was.
    TAMType TypeOf(const char* Expression)
    {
        const long Mark = EXENodeStack.GetMark();
        YaccParser Parser(Expression);
        std::unique_ptr<ASTNode> Tree(Parser.Parse(YaccParser::pgExpression));
        TAMCompileContext Context(nullptr, Parser.GetSource());
        Context.Symbols.EnterSubprogramScope();
        Context.Symbols.AllocateLocalStorage(TAMPointerCellSize);
        try
        {
            Context.Symbols.EnterStatementScope();
            Tree->GenerateCode(Context);
            Context.Symbols.LeaveScope();
        }
        catch (...)
        {
            EXENodeStack.DeleteToMark(Mark);
            throw;
        }
        EXENodeStack.DeleteToMark(Mark);
        return Tree->GetType();
    }
    // The language error that compiling Expression alone raises.
    RaisedError ExpressionErrorOf(const char* Expression)
    {
        return ErrorRaisedBy([&] { TypeOf(Expression); });
    }

    HVString Output;

private:
    DecNode& Declare(const char* Name, IdentifierInfo* Info)
    {
        auto Declaration = std::make_unique<DecNode>();
        Declaration->SetName(HVString(Name).GetLowerCase());
        Declaration->SetIdInfo(Info);
        Declaration->SetState(DecNode::OK);
        FakeDeclare(Declaration.get());
        // A name declared again replaces the earlier declaration.
        for (auto& Earlier : Declarations)
            if (Earlier->GetName() == Declaration->GetName())
            {
                Earlier = std::move(Declaration);
                return *Earlier;
            }
        Declarations.push_back(std::move(Declaration));
        return *Declarations.back();
    }
    DecNode* Find(const char* Name)
    {
        for (const auto& Declaration : Declarations)
            if (Declaration->GetName() == HVString(Name).GetLowerCase())
                return Declaration.get();
        return nullptr;
    }
    static void SetParameterTypes(SubroutineIdInfo& Info, const std::vector<TestParameter>& Parameters)
    {
        Info.SetNumParameters(static_cast<int>(Parameters.size()));
        for (size_t i = 0; i < Parameters.size(); ++i)
            Info.SetParameterType(static_cast<int>(i), Parameters[i].Type);
    }
    // A routine's frame: the link word at BP (none for a member), the parameters below BP with the last one
    // nearest, self below them for a member, the result below all.
    static EXETree CompileBody(DecNode& Declaration, const TAMType& ClassType,
                               const std::vector<TestParameter>& Parameters, const TAMType& ResultType,
                               const char* Body)
    {
        YaccParser Parser(Body);
        std::unique_ptr<ASTNode> Tree(Parser.ParseLanguageUnit());
        TAMCompileContext Context(&Declaration, Parser.GetSource());
        SymbolTable& Symbols = Context.Symbols;
        const bool IsMember = !(ClassType == VoidTAMType);
        Symbols.SetClassType(ClassType);
        Symbols.EnterSubprogramScope();
        if (IsMember)
            Symbols.AddIdentifier("self", new LocalVarIdInfo(ClassType, Symbols.AllocateParameterStorage(
                                                                            ClassType.GetSize())),
                                  0, 0);
        else
            Symbols.AllocateLocalStorage(TAMPointerCellSize);
        for (auto Parameter = Parameters.rbegin(); Parameter != Parameters.rend(); ++Parameter)
            Symbols.AddIdentifier(Parameter->Name,
                                  new LocalVarIdInfo(Parameter->Type,
                                                     Symbols.AllocateParameterStorage(Parameter->Type.GetSize())),
                                  0, 0);
        if (!(ResultType == VoidTAMType))
        {
            const TAMGenericPointer Result = Symbols.AllocateParameterStorage(ResultType.GetSize());
            Symbols.SetResultAddress(TAMGenericPointer::MakeFrameRelative(Result.GetOffset(), 0));
            Symbols.SetResultType(ResultType);
        }
        static_cast<BlockASTNode*>(Tree.get())->IsSubprogramBody = true;
        const long Mark = EXENodeStack.GetMark();
        try
        {
            Tree->GenerateCode(Context);
            Symbols.LeaveScope();
        }
        catch (...)
        {
            EXENodeStack.DeleteToMark(Mark);
            throw;
        }
        return EXETree(EXENodeStack.Pop());
    }

    HVStreamSink SavedSink;
    std::vector<std::unique_ptr<DecNode>> Declarations;
};
