// Identifier information: what each kind of name answers, nest levels, constants expanding into a call of their own
// code, the storage of global variables, and the shared holding of class members with the code they replace.
#include "language/compiler/TAM_DecNode.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A node that tells when it is deleted.
class DeletionProbe : public NoOpEXENode
{
public:
    explicit DeletionProbe(bool& aDeleted) : Deleted(aDeleted) { Deleted = false; }
    ~DeletionProbe() override { Deleted = true; }

private:
    bool& Deleted;
};

class IdentifierInfoTest : public RuntimeTest
{
};

TEST_F(IdentifierInfoTest, EachKindAnswersWhatCodeGenerationAsks)
{
    const ExpectedAssertions AssertionsUnderTest;
    struct Case
    {
        const char* What;
        std::unique_ptr<IdentifierInfo> Info;
        bool HasAddress, HasValue, IsVariable, IsCallable, IsInline;
    };
    const Case Cases[] = {
        {"procedure", std::make_unique<SubroutineIdInfo>(decProcedure), true, false, false, true, false},
        {"function", std::make_unique<SubroutineIdInfo>(decFunction), true, true, false, true, false},
        {"action", std::make_unique<SubroutineIdInfo>(decAction), true, false, false, true, false},
        {"constant", std::make_unique<ConstIdInfo>(), false, true, false, true, true},
        {"built-in", std::make_unique<InlineSubroutineIdInfo>(decFunction, [] {}), false, true, false, true, true},
        {"member procedure", std::make_unique<ClassMemberIdInfo>(decProcedureMember), true, false, false, true, false},
        {"slot", std::make_unique<ClassMemberIdInfo>(decSlotMember), true, true, false, true, false},
        {"local variable",
         std::make_unique<LocalVarIdInfo>(IntegerTAMType, TAMGenericPointer::MakeFrameRelative(-4, 1)), true, true,
         true, false, false},
        {"type", std::make_unique<TypeIdInfo>(), false, false, false, false, false},
        {"class", std::make_unique<ClassIdInfo>(), false, false, false, false, false},
    };
    for (const Case& C : Cases)
    {
        EXPECT_EQ(C.Info->HasAddress(), C.HasAddress) << C.What;
        EXPECT_EQ(C.Info->HasValue(), C.HasValue) << C.What;
        EXPECT_EQ(C.Info->IsVariable(), C.IsVariable) << C.What;
        EXPECT_EQ(C.Info->IsCallable(), C.IsCallable) << C.What;
        EXPECT_EQ(C.Info->IsInline(), C.IsInline) << C.What;
    }

    // Categories outside a kind's set are programming errors.
    EXPECT_THROW(SubroutineIdInfo{decVar}, HVException);
    EXPECT_THROW(ClassMemberIdInfo{decFunction}, HVException);
    // A class's type is the class type over the class it owns.
    const ClassIdInfo Class;
    EXPECT_TRUE(Class.GetTAMType().IsClassType());
    EXPECT_EQ(Class.GetTAMType().GetClassInfo(), Class.GetClassInfo());
}

TEST_F(IdentifierInfoTest, NestLevelsStartWhereTheKindLives)
{
    const ExpectedAssertions AssertionsUnderTest;
    EXPECT_EQ(ClassMemberIdInfo(decFunctionMember).GetNestLevel(), 1);
    EXPECT_EQ(ConstIdInfo().GetNestLevel(), 0);
    EXPECT_TRUE(ClassMemberIdInfo(decSlotMember).IsClassMember());

    // A routine's level is its declaring node's to set before anything reads it.
    SubroutineIdInfo Routine(decFunction);
    EXPECT_FALSE(Routine.IsClassMember());
    EXPECT_THROW(Routine.GetNestLevel(), HVException);
    Routine.SetNestLevel(2);
    EXPECT_EQ(Routine.GetNestLevel(), 2);
}

TEST_F(IdentifierInfoTest, RoutinesAreReachedThroughTheHeadOfTheirCode)
{
    const ExpectedAssertions AssertionsUnderTest;
    SubroutineIdInfo Function(decFunction);
    Function.SetCompiledBody(EXETree(new IntegerConstantEXENode(5)));
    const TAMGenericPointer Address = Function.GetAddress();
    EXPECT_EQ(Address.GetCategory(), pcAbsolute);
    EXPECT_EQ(Address.GetAbsoluteAddress(), Function.GetCompiledBody().GetHead());

    Function.SetNumParameters(2);
    Function.SetParameterType(0, IntegerTAMType);
    Function.SetParameterType(1, StringTAMType);
    EXPECT_EQ(Function.GetNumParameters(), 2);
    EXPECT_EQ(Function.GetParameterType(1), StringTAMType);

    // A constant has no address: a use runs its code in place, leaving its value.
    ConstIdInfo Constant;
    Constant.SetCompiledBody(EXETree(new IntegerConstantEXENode(7)));
    EXPECT_THROW(Constant.GetAddress(), HVException);
    Constant.GenerateInlineCode();
    EXPECT_EQ(RunFor<int32_t>(), 7);

    // Members run through their instance only; names without code cannot run.
    EXPECT_THROW(ClassMemberIdInfo(decProcedureMember).Execute(), HVException);
    EXPECT_THROW(TypeIdInfo().Execute(), HVException);
}

TEST_F(IdentifierInfoTest, AGlobalVariableHoldsItsValueUntilReleased)
{
    const ExpectedAssertions AssertionsUnderTest;
    GlobalVarIdInfo Variable(IntegerTAMType);
    EXPECT_NE(Variable.GetAddress().GetAbsoluteAddress(), nullptr);
    Variable.ParseValue("42");
    EXPECT_EQ(Variable.FormatValue(""), "42");
    EXPECT_EQ(*static_cast<int32_t*>(Variable.GetAddress().GetAbsoluteAddress()), 42);

    Variable.ReleaseStorage();
    EXPECT_EQ(Variable.GetAddress().GetAbsoluteAddress(), nullptr);
    EXPECT_THROW(Variable.ReleaseStorage(), HVException);

    // Other names hold no storage to release.
    TypeIdInfo().ReleaseStorage();
}

TEST_F(IdentifierInfoTest, AMemberLivesWhileItsClassOrItsBodysDeclarationHoldsIt)
{
    bool FirstBodyDeleted = false;
    bool SecondBodyDeleted = false;
    DecNode Body;
    auto* Class = new ClassIdInfo;
    {
        auto* Member = new ClassMemberIdInfo(decProcedureMember);
        Member->GetClassMemberInfo()->DefiningClass = Class->GetClassInfo();
        Class->GetClassInfo()->AddMember("Bark", Member->GetClassMemberInfo());
        Class->AddOwnMember(Member);
        Member->SetCompiledBody(EXETree(new DeletionProbe(FirstBodyDeleted)));
        Body.SetIdInfo(Member);

        // A recompiled body keeps the code it replaces: instances and callers may still refer to it.
        Member->SetCompiledBody(EXETree(new DeletionProbe(SecondBodyDeleted)));
        EXPECT_FALSE(FirstBodyDeleted);
    }
    delete Class;
    ASSERT_TRUE(Body.IsClassMember());
    EXPECT_FALSE(FirstBodyDeleted);
    EXPECT_FALSE(SecondBodyDeleted);

    Body.SetIdInfo(nullptr);
    EXPECT_TRUE(FirstBodyDeleted);
    EXPECT_TRUE(SecondBodyDeleted);
}
} // namespace
