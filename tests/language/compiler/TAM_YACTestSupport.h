// Helpers of the scanner and parser tests: trees written as compact text, tokens as short words, and the
// language error a parse raises.
#pragma once

#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_LeafASTNodes.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HV_StringStream.h"
#include "tests/support/TestSupport.h"

#include <memory>
#include <string>

// A node as text: its printed name, constants marked (#5 an integer, ~0.5 a float, 'x' a string), and the
// children in parentheses, "null" for an empty slot. Internal nodes without children print their name alone.
inline std::string TreeText(const ASTNode* Node)
{
    if (Node == nullptr)
        return "null";
    HVStringStream Name;
    Node->PrintName(Name);
    std::string Text = HVString(Name).GetChars();
    switch (Node->GetKind())
    {
    case akIntegerConstant: Text = "#" + Text; break;
    case akFloatConstant: Text = "~" + Text; break;
    case akStringConstant: Text = "'" + Text + "'"; break;
    default: break;
    }
    auto* Mutable = const_cast<ASTNode*>(Node);
    const int N = Mutable->GetNumChildren();
    if (N == 0)
        return Text;
    Text += "(";
    for (int i = 0; i < N; ++i)
        Text += (i > 0 ? ", " : "") + TreeText(Mutable->GetChild(i));
    return Text + ")";
}

// The tree of Source read with Goal; the caller owns it.
inline std::unique_ptr<ASTNode> ParseText(int Goal, const char* Source)
{
    YaccParser Parser(Source);
    return std::unique_ptr<ASTNode>(Parser.Parse(Goal));
}

struct ParseError
{
    long Code = 0;   // 0 when the parse succeeded
    long Line = 0;
    long Column = 0;
    std::string Message;
};

inline ParseError ErrorOfParse(int Goal, const char* Source)
{
    ParseError Error;
    try
    {
        ParseText(Goal, Source);
    }
    catch (const TAMCompilerErrorException& E)
    {
        Error.Code = E.GetErrorCode();
        Error.Line = E.GetLine();
        Error.Column = E.GetColumn();
        Error.Message = (E.GetTitle() + " " + E.GetMessage()).GetChars();
    }
    return Error;
}
