// The nodes of single tokens: identifiers and constants with their values, the keyword and punctuation markers
// the grammar uses, the type-name words, the Boolean literals, the empty statement, and the Time and Date
// literals.
#pragma once

#include "language/compiler/TAM_ASTNode.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include <cstdint>

class LocalVarIdInfo;

// ---- Values -------------------------------------------------------------------------------------------------

class IdentifierASTNode : public LeafASTNode
{
public:
    explicit IdentifierASTNode(const HVString& aName) : Name(aName) {}
    int GetKind() const override { return akIdentifier; }
    void PrintName(HVTextStreamFormatter& F) const override;
    HVString GetText() const override { return Name; }
    // The load of a variable's value or address, as the access mode asks, or the call of a routine or member
    // named without arguments.
    void GenerateCode(TAMCompileContext& Context) override;
    // The type a type or class name denotes (error 43 for other names).
    TAMType EvaluateType(TAMCompileContext& Context) override;
    // The local variable or parameter whose value the code loads; null for other names. Valid while the scope
    // that declares it is open.
    LocalVarIdInfo* GetLoadedLocal() const { return LoadedLocal; }
    // Where the code loads that local from, as seen from the scope the load was compiled in.
    const TAMGenericPointer& GetLoadedAddress() const { return LoadedAddress; }

private:
    HVString Name;   // as written
    LocalVarIdInfo* LoadedLocal = nullptr;
    TAMGenericPointer LoadedAddress;
};

class IntegerConstantASTNode : public LeafASTNode
{
public:
    explicit IntegerConstantASTNode(int32_t aValue);
    int GetKind() const override { return akIntegerConstant; }
    void PrintName(HVTextStreamFormatter& F) const override;
    void GenerateCode(TAMCompileContext& Context) override;
    long double GetNumericValue() const override { return Value; }
    int32_t GetValue() const { return Value; }

private:
    int32_t Value;
};

class FloatConstantASTNode : public LeafASTNode
{
public:
    explicit FloatConstantASTNode(float aValue);
    int GetKind() const override { return akFloatConstant; }
    void PrintName(HVTextStreamFormatter& F) const override;
    void GenerateCode(TAMCompileContext& Context) override;
    long double GetNumericValue() const override { return Value; }
    float GetValue() const { return Value; }

private:
    float Value;   // single precision, as the language stores floats
};

class StringConstantASTNode : public LeafASTNode
{
public:
    explicit StringConstantASTNode(const HVString& aText);
    int GetKind() const override { return akStringConstant; }
    void PrintName(HVTextStreamFormatter& F) const override;
    void GenerateCode(TAMCompileContext& Context) override;
    HVString GetText() const override { return Text; }

private:
    HVString Text;
};

// ---- Markers ------------------------------------------------------------------------------------------------

// A keyword the grammar keeps only as a marker; it is never compiled.
class KeywordASTNode : public ASTNode
{
public:
    explicit KeywordASTNode(const char* aKeywordName) : KeywordName(aKeywordName) {}
    int GetKind() const override { return akKeyword; }
    void PrintName(HVTextStreamFormatter& F) const override;

private:
    const char* KeywordName;
};

class EndASTNode : public KeywordASTNode
{
public:
    EndASTNode() : KeywordASTNode("End") {}
};

class OfASTNode : public KeywordASTNode
{
public:
    OfASTNode() : KeywordASTNode("Of") {}
};

class IsASTNode : public KeywordASTNode
{
public:
    IsASTNode() : KeywordASTNode("Is") {}
};

class InASTNode : public KeywordASTNode
{
public:
    InASTNode() : KeywordASTNode("In") {}
};

class ElseASTNode : public KeywordASTNode
{
public:
    ElseASTNode() : KeywordASTNode("Else") {}
};

class CatchASTNode : public KeywordASTNode
{
public:
    CatchASTNode() : KeywordASTNode("Catch") {}
};

class DotDotASTNode : public KeywordASTNode
{
public:
    DotDotASTNode() : KeywordASTNode("..") {}
};

class UntilASTNode : public KeywordASTNode
{
public:
    UntilASTNode() : KeywordASTNode("Until") {}
};

class ToASTNode : public KeywordASTNode
{
public:
    ToASTNode() : KeywordASTNode("To") {}
};

class DowntoASTNode : public KeywordASTNode
{
public:
    DowntoASTNode() : KeywordASTNode("Downto") {}
};

class DoASTNode : public KeywordASTNode
{
public:
    DoASTNode() : KeywordASTNode("Do") {}
};

class SuchThatASTNode : public KeywordASTNode
{
public:
    SuchThatASTNode() : KeywordASTNode("SuchThat") {}
};

class FunctionASTNode : public KeywordASTNode
{
public:
    FunctionASTNode() : KeywordASTNode("Function") {}
    bool IsDeclaration() const override { return true; }
};

// The keyword "slot", kept until the grammar replaces it by the declaration it starts.
class SlotASTNode : public KeywordASTNode
{
public:
    SlotASTNode() : KeywordASTNode("Slot") {}
};

// A one-character token: parentheses and the colon. Its token code is the character itself.
class PunctuationASTNode : public ASTNode
{
public:
    explicit PunctuationASTNode(char aCharacter) : Character(aCharacter) {}
    int GetKind() const override { return akKeyword; }
    void PrintName(HVTextStreamFormatter& F) const override;
    char GetCharacter() const { return Character; }

private:
    char Character;
};

// ---- Type names ---------------------------------------------------------------------------------------------

// A built-in type's name: it denotes the type's singleton.
class TypeNameASTNode : public ASTNode
{
public:
    TypeNameASTNode(const char* aTypeName, const TAMType& aNamedType) : TypeName(aTypeName), NamedType(aNamedType)
    {
    }
    int GetKind() const override { return akInternal; }
    void PrintName(HVTextStreamFormatter& F) const override;
    TAMType EvaluateType(TAMCompileContext&) override { return NamedType; }

private:
    const char* TypeName;
    const TAMType& NamedType;
};

class IntegerASTNode : public TypeNameASTNode
{
public:
    IntegerASTNode() : TypeNameASTNode("Integer", IntegerTAMType) {}
};

class FloatASTNode : public TypeNameASTNode
{
public:
    FloatASTNode() : TypeNameASTNode("Float", FloatTAMType) {}
};

class BooleanASTNode : public TypeNameASTNode
{
public:
    BooleanASTNode() : TypeNameASTNode("Boolean", BooleanTAMType) {}
};

class StringASTNode : public TypeNameASTNode
{
public:
    StringASTNode() : TypeNameASTNode("String", StringTAMType) {}
};

// ---- Literals -----------------------------------------------------------------------------------------------

class TrueASTNode : public ZeroChildASTNode
{
public:
    HVString GetNodeName() const override { return "True"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

class FalseASTNode : public ZeroChildASTNode
{
public:
    HVString GetNodeName() const override { return "False"; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// The empty statement: it compiles to nothing.
class NoOpASTNode : public ZeroChildASTNode
{
public:
    int GetKind() const override { return akNoOp; }
    HVString GetNodeName() const override { return "NoOp"; }
    void GenerateCode(TAMCompileContext&) override {}
};

// The base of the one-operand operators; child 0 is the operand.
class UniOpASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "UniOp"; }
};

// time(Text): child 0 is the text. The same node stands for the type name Time.
class TimeASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Time"; }
    TAMType EvaluateType(TAMCompileContext&) override { return TimeTAMType; }
    void GenerateCode(TAMCompileContext& Context) override;
};

// date(Text): child 0 is the text. The same node stands for the type name Date.
class DateASTNode : public UniOpASTNode
{
public:
    HVString GetNodeName() const override { return "Date"; }
    TAMType EvaluateType(TAMCompileContext&) override { return DateTAMType; }
    void GenerateCode(TAMCompileContext& Context) override;
};
