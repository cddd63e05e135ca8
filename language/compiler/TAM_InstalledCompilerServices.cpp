// The compiler's services to the runtime core, installed before the program starts. The build links this file
// into every program that links the compiler, so that no program that has a compiler runs without them.
#include "language/compiler/TAM_LexScanner.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CompilerServices.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringSubroutines.h"

#include <cstring>
#include <memory>

namespace
{
class CompilerServices : public TAMCompilerServices
{
public:
    bool IsUndefinedText(const HVString& Text) override
    {
        // Only a text that holds a question mark can begin with one. Most values hold none, and many (lists,
        // identifiers) begin with a character the scanner refuses, whose error would cost far more than the scan.
        if (std::memchr(Text.GetChars(), '?', static_cast<size_t>(Text.GetLength())) == nullptr)
            return false;
        const TAMTempErrorLoggerDisabler QuietScanner;
        TAMParserValue Token;
        int Code = 0;
        try
        {
            LexScanner Scanner(HVRemoveCarriageReturns(Text), Token);
            Code = Scanner.GetNextToken();
        }
        catch (const TAMCompilerErrorException&)
        {
            Code = 0;
        }
        delete Token.Node;
        return Code == '?';
    }

    EXENode* CompileSlotSource(const HVString& Source, TAMClassInfo* ContainingClass, const TAMType& SlotType) override
    {
        // A compile error of any kind, a circular reference among declarations included, leaves the node stack as
        // it was.
        const EXENodeStackScope Compilation;
        TAMCompileContext Context(nullptr, Source);
        SymbolTable& Symbols = Context.Symbols;
        std::unique_ptr<EXENode> Code;
        {
            std::unique_ptr<ASTNode> Tree(YaccParser(Source).ParseLanguageUnit());
            // Member names resolve against the instance's class; "self" and the result lie where the evaluation
            // puts them: self just below BP, the result below self.
            const ClassTAMType ContainingType(ContainingClass);
            Symbols.SetClassType(ContainingType);
            Symbols.EnterSubprogramScope();
            Symbols.AddIdentifier("self",
                                  new LocalVarIdInfo(ContainingType,
                                                     Symbols.AllocateParameterStorage(ContainingType.GetSize())),
                                  0, 0);
            // The return statements store into the current frame.
            const TAMGenericPointer Result = Symbols.AllocateParameterStorage(SlotType.GetSize());
            Symbols.SetResultAddress(TAMGenericPointer::MakeFrameRelative(Result.GetOffset(), 0));
            Symbols.SetResultType(SlotType);
            if (auto* Block = dynamic_cast<BlockASTNode*>(Tree.get()))
                Block->IsSubprogramBody = true;
            Tree->GenerateCode(Context);
            Symbols.LeaveScope();
            Code.reset(EXENodeStack.Pop());
            Symbols.SetClassType(VoidTAMType);
            HVAssertText(Compilation.GetMark() == EXENodeStack.GetMark(),
                         "OrigEXENodeStackMark == EXENodeStack.GetMark()");
        }
        return Code.release();
    }
};

// Installed for the whole run: the services stay in place until the program's static objects go.
class Installation
{
public:
    Installation() { TAMInstallCompilerServices(&Services); }
    ~Installation() { TAMInstallCompilerServices(nullptr); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    CompilerServices Services;
};

const Installation Installed;
}
