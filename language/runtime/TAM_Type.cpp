/*
 * Counts the handles on shared type classes and holds the operations that need concrete type
 * classes. Each constructor adds a reference and the destructor drops one, deleting the type class
 * at zero. The built-in types are handles in one static object, which keeps their type classes
 * alive until program exit.
 */
#include "language/runtime/TAM_Type.h"

#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_SimpleTypes.h"
#include "lib/core/HV_Debug.h"

#include <typeinfo>

TAMType::TAMType() : Ref(new VoidTAMTypeClass)
{
    AddReference();
}

TAMType::TAMType(const TAMType& Other) : Ref(Other.Ref)
{
    AddReference();
}

TAMType::TAMType(TAMTypeReferenceBase* aRef) : Ref(aRef)
{
    AddReference();
}

TAMType::~TAMType()
{
    Release();
}

void TAMType::AddReference()
{
    ++Ref->NumRefs;
    HVAssert(Ref->NumRefs != 0);
}

void TAMType::Release()
{
    if (--Ref->NumRefs == 0)
        delete Ref;
}

TAMType& TAMType::operator=(const TAMType& aType)
{
    // Adding before releasing makes self-assignment work: a count of 1 goes to 2 and back to 1,
    // where releasing first would delete the type class still in use.
    ++aType.Ref->NumRefs;
    HVAssert(aType.Ref->NumRefs != 0);
    Release();
    Ref = aType.Ref;
    return *this;
}

bool TAMType::operator==(const TAMType& aType) const
{
    return typeid(*Ref) == typeid(*aType.Ref) and aType.Ref->IsEqual(Ref);
}

TAMType TAMType::GetFirstTemplateParameter() const
{
    return Ref->GetFirstTemplateParameter();
}

TAMType TAMType::GetSecondTemplateParameter() const
{
    return Ref->GetSecondTemplateParameter();
}

namespace
{
OneOfTAMTypeClass& GetOneOf(TAMTypeReferenceBase* Ref)
{
    // A cast to a reference throws std::bad_cast when the type is not a One Of type.
    return dynamic_cast<OneOfTAMTypeClass&>(*Ref);
}
}

void TAMType::AddOneOfValue(const HVString& Name) const
{
    GetOneOf(Ref).AddValue(Name);
}

int TAMType::GetNumOneOfValues() const
{
    return GetOneOf(Ref).GetNumValues();
}

HVString TAMType::GetOneOfValueName(int Index) const
{
    return GetOneOf(Ref).GetValueName(Index);
}

// Void must stay declared before ListOfVoid, whose type class is built from it.
TAMBuiltinTypes::TAMBuiltinTypes()
    : Void(new VoidTAMTypeClass), Integer(new IntegerTAMTypeClass), Float(new FloatTAMTypeClass),
      Boolean(new BooleanTAMTypeClass), Time(new TimeTAMTypeClass), Date(new DateTAMTypeClass),
      String(new StringTAMTypeClass), ListOfVoid(new ListTAMTypeClass(Void)),
      FirstTemplateParameter(new SpecialTAMTypeClass), SecondTemplateParameter(new SpecialTAMTypeClass),
      Any(new AnyTAMTypeClass)
{
}

const TAMBuiltinTypes& TAMGetBuiltinTypes()
{
    static const TAMBuiltinTypes Types;
    return Types;
}
