/*
 * Evaluates built-in functions, conversions and string operations on the value stack. A node runs
 * its children first, then either overwrites the top cell or takes the operands and pushes a
 * result; the string-changing nodes edit the text in its backing object and push nothing. The
 * Float functions and the roundings are two templates whose Kind supplies the name and the
 * calculation in double. Nodes with an Evaluate do their work there, and their Execute only pushes
 * what it returns. The random nodes share one generator, so seeding affects later draws.
 */
#include "language/runtime/TAM_BuiltinNodes.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_ObjectID.h"
#include "language/runtime/TAM_StackValues.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_QuickRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// ---- Float functions ---------------------------------------------------------------------------------------

struct TAMSinFunction
{
    static constexpr const char* Text = "Sin";
    // The angle is in radians, as std::sin takes it.
    static double Apply(double X) { return std::sin(X); }
};
struct TAMCosFunction
{
    static constexpr const char* Text = "Cos";
    static double Apply(double X) { return std::cos(X); }
};
struct TAMTanFunction
{
    static constexpr const char* Text = "Tan";
    static double Apply(double X) { return std::tan(X); }
};
struct TAMArcSinFunction
{
    static constexpr const char* Text = "ArcSin";
    static double Apply(double X)
    {
        if (X < -1.0 or X > 1.0)
            TAMRaiseMathErrorText("Invalid ArcSin argument");
        return std::asin(X);
    }
};
struct TAMArcCosFunction
{
    static constexpr const char* Text = "ArcCos";
    static double Apply(double X)
    {
        if (X < -1.0 or X > 1.0)
            TAMRaiseMathErrorText("Invalid ArcCos argument");
        return std::acos(X);
    }
};
struct TAMArcTanFunction
{
    static constexpr const char* Text = "ArcTan";
    static double Apply(double X) { return std::atan(X); }
};
struct TAMExpFunction
{
    static constexpr const char* Text = "Exp";
    static double Apply(double X)
    {
        // The result is narrowed to float afterwards. exp(88) is about 1.65e38, still below the
        // largest float of about 3.4e38, whose logarithm is about 88.7.
        if (X > 88.0)
            TAMRaiseMathErrorText("Overflow: Argument to Exp too large");
        return std::exp(X);
    }
};
struct TAMLnFunction
{
    static constexpr const char* Text = "Ln";
    static double Apply(double X)
    {
        // The negated test rejects zero, negative values and also NaN, for which every comparison
        // is false; X <= 0 would let NaN through.
        if (!(X > 0))
            TAMRaiseMathErrorText("Invalid Ln argument");
        return std::log(X);
    }
};
struct TAMLog10Function
{
    static constexpr const char* Text = "Log10";
    static double Apply(double X)
    {
        if (!(X > 0))
            TAMRaiseMathErrorText("Invalid Log10 argument");
        return std::log10(X);
    }
};
struct TAMFloatNegateFunction
{
    static constexpr const char* Text = "Float Negate";
    static double Apply(double X) { return -X; }
};
struct TAMFloatAbsFunction
{
    static constexpr const char* Text = "Float Abs";
    static double Apply(double X) { return std::fabs(X); }
};
struct TAMFloatSqrFunction
{
    static constexpr const char* Text = "Float Sqr";
    static double Apply(double X)
    {
        // Squared in long double and compared before Evaluate narrows the result to float. A
        // square is not negative, so an upper bound is enough.
        const long double Square = static_cast<long double>(X) * X;
        if (Square > HVLOW_GetMaxFloat())
            TAMRaiseMathErrorText("Overflow: Sqr");
        return static_cast<double>(Square);
    }
};
struct TAMFloatSqrtFunction
{
    static constexpr const char* Text = "Float Sqrt";
    static double Apply(double X)
    {
        if (X < 0)
            TAMRaiseMathErrorText("Sqrt of negative number");
        return std::sqrt(X);
    }
};
struct TAMFloatCubeRootFunction
{
    static constexpr const char* Text = "Float Cube Root";
    static double Apply(double X)
    {
        const double OneThird = 1.0 / 3.0;
        // std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken
        // off first and put back after: -8 becomes -pow(8, 1/3), about -2.
        return X < 0 ? -std::pow(-X, OneThird) : std::pow(X, OneThird);
    }
};

template <class Kind>
HVTextStreamFormatter& TAMFloatFunctionEXENode<Kind>::Dump(HVTextStreamFormatter& F)
{
    return F << Kind::Text;
}

template <class Kind>
void TAMFloatFunctionEXENode<Kind>::Execute()
{
    TAMPush(TAMFloatFunctionEXENode::Evaluate());
}

template <class Kind>
float TAMFloatFunctionEXENode<Kind>::Evaluate()
{
    // Kind calculates in double and only the result is rounded to float. A Kind whose result could
    // leave the float range, such as Exp or Sqr, must therefore raise its error inside Apply,
    // before this cast.
    return static_cast<float>(Kind::Apply(Argument.Take(Child.get())));
}

// The member bodies stand in this source file, so other files can link only against the Kinds
// instantiated here. A new function needs its struct and a line in this list.
template class TAMFloatFunctionEXENode<TAMSinFunction>;
template class TAMFloatFunctionEXENode<TAMCosFunction>;
template class TAMFloatFunctionEXENode<TAMTanFunction>;
template class TAMFloatFunctionEXENode<TAMArcSinFunction>;
template class TAMFloatFunctionEXENode<TAMArcCosFunction>;
template class TAMFloatFunctionEXENode<TAMArcTanFunction>;
template class TAMFloatFunctionEXENode<TAMExpFunction>;
template class TAMFloatFunctionEXENode<TAMLnFunction>;
template class TAMFloatFunctionEXENode<TAMLog10Function>;
template class TAMFloatFunctionEXENode<TAMFloatNegateFunction>;
template class TAMFloatFunctionEXENode<TAMFloatAbsFunction>;
template class TAMFloatFunctionEXENode<TAMFloatSqrFunction>;
template class TAMFloatFunctionEXENode<TAMFloatSqrtFunction>;
template class TAMFloatFunctionEXENode<TAMFloatCubeRootFunction>;

// ---- Rounding ------------------------------------------------------------------------------------------------

struct TAMRoundFunction
{
    static constexpr const char* Text = "Round";
    static double Apply(double X) { return Round(X); }
};
struct TAMTruncFunction
{
    static constexpr const char* Text = "Trunc";
    static double Apply(double X) { return Truncate(X); }
};
struct TAMCeilingFunction
{
    static constexpr const char* Text = "Ceiling";
    static double Apply(double X) { return Ceiling(X); }
};
struct TAMFloorFunction
{
    static constexpr const char* Text = "Floor";
    static double Apply(double X) { return Floor(X); }
};

template <class Kind>
HVTextStreamFormatter& TAMRoundingEXENode<Kind>::Dump(HVTextStreamFormatter& F)
{
    return F << Kind::Text;
}

template <class Kind>
void TAMRoundingEXENode<Kind>::Execute()
{
    Child->Execute();
    // The argument leaves the stack before the range test, so an overflow error is raised with
    // neither argument nor result on it.
    const double Result = Kind::Apply(TAMPop<float>());
    // NaN fails both comparisons and so raises the overflow error as well. The test has to precede
    // the cast to int32_t, which is undefined for a value that does not fit, such as 3e9.
    if (!(Result >= TAMMinInteger and Result <= TAMMaxInteger))
        TAMRaiseMathErrorText(HVString("Overflow: ") + Kind::Text);
    TAMPush(static_cast<int32_t>(Result));
}

template class TAMRoundingEXENode<TAMRoundFunction>;
template class TAMRoundingEXENode<TAMTruncFunction>;
template class TAMRoundingEXENode<TAMCeilingFunction>;
template class TAMRoundingEXENode<TAMFloorFunction>;

// ---- Boolean and Integer operators -----------------------------------------------------------------------------

HVTextStreamFormatter& NotEXENode::Dump(HVTextStreamFormatter& F) { return F << "Not"; }
void NotEXENode::Execute()
{
    Child->Execute();
    // Any nonzero byte counts as true, and the result is exactly 0 or 1.
    TAMReplaceTop<TAMByte>(TAMPeekTop<TAMByte>() == 0 ? 1 : 0);
}

HVTextStreamFormatter& IntegerNegateEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer Negate"; }
void IntegerNegateEXENode::Execute()
{
    Child->Execute();
    // Negated as unsigned because signed overflow is undefined in C++. The most negative Integer
    // wraps to itself: 0 - 0x80000000 is 0x80000000 again.
    TAMReplaceTop(static_cast<int32_t>(0u - static_cast<uint32_t>(TAMPeekTop<int32_t>())));
}

HVTextStreamFormatter& IntegerAbsEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer Abs"; }
void IntegerAbsEXENode::Execute()
{
    Child->Execute();
    const int32_t Value = TAMPeekTop<int32_t>();
    // A value of 0 or more stays in its cell untouched. -2147483648 has no positive counterpart in
    // 32 bits and stays negative.
    if (Value < 0)
        TAMReplaceTop(static_cast<int32_t>(0u - static_cast<uint32_t>(Value)));
}

HVTextStreamFormatter& IntegerToFloatEXENode::Dump(HVTextStreamFormatter& F) { return F << "Convert Integer->Float"; }
// Base classes are constructed before members, so Child can already be read here.
IntegerToFloatEXENode::IntegerToFloatEXENode() : Argument(Child.get())
{
}

void IntegerToFloatEXENode::Execute()
{
    TAMPush(IntegerToFloatEXENode::Evaluate());
}

float IntegerToFloatEXENode::Evaluate()
{
    // A float holds 24 significant bits, so larger Integers may be rounded: 16777217 becomes
    // 16777216.
    return static_cast<float>(Argument.Take(Child.get()));
}

HVTextStreamFormatter& IntegerPredEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer Pred"; }
void IntegerPredEXENode::Execute()
{
    Child->Execute();
    const int32_t Value = TAMPeekTop<int32_t>();
    // The new value is stored before the bound is tested, so the cell already holds it when error
    // 95 is raised. The unsigned subtraction wraps at the most negative Integer instead of
    // overflowing.
    TAMReplaceTop(static_cast<int32_t>(static_cast<uint32_t>(Value) - 1u));
    if (Value <= LowerBound)
        TAMRaiseCompilerError(95, TAMNoLine, TAMNoColumn, "pred", "predecessor");
}

HVTextStreamFormatter& IntegerSuccEXENode::Dump(HVTextStreamFormatter& F) { return F << "Integer Succ"; }
void IntegerSuccEXENode::Execute()
{
    Child->Execute();
    const int32_t Value = TAMPeekTop<int32_t>();
    TAMReplaceTop(static_cast<int32_t>(static_cast<uint32_t>(Value) + 1u));
    // Value is still the old value, so the bound itself has no successor: with an UpperBound of
    // 10, 9 gives 10 and 10 raises the error.
    if (Value >= UpperBound)
        TAMRaiseCompilerError(95, TAMNoLine, TAMNoColumn, "succ", "successor");
}

// ---- Random numbers ------------------------------------------------------------------------------------------

HVTextStreamFormatter& RandomEXENode::Dump(HVTextStreamFormatter& F) { return F << "Random"; }
void RandomEXENode::Execute()
{
    Child->Execute();
    // The argument is read from the top cell and the drawn number written over it, so the stack
    // depth does not change.
    TAMReplaceTop(static_cast<int32_t>(TAMGetRandomGenerator().GetNextInteger(TAMPeekTop<int32_t>())));
}

HVTextStreamFormatter& RandomSeedEXENode::Dump(HVTextStreamFormatter& F) { return F << "RandomSeed"; }
void RandomSeedEXENode::Execute()
{
    Child->Execute();
    // The seed is taken modulo 2^32, so a negative Integer works too: -1 seeds with 4294967295.
    TAMGetRandomGenerator().SetSeed(static_cast<uint32_t>(TAMPop<int32_t>()));
}

HVTextStreamFormatter& RandomizeEXENode::Dump(HVTextStreamFormatter& F) { return F << "Randomize"; }
void RandomizeEXENode::Execute()
{
    // Runs no child and leaves the value stack alone.
    TAMGetRandomGenerator().SeedFromTickCount();
}

// ---- String members ------------------------------------------------------------------------------------------

namespace
{
HVString& PopText()
{
    // The reference leads into the backing object, not the stack cell, so it outlives the pop. A
    // change made through it shows to every holder of that object.
    return TAMStringValue::GetText(TAMPop<BackingTAMObjectClass*>());
}

// The texts of one character, each kept in a block of its own for the program's life.
const HVString& OneCharacterText(char Character)
{
    // Built on the first call and deliberately not deleted, so the returned references stay good
    // even while other static objects are destroyed at exit.
    static const auto* const Texts = [] {
        auto* Table = new HVString[256];
        for (int Code = 0; Code < 256; ++Code)
            Table[Code] = HVString(static_cast<char>(Code));
        return Table;
    }();
    // Where char is signed, codes above 127 are negative; the cast turns them into indexes 128 to
    // 255.
    return Texts[static_cast<unsigned char>(Character)];
}

// A 1-based position cut to the places of a text of Length characters: 0 .. Length.
int ClampedStart(int32_t Position, int Length)
{
    // Widened before subtracting, so the most negative position cannot overflow. In a text of 5
    // characters, position 3 gives 2, anything below 1 gives 0, and 9 gives 5, the end.
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(Position) - 1, 0, Length));
}
}

StringLengthEXENode::StringLengthEXENode() : Text(Child.get()) {}
HVTextStreamFormatter& StringLengthEXENode::Dump(HVTextStreamFormatter& F) { return F << "HVString Length"; }
void StringLengthEXENode::Execute()
{
    TAMPush(StringLengthEXENode::Evaluate());
}
int32_t StringLengthEXENode::Evaluate()
{
    return static_cast<int32_t>(TAMStringValue::GetText(Text.Take(Child.get())).GetLength());
}

HVTextStreamFormatter& StringToUpperCaseEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "HVString ToUpperCase";
}
void StringToUpperCaseEXENode::Execute()
{
    Child->Execute();
    // Converts the text in place; the pointer is already popped and no result takes its cell.
    PopText().ConvertToUpperCase();
}

HVTextStreamFormatter& StringToLowerCaseEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "HVString ToLowerCase";
}
void StringToLowerCaseEXENode::Execute()
{
    Child->Execute();
    PopText().ConvertToLowerCase();
}

StringDeleteEXENode::StringDeleteEXENode() : Position(Child0), Count(Child1), Target(Child2) {}
HVTextStreamFormatter& StringDeleteEXENode::Dump(HVTextStreamFormatter& F) { return F << "HVString Delete"; }
void StringDeleteEXENode::Execute()
{
    const int32_t First = Position.Take(Child0);
    const int32_t Removed = Count.Take(Child1);
    HVString& Text = TAMStringValue::GetText(Target.Take(Child2));
    const int Start = ClampedStart(First, Text.GetLength());
    // Limits the count to what follows Start, and a negative count removes nothing: 10 characters
    // from position 4 of "abcdef" give Start 3 and Length 3, leaving "abc". When one character is
    // left, it is the one after the removed stretch if Start is 0, otherwise the first: "abc" less
    // 2 from position 1 keeps index 2, from position 2 index 0.
    const int Length = static_cast<int>(std::clamp<int64_t>(Removed, 0, Text.GetLength() - Start));
    // Code that walks a text takes its characters out of a copy of it, one by one: a shared text cut to one
    // character then shares a kept one instead of a new block.
    if (Text.GetNumReferences() > 1 and Text.GetLength() - Length == 1)
        Text = OneCharacterText(Text.GetChars()[Start == 0 ? Length : 0]);
    else
        Text.Replace(Start, Length, "", 0);
}

StringInsertEXENode::StringInsertEXENode() : Position(Child0), Text(Child1), Target(Child2) {}
HVTextStreamFormatter& StringInsertEXENode::Dump(HVTextStreamFormatter& F) { return F << "HVString Insert"; }
void StringInsertEXENode::Execute()
{
    const int32_t First = Position.Take(Child0);
    const HVString Inserted = TAMStringValue::GetText(Text.Take(Child1));   // a copy: it may be the target itself
    HVString& Into = TAMStringValue::GetText(Target.Take(Child2));
    // Replacing 0 characters makes this a pure insertion. Positions outside the text are clamped,
    // so "xy" at position 9 of "abc" gives "abcxy", and at 0 "xyabc".
    Into.Replace(ClampedStart(First, Into.GetLength()), 0, Inserted.GetChars(), Inserted.GetLength());
}

// ---- Dates and times -----------------------------------------------------------------------------------------

HVTextStreamFormatter& DateIntegerAccessFunctionEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "Date Day of Week";
}

void DateIntegerAccessFunctionEXENode::Execute()
{
    Child->Execute();
    const HVDate Date = TAMPop<HVDate>();
    // Part must be 0 to 3. Any other value fails the assertion, and should execution go on, the
    // result stays 0.
    int32_t Result = 0;
    switch (Part)
    {
    case 0: Result = Date.GetDayOfWeek(); break;
    case 1: Result = Date.GetDMY().Day; break;
    case 2: Result = Date.GetDMY().Month; break;
    case 3: Result = Date.GetDMY().Year; break;
    default: HVAssert(false); break;
    }
    TAMPush(Result);
}

HVTextStreamFormatter& StringToTimeEXENode::Dump(HVTextStreamFormatter& F) { return F << "Convert HVString->Time"; }
void StringToTimeEXENode::Execute()
{
    Child->Execute();
    // The argument is evaluated first, so the String's pointer is off the stack before the Time is
    // pushed. A text that raises an error in the parser therefore leaves no result behind.
    TAMPush(TAMParseTimeText(PopText(), Line, Column));
}

HVTextStreamFormatter& StringToDateEXENode::Dump(HVTextStreamFormatter& F) { return F << "Convert HVString->Date"; }
void StringToDateEXENode::Execute()
{
    Child->Execute();
    // Same order as for Time: the pointer is popped, the text parsed, then the Date pushed.
    TAMPush(TAMParseDateText(PopText(), Line, Column));
}
