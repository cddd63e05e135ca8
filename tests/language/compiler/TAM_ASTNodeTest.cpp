// The syntax tree base: list flattening, the tree dump, child slots, conversions of child code, operand checks,
// the code of constants and literals, and the masking of a declaration's text.
#include "language/compiler/TAM_BinaryOperatorASTNodes.h"
#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXETree.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStencil.h"
#include "tests/language/compiler/TAM_UnitsTestSupport.h"
#include "tests/language/compiler/TAM_YACTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace
{
// Returns a new node that belongs to nobody until the caller puts it in a child slot.
ASTNode* Name(const char* Text) { return new IdentifierASTNode(Text); }

// Fills slots 0 and 1 of Separator and returns the same pointer, so calls nest: a Pair passed as
// Left builds the left-leaning chain that the flattening tests start from.
ASTNode* Pair(ASTNode* Separator, ASTNode* Left, ASTNode* Right)
{
    Separator->SetChild(0, Left);
    Separator->SetChild(1, Right);
    return Separator;
}

// A node of three slots that exposes the operations the node classes use on their children.
class Holder : public ThreeChildASTNode
{
public:
    // This name heads the expected tree texts and dumps, and the failure message of an undefined
    // operation must contain it.
    HVString GetNodeName() const override { return "Holder"; }
};

TEST(ASTNode, FlattenListPutsTheElementsInSourceOrder)
{
    Holder H;
    H.SetChild(0, Name("X"));
    // The chain is ((A, B), C) in slot 1. Flattening puts A, B and C in slots 1 to 3 and moves Y
    // from slot 2 to slot 4, so the three slots become five.
    H.SetChild(1, Pair(new CommaASTNode, Pair(new CommaASTNode, Name("A"), Name("B")), Name("C")));
    H.SetChild(2, Name("Y"));
    H.FlattenList(1);
    EXPECT_EQ(TreeText(&H), "Holder(X, A, B, C, Y)");

    // A mix of separators is one chain; a separator in child 1 stays an element.
    Holder Mixed;
    // The chain is followed through child 0 only: the semicolon leads to the comma over A and B,
    // while the comma over C and D is a right child and becomes the third element whole. The two
    // empty slots move behind the elements and stay null.
    Mixed.SetChild(0, Pair(new SemicolonASTNode, Pair(new CommaASTNode, Name("A"), Name("B")),
                           Pair(new CommaASTNode, Name("C"), Name("D"))));
    Mixed.FlattenList(0);
    EXPECT_EQ(TreeText(&Mixed), "Holder(A, B, ,(C, D), null, null)");

    // A single element or an empty slot is left alone.
    Holder Single;
    Single.SetChild(1, Name("A"));
    Single.FlattenList(1);
    Single.FlattenList(2);
    EXPECT_EQ(TreeText(&Single), "Holder(null, A, null)");
}

TEST(ASTNode, DumpTreeDrawsTheBranches)
{
    Holder H;
    // No code is generated before the dump, so the names and the addition still show Void, while
    // the integer constant has its type from construction.
    H.SetChild(0, Pair(new AddASTNode, Name("A"), new IntegerConstantASTNode(2)));
    H.SetChild(1, new NoOpASTNode);
    EXPECT_EQ(H.DumpTreeToString(), HVString("Holder :Void\n"
                                             "|-- + :Void\n"
                                             "|   |-- A :Void\n"
                                             "|   '-- 2 :Integer\n"
                                             "|-- NoOp :Void\n"
                                             "'-- null\n"));
}

TEST(ASTNode, ChildSlotsAreCheckedAndGrowOnly)
{
    const ExpectedAssertions AssertionsUnderTest;
    Holder H;
    // Three slots make 0 to 2 the valid indexes, so 3 is the first one refused.
    EXPECT_THROW(H.GetChild(3), HVException);
    EXPECT_THROW(H.SetNumChildren(2), HVException);
    H.SetNumChildren(5);
    EXPECT_EQ(H.GetNumChildren(), 5);
    EXPECT_EQ(H.GetChild(4), nullptr);
    // A node that does not define an operation fails naming itself.
    try
    {
        TAMCompileContext Context(nullptr, "");
        H.GenerateCode(Context);
        // Reached only if GenerateCode returns normally; without it a missing exception would let
        // the test pass unnoticed.
        FAIL();
    }
    catch (const HVException& E)
    {
        EXPECT_TRUE(E.GetMessage().Contains("GenerateCode")) << E.GetMessage().GetChars();
        EXPECT_TRUE(E.GetMessage().Contains("Holder")) << E.GetMessage().GetChars();
    }
}

// EXENodeStack is shared by all tests, so it is emptied before and after each one. Tests here
// compare GetMark() with absolute counts, which nodes left by an earlier test, or by a compile
// error halfway, would upset.
class CodeTest : public ::testing::Test
{
protected:
    void SetUp() override { EXENodeStack.DeleteAll(); }
    void TearDown() override { EXENodeStack.DeleteAll(); }
    TAMCompileContext Context{nullptr, ""};
};

TEST_F(CodeTest, ConstantsAndLiteralsPushOneNodeEach)
{
    IntegerConstantASTNode Integer(7);
    FloatConstantASTNode Float(2.5f);
    StringConstantASTNode String("abc");
    TrueASTNode True;
    NoOpASTNode NoOp;
    // Counting from a mark shows what the five calls add together: four nodes, because NoOp pushes
    // none.
    const long Mark = EXENodeStack.GetMark();
    Integer.GenerateCode(Context);
    Float.GenerateCode(Context);
    String.GenerateCode(Context);
    True.GenerateCode(Context);
    NoOp.GenerateCode(Context);
    ASSERT_EQ(EXENodeStack.GetNumAboveMark(Mark), 4);
    EXPECT_TRUE(True.GetType() == BooleanTAMType);
    EXPECT_TRUE(String.GetType() == StringTAMType);
    EXPECT_TRUE(NoOp.GetType() == VoidTAMType);
    // GetFromTop counts back from 0 at the last push: True is 0, String 1, Float 2, Integer 3. A
    // cast to a reference throws if the node is of another class, so a wrong order can't pass.
    EXPECT_EQ(dynamic_cast<IntegerConstantEXENode&>(*EXENodeStack.GetFromTop(3)).GetValue(), 7);
    EXPECT_EQ(dynamic_cast<FloatConstantEXENode&>(*EXENodeStack.GetFromTop(2)).GetValue(), 2.5f);
    EXPECT_EQ(dynamic_cast<BooleanConstantEXENode&>(*EXENodeStack.GetFromTop(0)).GetValue(), 1);
}

TEST_F(CodeTest, TimeAndDateOfAConstantTextAreConvertedNow)
{
    TimeASTNode Time;
    Time.SetChild(0, new StringConstantASTNode("2:30 PM"));
    Time.SetLocation(3, 9);
    Time.GenerateCode(Context);
    // One node in all: the operand's text leaves no node of its own beside the time constant.
    ASSERT_EQ(EXENodeStack.GetMark(), 1);
    EXPECT_TRUE(Time.GetType() == TimeTAMType);
    EXPECT_EQ(dynamic_cast<TimeConstantEXENode&>(*EXENodeStack.GetFromTop(0)).GetValue().GetMillisecondsSinceMidnight(),
              (14 * 60 + 30) * 60 * 1000);

    DateASTNode Date;
    Date.SetChild(0, new StringConstantASTNode("July 4 1999"));
    // The time constant is still on the stack; the date lands above it, hence index 0 below.
    Date.GenerateCode(Context);
    HVDate Expected;
    Expected.SetDMY(4, 7, 1999);
    EXPECT_TRUE(dynamic_cast<DateConstantEXENode&>(*EXENodeStack.GetFromTop(0)).GetValue() == Expected);

    // An illegal constant text is a compile-time error at the node.
    DateASTNode Bad;
    Bad.SetChild(0, new StringConstantASTNode("July 4 99"));
    Bad.SetLocation(5, 2);
    const RaisedError Raised = ErrorRaisedBy([&] { Bad.GenerateCode(Context); });
    EXPECT_EQ(Raised.Code, 64);
    EXPECT_EQ(Raised.Line, 5);
    EXPECT_EQ(Raised.Column, 2);
}

TEST_F(CodeTest, TimeOfATextKnownOnlyAtRunTimeConvertsThen)
{
    // A String operand that is not a constant text, as a variable would be.
    class StringValue : public LeafASTNode
    {
    public:
        // Reports a kind other than a string constant's, so the conversion can't be done while
        // compiling.
        int GetKind() const override { return akIdentifier; }
        void PrintName(HVTextStreamFormatter& F) const override { F << "StringValue"; }
        void GenerateCode(TAMCompileContext&) override
        {
            // Code generation owes the parent two things: one node on the stack and the type of
            // its value.
            EXENodeStack.Push(new StringConstantEXENode("10:15"));
            Type = StringTAMType;
        }
    };
    TimeASTNode Time;
    Time.SetChild(0, new StringValue);
    Time.GenerateCode(Context);
    // Still one node, now the conversion, in the place of the operand's string node.
    ASSERT_EQ(EXENodeStack.GetMark(), 1);
    EXPECT_NE(dynamic_cast<StringToTimeEXENode*>(EXENodeStack.GetFromTop(0)), nullptr);

    TimeASTNode NotText;
    NotText.SetChild(0, new IntegerConstantASTNode(3));
    EXPECT_EQ(ErrorRaisedBy([&] { NotText.GenerateCode(Context); }).Code, 62);
}

TEST_F(CodeTest, ConvertChildConvertsInPlaceOrNotAtAll)
{
    Holder H;
    H.SetChild(0, new IntegerConstantASTNode(1));
    H.SetChild(1, new FloatConstantASTNode(2.0f));
    H.SetChild(2, new StringConstantASTNode("x"));
    // Leaves Integer at 2 from the top, Float at 1 and String at 0, the positions the checks below
    // rely on.
    H.GenerateChildrenCode(Context);
    EXENode* Float = EXENodeStack.GetFromTop(1);

    // Equal types: nothing happens.
    H.ConvertChild(1, FloatTAMType, false);
    EXPECT_EQ(EXENodeStack.GetFromTop(1), Float);

    // Integer to Float: a conversion node takes the child's place, its siblings stay where they were.
    H.ConvertChild(0, FloatTAMType, false);
    EXPECT_TRUE(H.GetChild(0)->GetType() == FloatTAMType);
    EXPECT_EQ(EXENodeStack.GetFromTop(1), Float);
    // The node at the integer's old position now has one child, the code it converts.
    EXPECT_EQ(EXENodeStack.GetFromTop(2)->GetNumChildren(), 1);

    // No conversion exists: error 47 naming both types.
    try
    {
        H.ConvertChild(2, IntegerTAMType, false);
        FAIL();
    }
    catch (const TAMCompilerErrorException& E)
    {
        EXPECT_EQ(E.GetErrorCode(), 47);
    }
}

TEST_F(CodeTest, OperandChecksNameTheNodeAndTheType)
{
    // Runs one check on a fresh node with Operand in slot 0. No code is generated first, so the
    // operands must be constants, which know their type already. A check that passes gives a
    // default ParseError, whose code is 0.
    auto Check = [](ASTNode* Operand, void (InternalASTNode::*Checker)(int)) {
        NotASTNode Node;
        Node.SetLocation(3, 9);
        Node.SetChild(0, Operand);
        try
        {
            (Node.*Checker)(0);
            return ParseError();
        }
        catch (const TAMCompilerErrorException& E)
        {
            return ParseError{E.GetErrorCode(), E.GetLine(), E.GetColumn(), E.GetMessage().GetChars()};
        }
    };
    EXPECT_EQ(Check(new StringConstantASTNode("a"), &InternalASTNode::CheckChildNumeric).Code, 9);
    EXPECT_EQ(Check(new FloatConstantASTNode(1), &InternalASTNode::CheckChildInteger).Code, 12);
    EXPECT_EQ(Check(new IntegerConstantASTNode(1), &InternalASTNode::CheckChildFloat).Code, 13);
    EXPECT_EQ(Check(new IntegerConstantASTNode(1), &InternalASTNode::CheckChildString).Code, 62);
    const ParseError Boolean = Check(new IntegerConstantASTNode(1), &InternalASTNode::CheckChildBoolean);
    EXPECT_EQ(Boolean.Code, 23);
    // The position is the one set on the checking node; the operand was given none.
    EXPECT_EQ(Boolean.Line, 3);
    EXPECT_EQ(Boolean.Column, 9);
    EXPECT_NE(Boolean.Message.find("Not"), std::string::npos) << Boolean.Message;
    EXPECT_NE(Boolean.Message.find("Integer"), std::string::npos) << Boolean.Message;
    EXPECT_EQ(Check(new IntegerConstantASTNode(1), &InternalASTNode::CheckChildNumeric).Code, 0);
}
}

namespace
{
TEST(SourceRange, KeepWidensOverBlanksAndOneLineEnd)
{
    //                          0123456789
    HVStringStencil Stencil(HVString("x;  body  \r\n\r\ny"));
    // The range 4 to 8 is "body", its end exclusive. It widens left to the semicolon and right
    // over two blanks and the first line end, taking \r\n as one; the second line end is dropped.
    KeepSourceRange(Stencil, 4, 8);
    EXPECT_EQ(Stencil.GetMaskedText(), "  body  \r\n");
}

TEST(SourceRange, RemoveTakesSemicolonsBlanksAndTheLineComment)
{
    HVStringStencil Stencil(HVString("a\nOption = 1; // note\nb"));
    // The range ends before the semicolon at 12. Removal runs on through the comment but stops at
    // the line end, so an empty line remains between a and b.
    RemoveSourceRange(Stencil, 2, 12);
    EXPECT_EQ(Stencil.GetMaskedText(), "a\n\nb");

    HVStringStencil Slash(HVString("Option=1 /x"));
    RemoveSourceRange(Slash, 0, 8);
    EXPECT_EQ(Slash.GetMaskedText(), "x");
}
// The text a masking walk over a declaration leaves.
HVString MaskedDeclaration(const char* Source, unsigned Flags)
{
    YaccParser Parser(Source);
    std::unique_ptr<ASTNode> Tree(Parser.ParseDeclaration());
    // The stencil is made from the parser's own source, the text that the tree was parsed from.
    HVStringStencil Stencil(Parser.GetSource());
    Tree->MaskSourceText(Stencil, Flags);
    return Stencil.GetMaskedText();
}

// Flag 1 strips the outermost header and end line, flag 2 removes member options, 3 does both and
// 0 leaves the text whole.
TEST(MaskSourceText, KeepsTheOutermostBodyAndDropsMemberOptions)
{
    EXPECT_EQ(MaskedDeclaration("action Go;\n  N := 1;\n  N := 2\nend action;", 1),
              HVString("  N := 1;\n  N := 2\n"));
    // Only the outermost routine's header goes; a routine declared inside it stays as written.
    EXPECT_EQ(
        MaskedDeclaration("procedure P;\n  procedure Q;\n    N := 1\n  end procedure;\n  Q\nend procedure;", 1),
        "  procedure Q;\n    N := 1\n  end procedure;\n  Q\n");
    const char* Member = "function Box.Size: integer;\n"
                         "  MemberOption <Label, 'Size'>; // shown as\n"
                         "  return 2\n"
                         "end function;";
    // The option goes with what trails it on its line; the blanks before it and the line end stay.
    EXPECT_EQ(MaskedDeclaration(Member, 3), "  \n  return 2\n");
    // With flag 2 alone the header and end line stay, and only the option and its comment go.
    EXPECT_EQ(MaskedDeclaration(Member, 2), "function Box.Size: integer;\n  \n  return 2\nend function;");
    EXPECT_EQ(MaskedDeclaration(Member, 0), HVString(Member));
}
} // namespace
